// Start-up through the real scenes: the loader scene leads into the main
// scene, the hub loads the saved level before the UI reads the counter, and
// the starting money is granted once per data folder, also across processes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "platform/audio.h"
#include "platform/media.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "runner/level.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;

class Startup : public test::GameTest {
protected:
    // Runs the built game headless on the test's data folder for `frames`;
    // returns how many events named `eventName` it wrote to its event log.
    int RunBinary(int frames, const std::string& eventName) {
        fs::path out = dir / "run.log";
        fs::path eventsFile = dir / "events.jsonl";
        fs::remove(eventsFile);
        std::string command = std::string("'") + SR_BINARY + "' --headless --data-dir '" + dir.string() +
                              "' --frames " + std::to_string(frames) + " --events '" + eventsFile.string() + "' > '" +
                              out.string() + "' 2>&1";
        int status = std::system(command.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(status, 0) << command << "\n" << text.str();
        std::ifstream lines(eventsFile);
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find("\"name\":\"" + eventName + "\"") != std::string::npos;
        return count;
    }

    UIManager& ui() { return *GameManager::instance->uiManager; }
    LevelManager& levels() { return *GameManager::instance->levelManager; }
    eng::AudioSource& music() {
        return *world->Find("Managers/SoundManager/Music")->GetComponent<eng::AudioSource>();
    }

};

TEST_F(Startup, FirstAndSecondLaunchOfTheSameDataFolder) {
    Launch();
    EXPECT_EQ(levels().currentLevelIndex, 0);
    EXPECT_EQ(world->FindObjectsOfType<Level>().size(), 1u);
    EXPECT_EQ(ui().levelText->text(), "关卡 1");
    EXPECT_EQ(ui().moneyCanvas->alpha(), 0.0f);  // the first level hides the money
    EXPECT_FALSE(world->Find("UI/ShowroomButton"));
    EXPECT_FALSE(world->Find("UI/LoadingPanel"));
    EXPECT_EQ(PrefStore::GetFloat("GlobalMoney"), 5000.0f);
    EXPECT_EQ(events.Count(eng::EventSink::Channel, "app_home_show"), 1u);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FALSE(world->Find("UI/SettingsCanvas"));  // loaded the settings, then hidden
    for (int i = 0; i < 6; ++i) levels().LoadNextLevel();
    world->Step(1.0f / 60);
    PrefStore::SetInt("Sound", 0);  // the player switched the sound off

    Launch();
    // The hub's start loaded the counter before the UI's start read it.
    EXPECT_EQ(levels().loopingLevelIndex, 6);
    EXPECT_EQ(levels().currentLevelIndex, 6);
    EXPECT_EQ(ui().levelText->text(), "关卡 7");
    EXPECT_EQ(ui().moneyCanvas->alpha(), 1.0f);
    EXPECT_TRUE(world->Find("UI/SettingsButton"));  // the first-level look is gone
    EXPECT_EQ(PrefStore::GetFloat("GlobalMoney"), 5000.0f);
    // The settings were loaded before the UI's start asked for the music.
    EXPECT_TRUE(GameManager::instance->muted);
    EXPECT_FALSE(music().isPlaying());
}

TEST_F(Startup, StartingMoneyIsGrantedOnceAcrossProcesses) {
    EXPECT_EQ(RunBinary(30, "app_home_show"), 1);
    OpenStore();
    EXPECT_EQ(PrefStore::GetFloat("GlobalMoney"), 5000.0f);
    EXPECT_EQ(PrefStore::GetInt("MoneyGivenAtStart"), 1);
    EXPECT_EQ(PrefStore::GetInt("CurrentLevel"), 0);
    PrefStore::SetFloat("GlobalMoney", 1200);  // the player spent some
    Close();

    EXPECT_EQ(RunBinary(30, "app_home_show"), 1);
    OpenStore();
    EXPECT_EQ(PrefStore::GetFloat("GlobalMoney"), 1200.0f);
    EXPECT_EQ(PrefStore::GetInt("LoopingLevels"), 0);
}

}  // namespace

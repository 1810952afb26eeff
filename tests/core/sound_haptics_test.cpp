// Sound and vibration settings through the real settings panel and sound
// manager templates: first-load defaults, what each stored combination
// shows, switching and a restart on the same store, every effect with its
// volume, muted skipping, the busy pool, the music start and the hidden
// ten-tap debug button.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/registration.h"
#include "core/game_manager.h"
#include "core/haptic_manager.h"
#include "core/pref_store.h"
#include "core/sound_manager.h"
#include "platform/audio.h"
#include "platform/channel_sdk.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/scene_loader.h"
#include "platform/sdk_config.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace fs = std::filesystem;

namespace {

// Shared by Shown() and the close-button check, so a renamed root object in the panel template has
// to be changed here.
constexpr const char* kPanel = "SettingsCanvas";
constexpr const char* kWindow = "SettingsCanvas/Window/";

// One run of the game on a store folder that outlives it: a hub, the sound
// manager and the settings panel as the main scene holds them. A launch
// ends the previous run and reopens the store from disk.
class SoundHapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllComponents();
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // object dies. Only levels other than Info are collected, which lets a test demand an
        // empty list.
        previousSink_ = eng::log::SetSink([this](eng::log::Level level, std::string_view m) {
            if (level != eng::log::Level::Info) errors.emplace_back(m);
        });
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer rather
        // than a literal. Each test therefore gets its own folder and an empty store.
        std::string tmpl = (fs::temp_directory_path() / "sound_haptics_XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    // The world goes first, while its store is still current and the sink still works; the store
    // goes before its folder is removed. The error_code overload keeps a failed removal from
    // throwing out of the teardown.
    void TearDown() override {
        world_.reset();
        eng::SetCurrentStore(nullptr);
        eng::log::SetSink(std::move(previousSink_));
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Starts a run: builds the objects and steps the first frame, in which
    // the panel starts and loads the settings.
    void Launch() {
        // Same order as in TearDown. The old store is dropped before the same path is opened
        // again, so the new run starts from what reached the disk and not from values held in
        // memory.
        world_.reset();
        eng::SetCurrentStore(nullptr);
        std::string error;
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir_.string()), &error));
        // A fatal assertion in this helper returns from Launch only; the calling test carries on
        // after it.
        ASSERT_NE(eng::CurrentStore(), nullptr) << error;

        world_ = std::make_unique<eng::World>();
        eng::World& w = *world_;
        eng::InstallUI(w);
        eng::InstallMedia(w);
        eng::InstallSdks(w, eng::SdkConfig{}, nullptr);
        // The hub's own start sequence is not under test: it stays asleep,
        // carrying only the fields these classes read.
        eng::GameObject* hubObject = w.CreateObject("GameManager");
        // Done before the component is added, so GameManager never sits on an active object.
        hubObject->SetActive(false);
        hub = hubObject->AddComponent<GameManager>();
        // Set by hand because the hub sleeps. Each launch must set it again, as the previous hub
        // died with its world.
        GameManager::instance = hub;

        sound = Build("templates/main/sound_manager")->GetComponent<SoundManager>();
        ASSERT_NE(sound, nullptr);
        // Must be set before the step below: loading the settings in that first frame decides the
        // hub's muted flag and the music source's mute.
        hub->soundManager = sound;
        panel = Build("templates/main/settings_panel")->GetComponent<HapticManager>();
        ASSERT_NE(panel, nullptr);
        w.Step(1.0f / 60);
    }
    eng::GameObject* Build(const char* asset) {
        std::string error;
        eng::Template t = eng::SceneLoader::LoadTemplate(asset, &error);
        EXPECT_EQ(error, "");
        return t ? world_->Instantiate(t) : world_->CreateObject("missing");
    }
    void Press(const std::string& button) {
        std::string error;
        EXPECT_TRUE(eng::UI::Press(*world_, kWindow + button, &error)) << button << ": " << error;
    }
    // False also comes back for a misspelt or missing name, so the tests check both buttons of a
    // pair: exactly one of them must be shown.
    bool Shown(const std::string& button) const {
        eng::GameObject* g = world_->Find(std::string(kPanel) + "/Window/" + button);
        return g != nullptr;  // Find sees active objects only
    }
    // The cast to a reference throws std::bad_cast if the installed channel SDK is not the
    // simulated one.
    const std::vector<std::string>& Pages() const {
        return dynamic_cast<eng::SimChannelSdk&>(eng::ChannelSdk::Get()).pagesOpened();
    }
    eng::AudioSource& Music() const { return *sound->bgMusicSource; }
    // Uses at(), so an index past the pool throws instead of reading outside the list.
    eng::AudioSource& Pool(size_t i) const { return *sound->audioSourceList.at(i); }
    bool AnyEffectPlaying() const {
        for (const auto& s : sound->audioSourceList)
            if (s->isPlaying()) return true;
        return false;
    }

    // These three point into world_ and are replaced by each Launch; a copy kept across a launch
    // would dangle.
    GameManager* hub = nullptr;
    SoundManager* sound = nullptr;
    HapticManager* panel = nullptr;
    // Grows over all launches of one test; Launch does not clear it.
    std::vector<std::string> errors;
    std::unique_ptr<eng::World> world_;

private:
    fs::path dir_;
    eng::log::Sink previousSink_;
};

TEST_F(SoundHapticsTest, FreshInstallTurnsBothOnAndStoresThemAsOne) {
    Launch();
    // The default of -1 tells a missing key apart from a stored 0 or 1, so this proves that the
    // value was really written.
    EXPECT_EQ(PrefStore::GetInt(HapticManager::kHapticKey, -1), 1);
    EXPECT_EQ(PrefStore::GetInt(HapticManager::kSoundKey, -1), 1);
    EXPECT_TRUE(Shown("HapticsOnButton"));
    EXPECT_FALSE(Shown("HapticsOffButton"));
    EXPECT_TRUE(Shown("soundOnButton"));
    EXPECT_FALSE(Shown("soundOffButton"));
    EXPECT_TRUE(eng::Haptics::enabled());
    EXPECT_FALSE(hub->muted);
    EXPECT_FALSE(Music().mute());
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(SoundHapticsTest, StoredSettingsDecideButtonsSwitchAndMute) {
    struct Case { int haptic; int sound; bool hapticOn; bool soundOn; };
    const Case cases[] = {
        {1, 1, true, true},
        {0, 1, false, true},  // sound on does not turn the vibration buttons on
        {1, 0, true, false},
        {0, 0, false, false},
        {7, -2, true, true},  // any non-zero value is on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.haptic) + " / " + std::to_string(c.sound));
        // This first launch only provides an open store to write the case into; the panel has
        // already loaded the previous case's values. The second launch is the one that loads the
        // new pair. For 0 / 1 it must show HapticsOffButton and soundOnButton, with vibration
        // disabled and the music unmuted.
        Launch();
        PrefStore::SetInt(HapticManager::kHapticKey, c.haptic);
        PrefStore::SetInt(HapticManager::kSoundKey, c.sound);
        Launch();
        EXPECT_EQ(Shown("HapticsOnButton"), c.hapticOn);
        EXPECT_EQ(Shown("HapticsOffButton"), !c.hapticOn);
        EXPECT_EQ(eng::Haptics::enabled(), c.hapticOn);
        EXPECT_EQ(Shown("soundOnButton"), c.soundOn);
        EXPECT_EQ(Shown("soundOffButton"), !c.soundOn);
        EXPECT_EQ(hub->muted, !c.soundOn);
        EXPECT_EQ(Music().mute(), !c.soundOn);
        EXPECT_EQ(PrefStore::GetInt(HapticManager::kSoundKey), c.sound) << "a stored value is not rewritten";
    }
}

TEST_F(SoundHapticsTest, SoundOffSurvivesARestartAndTheMusicNeverStarts) {
    Launch();
    Press("soundOnButton");  // shown while on: switches sound off
    Press("HapticsOnButton");
    EXPECT_EQ(PrefStore::GetInt(HapticManager::kSoundKey, -1), 0);
    EXPECT_EQ(PrefStore::GetInt(HapticManager::kHapticKey, -1), 0);
    EXPECT_TRUE(hub->muted);
    EXPECT_TRUE(Music().mute());
    EXPECT_FALSE(eng::Haptics::enabled());
    // Asks for a vibration while they are disabled; the request must not even be counted.
    eng::Haptics::Light();
    EXPECT_EQ(eng::Haptics::count(eng::HapticPattern::Light), 0);

    // Both zeros now come from disk. They must not be mistaken for a first load, which would turn
    // both settings back on.
    Launch();
    EXPECT_TRUE(Shown("soundOffButton"));
    EXPECT_FALSE(Shown("soundOnButton"));
    EXPECT_TRUE(Shown("HapticsOffButton"));
    EXPECT_TRUE(hub->muted);
    EXPECT_TRUE(Music().mute());
    EXPECT_FALSE(eng::Haptics::enabled());
    sound->Play_BgMusic2();  // what the UI does on its start
    sound->Play_GatePassSuccess();
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_FALSE(AnyEffectPlaying());

    // Switching sound on later unmutes the source; it does not start the music.
    Press("soundOffButton");
    EXPECT_FALSE(hub->muted);
    EXPECT_FALSE(Music().mute());
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_TRUE(Shown("soundOnButton"));
    EXPECT_EQ(PrefStore::GetInt(HapticManager::kSoundKey, -1), 1);
    Press("HapticsOffButton");
    EXPECT_TRUE(eng::Haptics::enabled());
    EXPECT_EQ(PrefStore::GetInt(HapticManager::kHapticKey, -1), 1);
}

TEST_F(SoundHapticsTest, EveryEffectPlaysItsClipAtItsVolumeUnlessMuted) {
    Launch();
    // Lambdas without captures convert to plain function pointers, so the table can hold the calls
    // themselves.
    struct Case { void (*play)(SoundManager&); const char* clip; float volume; };
    const Case cases[] = {
        {[](SoundManager& s) { s.Play_GatePassSuccess(); }, "gate_success", 0.2f},
        {[](SoundManager& s) { s.Play_GatePassFail(); }, "gate_fail", 0.4f},
        {[](SoundManager& s) { s.Play_MoneyCollect(); }, "money_collect", 0.3f},
        {[](SoundManager& s) { s.Play_LevelEndSuccess(); }, "level_end_success", 0.2f},
        {[](SoundManager& s) { s.Play_Evolve(); }, "evolve", 1.0f},
        {[](SoundManager& s) { s.Play_ColorDoor(); }, "color_door", 0.3f},
        {[](SoundManager& s) { s.Play_CoatingDoor(); }, "coating_door", 0.7f},
        {[](SoundManager& s) { s.Play_CarLeave(); }, "car_leave", 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // Set on the hub directly, without the panel or the store: this flag alone decides whether
        // an effect is skipped.
        hub->muted = true;
        c.play(*sound);
        EXPECT_FALSE(AnyEffectPlaying()) << "muted: skipped";

        hub->muted = false;
        Pool(0).SetLoop(true);  // the effect turns looping off
        c.play(*sound);
        EXPECT_TRUE(Pool(0).isPlaying());
        EXPECT_EQ(Pool(0).clip().name(), c.clip);
        EXPECT_FLOAT_EQ(Pool(0).volume(), c.volume);
        EXPECT_FALSE(Pool(0).loop());
        // Frees the first source again. The next case relies on it twice: its muted check needs a
        // silent pool, and its effect must land in source 0.
        Pool(0).Stop();
    }
    EXPECT_FALSE(Music().isPlaying()) << "effects never touch the music";
}

TEST_F(SoundHapticsTest, EffectsTakeTheFirstIdleSourceAndCutTheFirstWhenAllAreBusy) {
    Launch();
    // The trace below needs exactly four sources. The four effects fill 0 to 3 in order, and no
    // frame is stepped, so no clip can run out in between.
    ASSERT_EQ(sound->audioSourceList.size(), 4u);
    sound->Play_GatePassSuccess();
    sound->Play_GatePassFail();
    sound->Play_MoneyCollect();
    sound->Play_Evolve();
    EXPECT_EQ(Pool(3).clip().name(), "evolve");

    // Now only source 1 is idle, with 0, 2 and 3 still playing, so the next effect must land in
    // the middle of the pool.
    Pool(1).Stop();
    sound->Play_ColorDoor();  // the first idle one
    EXPECT_EQ(Pool(1).clip().name(), "color_door");

    sound->Play_CarLeave();  // all busy: the first is cut
    EXPECT_EQ(Pool(0).clip().name(), "car_leave");
    EXPECT_FLOAT_EQ(Pool(0).volume(), 0.1f);
    EXPECT_TRUE(Pool(0).isPlaying());
    EXPECT_EQ(Pool(2).clip().name(), "money_collect");
    EXPECT_EQ(Pool(3).clip().name(), "evolve");
}

TEST_F(SoundHapticsTest, MusicLoopsAtItsVolumeWhenSoundIsOn) {
    Launch();
    sound->Play_BgMusic();
    EXPECT_FALSE(Music().isPlaying()) << "the first music operation does nothing";
    sound->Play_BgMusic2();
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().clip().name(), "bg_music");
    EXPECT_TRUE(Music().loop());
    EXPECT_FLOAT_EQ(Music().volume(), 0.2f);
    sound->Stop_BGMusic();
    EXPECT_TRUE(Music().isPlaying()) << "stopping is a no-op as well";
}

TEST_F(SoundHapticsTest, TenthTapOnTheHiddenButtonOpensTheDebugDialog) {
    Launch();
    // Reads the page list afresh on each call and counts only the debug dialog, so other pages
    // would not disturb the numbers.
    auto dialogs = [&] { return std::count(Pages().begin(), Pages().end(), "debug_dialog"); };
    for (int i = 0; i < 9; ++i) Press("ButtonTapDebug");
    EXPECT_EQ(dialogs(), 0);
    // Despite its name this field is a counter; it goes back to 0 on the tap that opens the
    // dialog.
    EXPECT_EQ(panel->isClickTapDebug, 9);
    Press("ButtonTapDebug");
    EXPECT_EQ(dialogs(), 1);
    EXPECT_EQ(panel->isClickTapDebug, 0);

    // Closing and reopening the panel starts the count again.
    for (int i = 0; i < 5; ++i) Press("ButtonTapDebug");
    Press("CloseBtn");
    EXPECT_EQ(world_->Find(kPanel), nullptr) << "the close button hides the panel";
    panel->SetPanelActive(true);
    for (int i = 0; i < 9; ++i) Press("ButtonTapDebug");
    EXPECT_EQ(dialogs(), 1);
    Press("ButtonTapDebug");
    EXPECT_EQ(dialogs(), 2);
}

TEST_F(SoundHapticsTest, LinkButtonsOpenTheChannelPages) {
    Launch();
    Press("ButtonYHXY");
    Press("ButtonYSZC");
    // Comparing whole lists also checks the order and that each press opened exactly one page.
    EXPECT_EQ(Pages(), (std::vector<std::string>{"user_agreement", "privacy_policy"}));
}

}  // namespace

// The monkey: random presses over every view through the real input path
// break none of the game's invariants, and the checks it makes every frame
// do catch a broken one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "app/autoplay_monkey.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "platform/camera.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "runner/player_controller.h"
#include "showroom/char_movement.h"
#include "platform/world.h"
#include "reliability/run_binary.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;

TEST(MonkeySoak, RandomInputsOverEveryViewKeepEveryInvariant) {
    const fs::path dir = fs::temp_directory_path() / ("sr_monkey_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each view, and the frames it showed in the runs together.
    std::map<std::string, long> shown;
    std::string outputs;
    // Two seeds whose runs between them reach every view of the table (the
    // glove panel, the close-up and the race are rare in 1,000 inputs; a
    // change of how the game plays may need two others, which the soak's
    // lines show).
    for (int seed : {3, 4}) {
        const fs::path data = dir / ("data" + std::to_string(seed));
        auto run = test::RunGame("--headless --monkey 1000 --seed " + std::to_string(seed) + " --data-dir '" +
                                     data.string() + "' --record '" + (dir / "run.rec").string() + "'",
                                 dir);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("monkey: 1000 inputs, seed " + std::to_string(seed)), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("failures 0"), std::string::npos) << run.output;
        for (const MonkeyView& v : MonkeyViews()) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(run.output, m, std::regex(std::string(" ") + v.name + " (\\d+)"))) << run.output;
            shown[v.name] += std::stol(m[1]);
        }
        outputs += run.output;
    }
    // It reached every view, each for a while.
    for (const MonkeyView& v : MonkeyViews()) EXPECT_GT(shown[v.name], 30) << v.name << "\n" << outputs;

    // A headless run that is not recorded plays the same way as the recorded
    // one: its dates follow the run's own time, not the machine's clock
    // (seed 4 plays differently in 1,000 inputs when they do not).
    auto unrecorded =
        test::RunGame("--headless --monkey 1000 --seed 4 --data-dir '" + (dir / "unrecorded").string() + "'", dir);
    auto summary = [](const std::string& output) {
        std::smatch m;
        return std::regex_search(output, m, std::regex("monkey: 1000 inputs, seed 4, [^\n]*")) ? m.str() : "";
    };
    EXPECT_NE(summary(outputs), "");
    EXPECT_EQ(summary(unrecorded.output), summary(outputs));
    fs::remove_all(dir);
}

class MonkeyChecks : public test::GameTest {};

TEST_F(MonkeyChecks, ABrokenInvariantIsReported) {
    struct Case {
        const char* breach;
        std::function<void(eng::World&)> breakIt;
        const char* report;
    } cases[] = {
        {"money written behind the economy's back", [](eng::World&) { PrefStore::SetFloat("GlobalMoney", 77); },
         "without an economy operation"},
        {"negative money", [](eng::World&) { PrefStore::SetFloat("GlobalMoney", -1); }, "money is -1"},
        {"a NaN position",
         [](eng::World& w) { w.roots().back()->transform().SetLocalPosition({NAN, 0, 0}); }, "not finite"},
        {"a NaN worth on the road",
         [](eng::World&) {
             auto& player = *GameManager::instance->playerControllerReference;
             player.gameStarted = true;
             player.totalWorth = NAN;
         },
         "worth is not finite"},
        {"a level-end panel over the level",
         [](eng::World&) {
             auto& ui = *GameManager::instance->uiManager;
             ui.sellAndKeepCanvas->gameObject()->SetActive(true);
             ui.sellAndKeepCanvas->SetAlpha(1);
         },
         "several views at once"},
        {"the hall walked with its character switched off",
         [](eng::World&) {
             CharMovement& character = *GameManager::instance->showroomCharReference;
             character.movementEnabled = true;
             character.gameObject()->SetActive(false);
         },
         "without its character"},
        {"the race's slow motion outliving the race", [](eng::World&) { eng::time().timeScale = 0.2f; },
         "outside the race"},
        {"the hall's close-up camera left on over the start screen",
         [](eng::World& w) {
             for (eng::Camera* c : w.FindObjectsOfType<eng::Camera>(true))
                 if (c->gameObject()->name() == "ShowroomCamera") {
                     c->gameObject()->SetActive(true);
                     c->SetEnabled(true);
                 }
         },
         "render at once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breach);
        OpenStore();
        PrefStore::DeleteAll();  // each case starts from a new install
        Launch();
        InstallMonkey(*world, {.inputs = 1000000, .out = nullptr, .stopOnFailure = false});
        Step(5);
        ASSERT_TRUE(MonkeyReportOf(*world)->failures.empty()) << MonkeyReportOf(*world)->failures.front();
        checkViewCameras = false;  // the breach is the monkey's to report
        c.breakIt(*world);
        Step(2);
        const auto& failures = MonkeyReportOf(*world)->failures;
        ASSERT_FALSE(failures.empty());
        EXPECT_NE(failures.front().find(c.report), std::string::npos) << failures.front();
        Close();
        checkViewCameras = true;
    }
}

}  // namespace

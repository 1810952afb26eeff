// The analytics of real play sessions: for each scenario one table of the
// events the log must hold, in order (other events may come between), with
// their names, level tags, values and attributes.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "level_end/level_end_controller.h"
#include "platform/event_log.h"
#include "runner/player_controller.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace {

using eng::EventSink;

// One expected event. A name ending in "*" matches any ending; an attribute
// value "*" matches any value.
struct Expected {
    EventSink sink;
    std::string name;
    std::optional<double> value = std::nullopt;
    std::optional<std::string> level = std::nullopt;
    eng::EventAttrs attrs = {};
};

Expected A(std::string name, std::optional<double> value = std::nullopt) {
    return {EventSink::Analytics, std::move(name), value};
}
Expected Level(std::string name, std::string level) {
    return {EventSink::Analytics, std::move(name), std::nullopt, std::move(level)};
}
Expected C(std::string name, eng::EventAttrs attrs = {}) {
    return {EventSink::Channel, std::move(name), std::nullopt, std::nullopt, std::move(attrs)};
}

bool Matches(const Expected& x, const eng::LoggedEvent& e) {
    if (e.sink != x.sink) return false;
    if (x.name.ends_with('*') ? !e.name.starts_with(x.name.substr(0, x.name.size() - 1)) : e.name != x.name)
        return false;
    if (x.value && !(e.value && std::abs(*e.value - *x.value) < 0.05)) return false;
    if (x.level && e.level != *x.level) return false;
    for (const auto& [k, v] : x.attrs) {
        auto it = e.attrs.find(k);
        if (it == e.attrs.end() || (v != "*" && it->second != v)) return false;
    }
    return true;
}

std::string Describe(const std::vector<eng::LoggedEvent>& events) {
    std::ostringstream s;
    for (const auto& e : events)
        if (e.sink != EventSink::Ad) s << "  " << eng::EventLog::ToJsonLine(e) << "\n";
    return s.str();
}

class Analytics : public test::GameTest {
protected:
    // Every expected event, in this order, from the first logged event on.
    void ExpectInOrder(const std::vector<Expected>& table) {
        const auto& log = events.events();
        size_t at = 0;
        for (const Expected& x : table) {
            while (at < log.size() && !Matches(x, log[at])) ++at;
            if (at == log.size()) {
                ADD_FAILURE() << "missing (in this order): " << x.name << "\nthe log:\n" << Describe(log);
                return;
            }
            ++at;
        }
    }
    void Seed(int looping, int index) {
        OpenStore();
        PrefStore::SetInt("LoopingLevels", looping);
        PrefStore::SetInt("CurrentLevel", index);
    }
    // The bot plays the live level to its reveal (and, with `decide`, through
    // the level end to the next level).
    void PlayLevel(bool decide) {
        AutoplayBot& bot = InstallAutoplayBot(*world, {.levels = 1, .advance = decide, .out = nullptr});
        ASSERT_TRUE(StepUntil([&] { return decide ? bot.done() : !bot.results().empty(); }, 150))
            << "the bot did not finish the level";
        StepSeconds(1);
    }
    int RevealedCar() { return hub().playerControllerReference->levelEndController->carIndexInList; }
    UIManager& ui() { return *hub().uiManager; }
};

TEST_F(Analytics, FirstStartAndTheFirstRun) {
    Launch();
    PlayLevel(false);
    const std::string car = std::to_string(RevealedCar());
    ExpectInOrder({
        C("app_loading_show"),
        C("app_home_show"),
        A("main_menu_loaded"),
        A("ChestKeyShown:level_1", 0),  // the road's keys start after the level is built
        A("gameplay_started"),
        Level("level_started", "level_1"),
        A("LevelEdnShowCar:level_1:" + car, 0),
        C("self_ingame", {{"level", "1"}, {"type", car}}),
        A("level_completed"),
    });
}

TEST_F(Analytics, LevelEndDecisionAndTheNextLevel) {
    Seed(2, 2);
    Launch();
    events.Clear();
    PlayLevel(true);
    ExpectInOrder({
        Level("level_started", "level_3"),
        A("LevelEdnShowCar:level_3:*", 0),
        C("self_ingame", {{"level", "3"}, {"type", "*"}}),
        A("KeepButtonClicked:level_3:*"),
        A("NextLevelButtonClicked:level_3", 0),
        A("main_menu_loaded"),
        A("ChestKeyShown:level_4", 0),
    });
    // The car events carry the worth at the finish.
    const eng::LoggedEvent* keep = nullptr;
    for (const auto& e : events.events())
        if (e.name.starts_with("KeepButtonClicked:")) keep = &e;
    ASSERT_NE(keep, nullptr);
    EXPECT_GT(*keep->value, 0);
}

TEST_F(Analytics, BonusLevelTagsEveryEventButTheKeys) {
    Seed(14, 0);
    Launch();
    events.Clear();
    hub().levelManager->LoadBonusLevel(2);
    Step(3);
    PlayLevel(false);
    ExpectInOrder({
        A("main_menu_loaded"),
        A("BonusLevelStarted", 0),
        A("ChestKeyShown:level_15", 0),  // the runner form, also in a bonus level
        A("gameplay_started"),
        Level("level_started", "bonus_level_15_3"),
        A("LevelEdnShowCar:bonus_level_15_3:*", 0),
        C("self_ingame", {{"level", "15"}, {"type", "*"}}),
    });
}

TEST_F(Analytics, StartScreenButtonsAndAShowroomVisitEndedByQuitting) {
    Seed(1, 1);
    Launch();
    events.Clear();
    ui().SettingsButtonClicked();
    ui().PrivacyButtonClicked();
    ui().ShowroomButtonClicked();
    StepSeconds(0.5f);
    ui().ViewCarButtonClicked();  // at an empty podium
    StepSeconds(0.5f);
    Close();
    ExpectInOrder({
        A("SettingsButtonClicked:level_2", 0),
        A("PrivacyButtonClicked:level_2", 0),
        A("ShowroomButtonClicked:level_2", 0),
        A("ViewCarButtonClicked:level_2:", 0),  // no car: nothing after the ":"
        A("Showroom_Session:level_2", 1.0),
    });
}

}  // namespace

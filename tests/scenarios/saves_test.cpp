// Saved progress in the real game: every player decision reaches the store
// whole at every frame between its press and its last deferred step, and
// saved values of the wrong kind or out of range are read, or clamped, with
// a word in the log.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "level_end/wheel_fortune_script.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/nav.h"
#include "runner/player_controller.h"
#include "showroom/char_movement.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_controller.h"
#include "showroom/unlock_car_rv.h"
#include "showroom/unlockable_item.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace {

constexpr const char* kSell = "UI/LevelEnd/SellAndKeepCanvas/SellButton";
constexpr const char* kKeep = "UI/LevelEnd/SellAndKeepCanvas/KeepButton";
constexpr const char* kKeepAnyway = "UI/LevelEnd/KeepAnywayCanvas/KeepAnywayButton";
constexpr const char* kSpin = "UI/LevelEnd/SpinWheelUI/SpinRewardButton";
constexpr const char* kNoThanks = "UI/LevelEnd/SpinWheelUI/SpinNoThanksButton";
constexpr const char* kSaleNext = "UI/LevelEnd/SellScreenNextLevelButton";
constexpr const char* kViewCar = "UI/ShowroomView/ViewCarButton";
constexpr const char* kSellInView = "UI/ShowroomView/CustomizationCanvas/SellShowroomCarButton";
constexpr const char* kSpecialCar = "Showroom/VideoRings/Cars/SpecialSlot1";

// What the file holds right now, as a killed game would leave it: every
// committed row, read through a connection of its own.
using Rows = std::map<std::string, std::string>;

Rows OnDisk(const std::filesystem::path& file) {
    Rows rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind || ':' || value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// Every row but the pause stamp, which the ad code rewrites whenever the
// game loses and regains focus, whatever the player decides.
std::string Whole(const Rows& rows) {
    std::string out;
    for (const auto& [k, v] : rows)
        if (k != "DateTimeValue") out += k + "=" + v + " ";
    return out;
}

std::string Only(const Rows& rows, const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) {
        auto it = rows.find(k);
        out += k + "=" + (it == rows.end() ? "(none)" : it->second) + " ";
    }
    return out;
}

class Saves : public test::GameTest {
protected:
    UIManager& ui() { return *hub().uiManager; }
    ShowroomController& showroom() { return *hub().showroomController; }
    std::filesystem::path file() const { return eng::StorePathIn(dir.string()); }

    void Start(const std::function<void()>& saved = {}, const eng::SdkConfig& config = {}) {
        OpenStore();
        PrefStore::SetInt("LoopingLevels", 1);
        PrefStore::SetInt("CurrentLevel", 1);
        if (saved) saved();
        Launch(config);
    }

    // The first special car, unlocked by its two videos and customised; the
    // close-up's parts tutorial is over, so its sell button can be pressed.
    static void SaveUnlockedSpecialCar() {
        PrefStore::SetInt("special_car_1_TotalRewardWatch", UnlockCarRV::kVideosToUnlock);
        PrefStore::SetString("special_car_1_parts", "1;2;0;-1;-1");
        PrefStore::SetInt("ShowroomTutorialCompleted", 1);
    }

    // Into the hall from the start screen, onto the special car's podium and
    // into its close-up view, where it can be sold.
    void OpenSpecialCarCloseUp() {
        CharMovement& character = *hub().showroomCharReference;
        ASSERT_TRUE(Press("UI/ShowroomButton"));
        ASSERT_TRUE(StepUntil([&] { return character.movementEnabled; }, 2));
        StepSeconds(0.5f);
        eng::GameObject* car = world->Find(kSpecialCar);
        ASSERT_NE(car, nullptr);
        ShowRoomItem* slot = car->GetComponent<UnlockCarRV>()->targetShowroomItem.get();
        ASSERT_NE(slot, nullptr);
        ASSERT_FALSE(slot->isEmpty()) << "the special car stands unlocked";
        character.navMeshAgent->Warp(slot->transform().position() + slot->transform().forward() * 4.0f);
        ASSERT_TRUE(StepUntil([&] { return Pressable(kViewCar); }, 2));
        ASSERT_TRUE(Press(kViewCar));
        ASSERT_TRUE(StepUntil([&] { return Pressable(kSellInView); }, 2));
    }

    // Ends the run at `worth`; the revealed car is new to the roster.
    void Reveal(float worth, bool full = false) {
        PlayerController& player = *hub().playerControllerReference;
        player.totalWorth = worth;
        player.FinishOperations();
        ShowroomController& s = showroom();
        s.alreadyHaveCar = false;
        s.showroomFull = full;
        s.newCarCandidate = std::to_string(s.newCarModelIndex) + ";" + std::to_string(s.newCarColorIndex) + ";-1;-1;-1";
        const int opened = ui().levelEndOpenCount;
        ASSERT_TRUE(StepUntil([&] { return ui().levelEndOpenCount > opened; }, 20));
        StepSeconds(0.3f);
    }
};

// Each decision changes several keys; a game killed at any frame from the
// press to its last deferred step, or quit there, must find all of them
// changed, or none.
TEST_F(Saves, EveryDecisionIsSavedWholeAtEveryFrameAfterItsPress) {
    struct Case {
        const char* decision;
        bool full;  // the hall is full: keeping takes the video
        std::function<bool()> press;  // false: not offered in this hall
        std::vector<std::string> keys;      // among them, what the decision changes
        std::function<void()> prepare = {};  // sets the scene up before the press
        bool levelEnd = true;                  // the press follows a level's end (else the start screen)
        std::function<void()> saved = {};      // saved before the game starts
        eng::SdkConfig config = {};
    };
    // Back on foot after the sale, the player stands in the car's unlock
    // ring, whose video would be the next decision: it fails here.
    eng::SdkConfig noCarVideo;
    noCarVideo.channel.results[UnlockCarRV::kVideoKey] = eng::AdResult::Failed;
    const Case cases[] = {
        {"keep", false, [this] { return Press(kKeep); }, {"NetWorth", "CarList"}},
        {"keep anyway by video", true,
         [this] {
             UnlockableItem* podium = ui().unlockablePodium.get();
             return podium && Press(kKeepAnyway);
         },
         // One of the reward podiums opens with the keep.
         {"NetWorth", "CarList", "Object_reward_podium_1", "Object_reward_podium_2", "Object_reward_podium_3"}},
        {"sell without the wheel", false,
         [this] {
             Press(kSell);
             StepSeconds(1.6f);
             return Press(kNoThanks);
         },
         {"GlobalMoney", "NetWorth", "CarList"}},
        {"sell with the wheel", false,
         [this] {
             Press(kSell);
             StepSeconds(1.6f);
             return Press(kSpin);
         },
         {"GlobalMoney", "NetWorth", "CarList"}},
        {"next level after a sale", false, [this] { return Press(kSaleNext); },
         {"CurrentLevel", "LoopingLevels", "GlobalMoney", "NetWorth", "CarList"},
         [this] {
             Press(kSell);
             StepSeconds(1.6f);
             Press(kNoThanks);
             StepSeconds(2.1f);
         }},
        // Sold from its close-up view in the hall: the money, and the car
        // locked again with its parts reset.
        {"sell a special car in its close-up view", false, [this] { return Press(kSellInView); },
         {"GlobalMoney", "special_car_1_TotalRewardWatch", "special_car_1_parts"},
         [this] { OpenSpecialCarCloseUp(); }, false, &Saves::SaveUnlockedSpecialCar, noCarVideo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decision);
        Start(c.saved, c.config);
        if (c.levelEnd) Reveal(12000, c.full);
        if (c.prepare) c.prepare();
        if (HasFatalFailure()) return;
        const Rows start = OnDisk(file());
        const std::string before = Whole(start);
        if (!c.press()) {
            ADD_FAILURE() << "not offered";
            Close();
            continue;
        }
        // Every deferred step of a level end is over within 5 s.
        std::vector<std::string> seen;
        Rows last;
        for (int frame = 0; frame <= 5 * 60; ++frame) {
            last = OnDisk(file());
            seen.push_back(Whole(last));
            Step();
        }
        const std::string after = seen.back();
        EXPECT_NE(Only(last, c.keys), Only(start, c.keys)) << "the decision saved nothing";
        // A plain press commits at once; a video's reward a few frames
        // later. Either way the whole file goes from before to after in one
        // step: no key of the decision, nor any deferred one, comes later.
        bool done = false;
        for (size_t f = 0; f < seen.size(); ++f) {
            done = done || seen[f] == after;
            EXPECT_EQ(seen[f], done ? after : before) << "frame " << f << " after the press";
            if (seen[f] != (done ? after : before)) break;
        }
        EXPECT_EQ(seen[std::min<size_t>(seen.size() - 1, 5)], after) << "saved within the first frames";
        Close();
        std::filesystem::remove_all(dir);

        // A clean quit (the game's own quit path runs) at frames along the
        // way leaves the decision whole too: as it stood at that frame.
        for (int quitAt : {0, 1, 2, 3, 5, 10, 30, 67, 120, 200}) {
            SCOPED_TRACE("quit " + std::to_string(quitAt) + " frames after the press");
            Start(c.saved, c.config);
            if (c.levelEnd) Reveal(12000, c.full);
            if (c.prepare) c.prepare();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(c.press());
            Step(quitAt);
            Close();
            const std::string quit = Whole(OnDisk(file()));
            EXPECT_TRUE(quit == before || quit == after) << quit;
            EXPECT_EQ(quit, seen[static_cast<size_t>(quitAt)]);
            std::filesystem::remove_all(dir);
        }
    }
}

// A saved value of the wrong kind is read where it is unambiguous, and a
// counter outside its range is clamped: both with a warning.
TEST_F(Saves, WrongKindsAndOutOfRangeCountersAreReadWithAWarning) {
    struct Case {
        const char* what;
        std::function<void()> seed;
        std::function<std::string()> shown;
        const char* expected;
    };
    auto moneyText = [this] { return ui().moneyText->text(); };
    auto netWorthText = [this] { return ui().networthText->text(); };
    auto levelText = [this] { return ui().levelText->text(); };
    const Case cases[] = {
        {"money as text", [] { PrefStore::SetString("GlobalMoney", "5000"); }, moneyText, "5K"},
        {"net worth as an int", [] { PrefStore::SetInt("NetWorth", 13600); }, netWorthText, "13.6K"},
        {"negative level counter", [] { PrefStore::SetInt("LoopingLevels", -5); }, levelText, "关卡 1"},
        {"huge level counter", [] { PrefStore::SetInt("LoopingLevels", INT_MAX); }, levelText, "关卡 10000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenStore();
        PrefStore::SetInt("MoneyGivenAtStart", 1);
        c.seed();
        std::vector<std::string> warnings;
        auto old = eng::log::SetSink([&](eng::log::Level level, std::string_view m) {
            if (level == eng::log::Level::Warning) warnings.emplace_back(m);
        });
        Launch();
        eng::log::SetSink(old);
        EXPECT_EQ(c.shown(), c.expected);
        EXPECT_FALSE(warnings.empty()) << "read without a word";
        Close();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace

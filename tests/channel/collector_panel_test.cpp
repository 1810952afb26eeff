// The collector's offer in the running game: when it is offered (video,
// roster size, level index, 90 s of network time since the last offer, in
// the saved text's new and old forms and garbage), that it sells exactly the
// car it shows in a hall whose podiums are not in roster order, the
// multiplied sale, and the decline.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "channel/collector_panel.h"
#include "channel/net_time.h"
#include "channel/show_time_text.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/showroom_controller.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace {

using namespace std::chrono_literals;
using Records = std::vector<std::string>;

// Three cars of different models, with a damaged record among them that
// keeps its place in the store.
const Records kThreeCars{"2;0;-1;-1;-1", "not a car", "5;1;-1;-1;-1", "7;-999;-1;-1;-1"};

// Each test runs on a pinned clock and a store filled before the game starts. The panel under test
// is the one the running game's hub owns, so panel() and showroom() may be used only after
// LaunchWith.
class CollectorTest : public test::GameTest {
protected:
    // The lambda reads device anew at each call, so the game's idea of now moves only if a test
    // changes that field.
    CollectorTest() {
        NetTime::deviceClock = [this] { return device; };
    }
    // deviceClock is static and its lambda holds this fixture's address, so it must be cleared
    // before the fixture goes away.
    ~CollectorTest() override { NetTime::deviceClock = nullptr; }

    // Saves everything first and launches last, so that the game starts from these values. An
    // empty lastShow stands for a panel that has never been offered. A test may call this again
    // after Close.
    void LaunchWith(const Records& cars, int levelIndex, const std::string& lastShow = "",
                    const eng::SdkConfig& config = {}) {
        OpenStore();
        PrefArrays::SetStringArray("CarList", cars);
        PrefStore::SetInt("CurrentLevel", levelIndex);
        PrefStore::SetInt("LoopingLevels", levelIndex);
        PrefStore::SetString(CollectorPanel::kLastShowKey, lastShow);
        Launch(config);
    }
    CollectorPanel& panel() { return *hub().uiManager->collectorPanel; }
    ShowroomController& showroom() { return *hub().showroomController; }
    // ShowPanel returns no verdict here; whether the offer was made is read from the panel's
    // active state.
    bool Offered() {
        panel().ShowPanel();
        return panel().gameObject()->activeSelf();
    }
    LocalDateTime Now() const { return NetTime::ToLocal(device); }
    // A podium's car model, or -1.
    static int ModelOn(ShowRoomItem* slot) {
        ShowroomCarEntity* car = slot ? slot->assignedCar.get() : nullptr;
        return car ? car->indexInList : -1;
    }

    // 2027-01-15 08:00:00 UTC, a whole second, so times derived from it survive the trip through
    // text without rounding.
    std::chrono::system_clock::time_point device = std::chrono::system_clock::from_time_t(1'800'000'000);
};

// Each refused row breaks just one condition and starts with no saved offer time, so the 90 s rule
// can't be what refuses it. The "one car" row saves two records of which one is unreadable: the
// roster size has to count cars, not records.
TEST_F(CollectorTest, OfferedOnlyWithTheVideoTwoCarsAndLevelIndexTwo) {
    struct Case {
        const char* what;
        Records cars;
        int levelIndex;
        bool videoReady;
        bool offered;
    } cases[] = {
        {"all there", kThreeCars, 2, true, true},
        {"one car", {"2;0;-1;-1;-1", "not a car"}, 4, true, false},
        {"level index 0", kThreeCars, 0, true, false},
        {"level index 1", kThreeCars, 1, true, false},
        {"video not ready", kThreeCars, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::SdkConfig config;
        if (!c.videoReady) config.channel.notReady = {std::string(CollectorPanel::kVideo)};
        LaunchWith(c.cars, c.levelIndex, "", config);
        EXPECT_EQ(Offered(), c.offered);
        // The key was saved empty, so text in it afterwards means that an offer was stamped. A
        // refused offer must not restart the wait.
        EXPECT_EQ(PrefStore::GetString(CollectorPanel::kLastShowKey).empty(), !c.offered);
        Close();
    }
}

// The limit is inclusive: with the clock standing still, exactly 90 s is enough and 80 s is not.
// Text that can't be read as a date must lead to an offer, otherwise one bad save would block the
// collector for good.
TEST_F(CollectorTest, NinetySecondsOfNetworkTimeSinceTheLastOfferInAnySavedForm) {
    auto ago = [this](std::chrono::seconds s) { return Now() - s; };
    // The old culture forms hold whole seconds, so they are written from whole-second times.
    auto zh = [](LocalDateTime t) {  // "2027/1/15 8:00:00"
        std::string iso = ShowTimeText::Format(t);  // "2027-01-15 08:00:00"
        // Going through an integer drops the leading zero: "01" becomes 1 and then "1". Minutes
        // and seconds keep theirs, because substr(13) copies ":00:00" as it is.
        auto num = [&](size_t at, size_t n) { return std::to_string(std::stoi(iso.substr(at, n))); };
        return iso.substr(0, 4) + "/" + num(5, 2) + "/" + num(8, 2) + " " + num(11, 2) + iso.substr(13);
    };
    auto us = [](LocalDateTime t) {  // "1/15/2027 8:00:00 AM"
        std::string iso = ShowTimeText::Format(t);
        int h = std::stoi(iso.substr(11, 2));
        const char* half = h < 12 ? " AM" : " PM";
        // Turns 24 hours into 12: 0 gives 12 AM, 8 gives 8 AM, 12 gives 12 PM and 15 gives 3 PM.
        // The half of the day is taken one line earlier, while h still holds the 24-hour value.
        h = h % 12 == 0 ? 12 : h % 12;
        return std::to_string(std::stoi(iso.substr(5, 2))) + "/" + std::to_string(std::stoi(iso.substr(8, 2))) + "/" +
               iso.substr(0, 4) + " " + std::to_string(h) + iso.substr(13) + half;
    };
    struct Case {
        const char* what;
        std::string saved;
        bool offered;
    } cases[] = {
        {"80 s ago", ShowTimeText::Format(ago(80s)), false},
        {"90 s ago", ShowTimeText::Format(ago(90s)), true},
        {"80 s ago, Chinese culture text", zh(ago(80s)), false},
        {"90 s ago, Chinese culture text", zh(ago(90s)), true},
        {"80 s ago, English culture text", us(ago(80s)), false},
        {"an hour ago, English culture text", us(ago(3600s)), true},
        {"garbage counts as long ago", "when pigs fly", true},
        {"an impossible date", "2026-02-30 10:00:00", true},
    };
    for (const Case& c : cases) {
        // The inner brackets make a std::string first; two plain character pointers could not be
        // added.
        SCOPED_TRACE(c.what + (": " + c.saved));
        LaunchWith(kThreeCars, 2, c.saved);
        EXPECT_EQ(Offered(), c.offered);
        // Shown: rewritten in the one invariant form; not shown: left alone.
        EXPECT_EQ(PrefStore::GetString(CollectorPanel::kLastShowKey), c.offered ? ShowTimeText::Format(Now()) : c.saved);
        Close();
    }
}

TEST_F(CollectorTest, SellsExactlyTheCarItShowsInAHallOutOfRosterOrder) {
    LaunchWith(kThreeCars, 2);
    // Podiums in another order, and the first of them closed: the cars no
    // longer stand on the podium with their roster position.
    std::reverse(showroom().showroomItems.begin(), showroom().showroomItems.end());
    // Far above the level index of 2, so this podium counts as closed. The status check has to
    // come before the sort, which then places the cars with the podium closed.
    showroom().showroomItems.front()->unlockLevel = 99;
    showroom().CheckPodiumStatus();
    showroom().SortShowroomCars();
    Step();

    std::set<int> soldModels;
    // A running total of what the player should own; each round adds its sale to it.
    float money = hub().economyManager->GlobalMoney();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The clock doesn't move between rounds, so the stamp of the previous offer would be 0 s
        // old and would refuse this one.
        PrefStore::SetString(CollectorPanel::kLastShowKey, "");
        if (round == 0) {
            // The offer comes with entering the hall (its button shows once the hall can be walked).
            hub().uiManager->ShowroomButtonClicked();
            ASSERT_TRUE(StepUntil([&] { return panel().gameObject()->activeSelf(); }, 3));
        } else {
            ASSERT_TRUE(Offered());
        }
        ShowRoomItem* slot = panel().curShowroomItem.get();
        ASSERT_NE(slot, nullptr);
        // The panel shows a car object of its own, apart from the one on the podium. Model and
        // save index are compared between the two, since a mix-up of podium and roster positions
        // would show one car and sell another.
        ShowroomCarEntity* preview = panel().car->GetComponent<ShowroomCarEntity>();
        const int shown = preview->indexInList;
        EXPECT_EQ(ModelOn(slot), shown);
        EXPECT_EQ(preview->indexInSaveData, slot->indexInSaveData);
        // Index and price are taken before the press, while the record and the podium still
        // describe an unsold car.
        const int saveIndex = slot->indexInSaveData;
        const float price = slot->assignedCar->GetCustomizedCarPrice();
        EXPECT_EQ(panel().sellPrice, price);
        EXPECT_EQ(panel().sellText->text(), "当前售价" + EconomyManager::GetFormattedString(price));
        EXPECT_EQ(panel().multipleText->text(), std::to_string(panel().multiple) + "倍出售");
        EXPECT_EQ(panel().carImage->texture(), CollectorPanel::kPictureName);
        // The preview is filmed by a second camera beside the model's parent, drawing into a
        // texture 256 wide. It must not become the main camera, or it would replace the view of
        // the hall.
        eng::Camera* camera = panel().CarModelParent->transform().parent()->gameObject()->GetComponentInChildren<eng::Camera>();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->targetTexture().width, 256);
        EXPECT_NE(eng::Camera::main(), camera);

        ASSERT_TRUE(Press("UI/CollectorPanel/Box/VideoBuyBtn"));
        ASSERT_TRUE(StepUntil([&] { return !panel().gameObject()->activeSelf(); }, 3));
        // The payout is the price times the multiple: a price of 1000 at a multiple of 3 would add
        // 3000.
        money += price * static_cast<float>(panel().multiple);
        EXPECT_FLOAT_EQ(hub().economyManager->GlobalMoney(), money);
        const Records saved = PrefArrays::GetStringArray("CarList");
        // A sold record is overwritten, not erased, so the save indices of the other cars stay
        // valid.
        EXPECT_EQ(saved[static_cast<size_t>(saveIndex)], "DELETED");
        // stoi stops at the first semicolon, so "5;1;-1;-1;-1" gives model 5.
        EXPECT_EQ(std::stoi(kThreeCars[static_cast<size_t>(saveIndex)]), shown) << "the record sold is the car shown";
        // An empty podium still refers to its sold car, which is merely inactive, so isEmpty is
        // the test for a free slot and not a null assignedCar.
        EXPECT_TRUE(slot->isEmpty());
        EXPECT_FALSE(slot->assignedCar->gameObject()->activeSelf());
        soldModels.insert(shown);
        // The preview car is gone only after another step.
        Step();
        EXPECT_EQ(panel().car.get(), nullptr);
        if (round == 1) {
            // One car left: no more offers.
            PrefStore::SetString(CollectorPanel::kLastShowKey, "");
            // With the stamp cleared and the video ready, the roster size is the one condition
            // left to refuse the offer.
            showroom().SortShowroomCars();
            EXPECT_FALSE(Offered());
            break;
        }
    }
    // Selling the same model twice would leave one entry in the set.
    EXPECT_EQ(soldModels.size(), 2u);
    EXPECT_EQ(PrefArrays::GetStringArray("CarList")[1], "not a car") << "the damaged record keeps its place";
}

TEST_F(CollectorTest, DeclineShowsThePlaqueAndSellsNothing) {
    LaunchWith(kThreeCars, 2);
    ASSERT_TRUE(Offered());
    const float money = hub().economyManager->GlobalMoney();
    // Drops the events logged so far, so the plaque found below must come from the decline.
    events.Clear();
    ASSERT_TRUE(Press("UI/CollectorPanel/Box/NotBtn"));
    Step(3);
    EXPECT_FALSE(panel().gameObject()->activeSelf());
    EXPECT_EQ(panel().car.get(), nullptr);
    const eng::LoggedEvent* plaque = events.Last(eng::EventSink::Ad, "open_ad");
    ASSERT_NE(plaque, nullptr);
    EXPECT_EQ(plaque->position, CollectorPanel::kDeclinePlaque);
    EXPECT_EQ(hub().economyManager->GlobalMoney(), money);
    // Compares the whole list, damaged record included, so a rewrite of any entry would show.
    EXPECT_EQ(PrefArrays::GetStringArray("CarList"), kThreeCars);
}

TEST_F(CollectorTest, AFailedVideoLeavesTheOfferOpen) {
    eng::SdkConfig config;
    // The video is ready, so the offer appears, but playing it reports failure.
    config.channel.results[std::string(CollectorPanel::kVideo)] = eng::AdResult::Failed;
    LaunchWith(kThreeCars, 2, "", config);
    ASSERT_TRUE(Offered());
    ASSERT_TRUE(Press("UI/CollectorPanel/Box/VideoBuyBtn"));
    // Leaves time for the failed result to arrive and be handled before the panel is checked.
    Step(10);
    EXPECT_TRUE(panel().gameObject()->activeSelf());
    // Both buttons must work again, so that the player can retry the video or decline.
    EXPECT_TRUE(Pressable("UI/CollectorPanel/Box/VideoBuyBtn"));
    EXPECT_TRUE(Pressable("UI/CollectorPanel/Box/NotBtn"));
    EXPECT_EQ(PrefArrays::GetStringArray("CarList"), kThreeCars);
}

}  // namespace

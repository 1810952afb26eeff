// The part panel of the close-up car view in the running game: a part bought
// once and applied free to a second car, its cost in the sale price, the
// buy and video looks, the tip, videos that do not pay, the gift spoilers
// revealed as gifts are won, and the rim view's camera and turntable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "customization/customization_button.h"
#include "customization/customization_controller.h"
#include "platform/sdk_config.h"
#include "platform/ui.h"
#include "showroom/char_movement.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/showroom_controller.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace {

constexpr const char* kPanel = "UI/ShowroomView/CustomizationCanvas/PartsPanel/";
const std::string kKinds = std::string(kPanel) + "SelectionButtonPanel/";
const std::string kLists = std::string(kPanel) + "CustomizationPanel/";

class CustomizationTest : public test::GameTest {
protected:
    // Two kept cars (models 3 and 5, unpainted) and `money`, at the third level.
    void LaunchWith(float money, const std::string& sdkJson = "{}",
                    const std::vector<std::string>& roster = {"3;-999;-1;-1;-1", "5;-999;-1;-1;-1"}) {
        OpenStore();
        PrefArrays::SetStringArray("CarList", roster);
        PrefStore::SetInt("LoopingLevels", 2);
        PrefStore::SetInt("MoneyGivenAtStart", 1);
        PrefStore::SetInt("ShowroomTutorialCompleted", 1);  // the first close-up's tutorial is over
        PrefStore::SetFloat("GlobalMoney", money);
        std::string error;
        const eng::SdkConfig config = eng::SdkConfig::Parse(sdkJson, "test", &error);
        ASSERT_EQ(error, "");
        Launch(config);
        for (auto& slot : hub().showroomController->showroomItems)
            if (slot->assignedCar.get()) slots.push_back(slot.get());
        ASSERT_EQ(slots.size(), roster.size());
        // Into the hall, as its button does (the button waits for a walkable hall).
        hub().uiManager->ShowroomButtonClicked();
        StepSeconds(0.6f);
    }
    // Stands at the slot's podium and opens its close-up view.
    void ViewCar(ShowRoomItem* slot) {
        hub().uiManager->EnableViewCarButton(true, slot);
        ASSERT_TRUE(Press("UI/ShowroomView/ViewCarButton"));
        StepSeconds(0.6f);
    }
    CustomizationButton& Button(const std::string& path) {
        return *world->Find(kLists + path)->GetComponent<CustomizationButton>();
    }
    bool Shown(const std::string& path) {
        eng::GameObject* g = world->Find(path);
        return g && g->activeInHierarchy();
    }
    float Money() { return hub().economyManager->GlobalMoney(); }
    std::string Record(int i) { return PrefArrays::GetStringArray("CarList").at(static_cast<size_t>(i)); }
    std::string SaleText() { return hub().uiManager->sellShowroomCarAmountText->text(); }

    std::vector<ShowRoomItem*> slots;
};

TEST_F(CustomizationTest, APartBoughtOnceIsFreeForTheNextCarAndCountsInBothSalePrices) {
    LaunchWith(20000);
    ViewCar(slots[0]);
    ShowroomCarEntity* first = slots[0]->assignedCar.get();
    const float basePrice = first->GetCustomizedCarPrice();
    ASSERT_TRUE(Press(kKinds + "SelectRimButton"));
    CustomizationButton& rim = Button("RimList/Rim1");  // 2,500
    EXPECT_TRUE(Shown(kLists + "RimList/Rim1/Buy"));
    ASSERT_TRUE(Press(kLists + "RimList/Rim1"));
    EXPECT_FLOAT_EQ(Money(), 17500);
    EXPECT_EQ(PrefStore::GetInt("Rim_1"), 1);
    EXPECT_EQ(Record(0), "3;-999;1;-1;-1");
    EXPECT_EQ(first->selectedRimIndex, 1);
    // The button follows at once: owned, worn, no price.
    EXPECT_TRUE(rim.purchased);
    EXPECT_EQ(rim.selectedText->text(), "SELECTED");
    EXPECT_FALSE(Shown(kLists + "RimList/Rim1/Buy"));
    EXPECT_EQ(Button("RimList/Rim0").selectedText->text(), "CHOOSE");
    EXPECT_EQ(AnalyticsCount("Rim_changed:level_3:3"), 1u);
    EXPECT_EQ(SaleText(), EconomyManager::FormatString(basePrice + 2500));
    ASSERT_TRUE(Press(kLists + "BackButton"));
    EXPECT_EQ(SaleText(), EconomyManager::FormatString(basePrice + 2500));

    // The second car: the owned rim goes on for nothing.
    ASSERT_TRUE(Press("UI/ShowroomView/CustomizationCanvas/CloseCustomizationButton"));
    StepSeconds(0.6f);
    ViewCar(slots[1]);
    ASSERT_TRUE(Press(kKinds + "SelectRimButton"));
    EXPECT_EQ(Button("RimList/Rim1").selectedText->text(), "CHOOSE");
    ASSERT_TRUE(Press(kLists + "RimList/Rim1"));
    EXPECT_FLOAT_EQ(Money(), 17500);
    EXPECT_EQ(Record(1), "5;-999;1;-1;-1");
    EXPECT_EQ(Record(0), "3;-999;1;-1;-1");
    EXPECT_EQ(AnalyticsCount("Rim_changed:level_3:5"), 1u);
    ASSERT_TRUE(Press(kLists + "BackButton"));
    EXPECT_EQ(SaleText(), EconomyManager::FormatString(slots[1]->assignedCar->carPrice + 2500));
}

TEST_F(CustomizationTest, TheLookFollowsNetworkVideoMoneyAndTheForcedVideo) {
    // Rim1 costs 2,500; Rim5 (20,000) forces the video while one is ready.
    struct Case {
        const char* sdk;
        float money;
        const char* button;
        bool video;  // video look, else the buy look
    };
    for (const Case& c : {Case{R"({"channel":{"network":false}})", 100, "Rim1", false},
                          Case{R"({"channel":{"ads":{"not_ready":["skin"]}}})", 100, "Rim1", false},
                          Case{"{}", 100, "Rim1", true},
                          Case{"{}", 50000, "Rim1", false},
                          Case{"{}", 50000, "Rim5", true},
                          Case{R"({"channel":{"network":false}})", 50000, "Rim5", false}}) {
        SCOPED_TRACE(std::string(c.sdk) + " money " + std::to_string(c.money) + " " + c.button);
        LaunchWith(c.money, c.sdk);
        ViewCar(slots[0]);
        ASSERT_TRUE(Press(kKinds + "SelectRimButton"));
        const std::string b = std::string("RimList/") + c.button;
        EXPECT_EQ(Shown(kLists + b + "/Rewarded"), c.video);
        EXPECT_EQ(Shown(kLists + b + "/Buy"), !c.video);
        EXPECT_FALSE(Shown(kLists + b + "/SelectedText"));
        Close();
        slots.clear();
    }
}

TEST_F(CustomizationTest, ShortMoneyWithoutAVideoShowsTheTipAndChangesNothing) {
    LaunchWith(1000, R"({"channel":{"network":false}})");
    ViewCar(slots[0]);
    ASSERT_TRUE(Press(kKinds + "SelectWindowButton"));
    ASSERT_TRUE(Press(kLists + "WindowList/Window3"));  // 5,000
    EXPECT_TRUE(Shown("UI/Effects/TipHolder/UiTips"));
    EXPECT_EQ(world->Find("UI/Effects/TipHolder/UiTips/TipText")->GetComponent<eng::Text>()->text(), "钱币不足");
    EXPECT_FLOAT_EQ(Money(), 1000);
    EXPECT_EQ(PrefStore::GetInt("Window_3"), 0);
    EXPECT_EQ(Record(0), "3;-999;-1;-1;-1");
    EXPECT_TRUE(Shown(kLists + "WindowList/Window3/Buy"));
    // The press is reported all the same.
    EXPECT_EQ(AnalyticsCount("Window_changed:level_3:3"), 1u);
}

TEST_F(CustomizationTest, AVideoUnlocksOnlyWhenItPays) {
    // Money is short: the spoiler's button plays the "skin" video.
    for (const bool pays : {true, false}) {
        SCOPED_TRACE(pays);
        LaunchWith(100, pays ? "{}" : R"({"channel":{"ads":{"results":{"skin":"failed"}}}})");
        const size_t reported = AnalyticsCount("Spoiler_changed:level_3:3");
        ViewCar(slots[0]);
        ASSERT_TRUE(Press(kKinds + "SelectSpoilerButton"));
        ASSERT_TRUE(Press(kLists + "SpoilerList/Spoiler2"));
        StepSeconds(1);
        EXPECT_EQ(PrefStore::GetInt("Spoiler_2"), pays ? 1 : 0);
        EXPECT_EQ(Record(0), pays ? "3;-999;-1;2;-1" : "3;-999;-1;-1;-1");
        EXPECT_FLOAT_EQ(Money(), 100);
        EXPECT_EQ(AnalyticsCount("Spoiler_changed:level_3:3"), reported + 1);
        Close();
        OpenStore();
        PrefStore::SetInt("Spoiler_2", 0);
        slots.clear();
    }
}

TEST_F(CustomizationTest, GiftSpoilersAppearOneByOneAsGiftsAreWon) {
    // Saved gifts won -> gift buttons shown (a value outside 0..5 counts as none).
    for (const auto& [won, shown] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {3, 3}, {5, 5}, {9, 0}, {-2, 0}}) {
        SCOPED_TRACE(won);
        OpenStore();
        PrefStore::SetInt("GiftSpoilerIndex", won);
        LaunchWith(0);
        ViewCar(slots[0]);
        ASSERT_TRUE(Press(kKinds + "SelectSpoilerButton"));
        int visible = 0;
        for (int g = 0; g < 5; ++g) visible += Shown(kLists + "SpoilerList/Gift" + std::to_string(g));
        EXPECT_EQ(visible, shown);
        if (shown > 0) {
            // A gift is owned: it goes on free, as spoiler 7 onwards.
            ASSERT_TRUE(Press(kLists + "SpoilerList/Gift0"));
            EXPECT_EQ(Record(0), "3;-999;-1;7;-1");
            EXPECT_EQ(Button("SpoilerList/Gift0").selectedText->text(), "SELECTED");
        }
        Close();
        slots.clear();
    }
}

TEST_F(CustomizationTest, TheRacingCarTakesNoParts) {
    LaunchWith(50000, "{}", {"29;-999;-1;-1;-1", "3;-999;-1;-1;-1"});
    ASSERT_TRUE(slots[0]->assignedCar->isF1Car);
    ViewCar(slots[0]);
    // The close-up view's cover lies over the kind buttons and takes their touches.
    EXPECT_TRUE(Shown("UI/ShowroomView/CustomizationCanvas/NotAvailablePanel"));
    for (const char* kind : {"SelectRimButton", "SelectSpoilerButton", "SelectWindowButton"})
        EXPECT_FALSE(Pressable(kKinds + kind)) << kind;
    EXPECT_EQ(Record(0), "29;-999;-1;-1;-1");
}

TEST_F(CustomizationTest, TheRimViewStopsTheTurntableAndBackRestartsItOnlyAfterRims) {
    LaunchWith(0);
    ViewCar(slots[0]);
    ShowRoomItem* slot = slots[0];
    eng::GameObject* camera = hub().showroomController->showroomCamera.get();
    ASSERT_TRUE(slot->rotationSequence.IsPlaying());

    ASSERT_TRUE(Press(kKinds + "SelectSpoilerButton"));
    EXPECT_TRUE(slot->rotationSequence.IsPlaying());
    EXPECT_TRUE(Shown(kLists + "SpoilerList"));
    EXPECT_FALSE(Shown(kLists + "RimList"));
    EXPECT_FALSE(Shown(kKinds));
    ASSERT_TRUE(Press(kLists + "BackButton"));
    StepSeconds(1);
    EXPECT_TRUE(slot->rotationSequence.IsPlaying());
    EXPECT_TRUE(Shown(kKinds));

    ASSERT_TRUE(Press(kKinds + "SelectRimButton"));
    StepSeconds(1);
    EXPECT_FALSE(slot->rotationSequence.IsPlaying());
    // The camera looks at the front wheel from beside it: close to the car.
    const eng::Vector3 carPos = slot->assignedCar->transform().position();
    const eng::Vector3 d = camera->transform().position() - carPos;
    EXPECT_LT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 6.0f);
    EXPECT_EQ(camera->transform().position(), slot->assignedCar->rimCamPosVector);
    ASSERT_TRUE(Press(kLists + "BackButton"));
    StepSeconds(1);
    EXPECT_TRUE(slot->rotationSequence.IsPlaying());
    EXPECT_EQ(camera->transform().position(), slot->cameraTargetPosition->transform().position());
}

// The rim view hides the walking character (the camera stands where she
// would); a close-up left from there, by its close button, still hands the
// hall back to her.
TEST_F(CustomizationTest, LeavingTheCloseUpFromTheRimViewGivesTheWalkItsCharacterBack) {
    LaunchWith(20000);
    ViewCar(slots[0]);
    CharMovement& character = *hub().showroomCharReference;
    ASSERT_TRUE(Press(kKinds + "SelectRimButton"));
    StepSeconds(1);
    EXPECT_FALSE(character.gameObject()->activeSelf());
    ASSERT_TRUE(Press("UI/ShowroomView/CustomizationCanvas/CloseCustomizationButton"));
    StepSeconds(1);
    ASSERT_TRUE(character.movementEnabled);
    EXPECT_TRUE(character.isActiveAndEnabled());
}

}  // namespace

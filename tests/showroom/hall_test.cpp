// The real hall in the running game: its slots and their gates, the reward
// podium offered when it is full, a keep shown on its slot, and the showroom
// car templates against the part catalogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "customization/customization_controller.h"
#include "level_end/garage_value_slider.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/particles.h"
#include "platform/scene_loader.h"
#include "showroom/area_blocker.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/showroom_controller.h"
#include "showroom/unlockable_item.h"
#include "support/game_fixture.h"

namespace {

using Records = std::vector<std::string>;

// Each test calls LaunchWith before using showroom() or Slot(), since both reach into the running
// game. A second launch within one test is preceded by Close, and pointers from the earlier run
// are not used after it.
class HallTest : public test::GameTest {
protected:
    // Keeps are saved here without the level end that hands the camera over.
    HallTest() { checkViewCameras = false; }
    // Seeds the saved roster and level counter, then starts the game.
    void LaunchWith(const Records& records, int looping) {
        // The store has to be open before the roster and counter are written, and both must be
        // written before Launch so that the hall is built from them.
        OpenStore();
        PrefArrays::SetStringArray("CarList", records);
        PrefStore::SetInt("LoopingLevels", looping);
        Launch();
    }
    ShowroomController& showroom() { return *hub().showroomController; }
    int EnabledSlots() {
        int n = 0;
        for (auto& slot : showroom().showroomItems) n += slot->isEnabled;
        return n;
    }
    ShowRoomItem* Slot(const std::string& name) { return world->Find("Showroom/" + name)->GetComponent<ShowRoomItem>(); }
};

TEST_F(HallTest, SixSlotsAreOpenAtFirstAndMoreOpenWithLevels) {
    struct Case {
        int looping;
        int enabled;
        bool backHallOpen;
    };
    // The counter values straddle the gates: 0 leaves the back hall shut, 4 lifts its blocker and
    // opens a seventh slot. At 30 the count is 10 of 13, so three slots stay shut however high the
    // level, as many as there are reward podiums.
    for (const Case& c : {Case{0, 6, false}, Case{4, 7, true}, Case{9, 9, true}, Case{30, 10, true}}) {
        SCOPED_TRACE(c.looping);
        LaunchWith({}, c.looping);
        EXPECT_EQ(showroom().showroomItems.size(), 13u);
        EXPECT_EQ(EnabledSlots(), c.enabled);
        AreaBlocker& blocker = *showroom().areaBlockerList.at(0);
        EXPECT_EQ(blocker.levelText->text(), "解锁关卡 5");
        EXPECT_EQ(blocker.blockageObstacle->enabled(), !c.backHallOpen);
        ASSERT_EQ(showroom().sectionOneRewardedShowrooms.size(), 3u);
        // The first podium is still the next one to unlock at counter 30, so levels alone do not
        // open podiums.
        EXPECT_EQ(showroom().GetNextUnlockablePoduim(), showroom().sectionOneRewardedShowrooms[0].get());
        Close();
    }
}

TEST_F(HallTest, AFullHallOffersTheRewardPodiumsInTurn) {
    // Six different models fill the six slots open at counter 2. The record at position k - 1 has
    // model k - 1, so Slot01 shows model 0 and Slot06 shows model 5.
    LaunchWith({"0;0;-1;-1;-1", "1;1;-1;-1;-1", "2;2;-1;-1;-1", "3;3;-1;-1;-1", "4;4;-1;-1;-1", "5;5;-1;-1;-1"}, 2);
    for (int k = 1; k <= 6; ++k) {
        ShowRoomItem* slot = Slot("Slot0" + std::to_string(k));
        ASSERT_NE(slot->assignedCar.get(), nullptr) << k;
        EXPECT_EQ(slot->assignedCar->indexInList, k - 1);
        EXPECT_TRUE(slot->gearIconHolder->activeSelf());
    }
    // No saved record has model 7, so the reveal gets past the owned-car check and fails on space
    // instead.
    showroom().GenerateShowroomCar(7, 0);
    EXPECT_TRUE(showroom().showroomFull);
    UnlockableItem* first = showroom().GetNextUnlockablePoduim();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, "reward_podium_1");

    // Keeping the car anyway unlocks the podium, and the car goes there.
    first->UnlockObject();
    // GenerateShowroomCar is not run again after the unlock. The keep works from the candidate
    // made while the hall was full and still has to end on the podium's slot.
    showroom().SaveNewCarToShowroom();
    ASSERT_NE(first->linkedShowroomItem->assignedCar.get(), nullptr);
    EXPECT_EQ(first->linkedShowroomItem->assignedCar->indexInList, 7);
    EXPECT_EQ(showroom().targetShowroomItem.get(), first->linkedShowroomItem.get());
    EXPECT_EQ(showroom().GetNextUnlockablePoduim()->id, "reward_podium_2");
    // LaunchWith overwrites the roster on each call, so the saved records are read out here and
    // passed back in for the second run.
    const Records saved = PrefArrays::GetStringArray("CarList");
    EXPECT_EQ(saved.size(), 7u);
    Close();
    LaunchWith(saved, 2);  // the next run
    // LaunchWith seeds the roster and the counter but not the podium's unlock, so an enabled slot
    // here shows that the unlock itself was stored.
    EXPECT_TRUE(Slot("RewardSlot1")->isEnabled);
    ASSERT_NE(Slot("RewardSlot1")->assignedCar.get(), nullptr);
    EXPECT_EQ(Slot("RewardSlot1")->assignedCar->indexInList, 7);
}

TEST_F(HallTest, AKeepIsSavedOnceShownOnItsSlotAndLeadsOnToTheWalkAround) {
    LaunchWith({}, 0);
    showroom().GenerateShowroomCar(3, 8);
    ASSERT_FALSE(showroom().alreadyHaveCar);
    ASSERT_FALSE(showroom().showroomFull);
    showroom().SaveNewCarToShowroom();
    // A fresh record is model;colour;rim;spoiler;window, with -1 for each part not fitted. Model 3
    // in colour 8 therefore becomes 3;8;-1;-1;-1.
    EXPECT_EQ(PrefArrays::GetStringArray("CarList"), Records{"3;8;-1;-1;-1"});
    ShowRoomItem* slot = Slot("Slot01");
    EXPECT_EQ(showroom().targetShowroomItem.get(), slot);
    ASSERT_NE(slot->assignedCar.get(), nullptr);
    EXPECT_TRUE(slot->assignedCar->isPremiumCar);
    eng::GameObject* camera = showroom().showroomCamera.get();
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_EQ(camera->transform().position(), slot->cameraTargetPosition->transform().position());

    StepSeconds(0.5f);
    EXPECT_TRUE(hub().garageValueSlider->gameObject()->activeSelf());
    EXPECT_TRUE(slot->blastConfettiParticle->isPlaying());
    EXPECT_TRUE(showroom().IsInvoking("LateCallShowroomUI"));
    // The delayed call is still pending half a second after the keep and has run by one second.
    // The roster is compared again afterwards because that late step must not add the car a second
    // time.
    StepSeconds(0.5f);
    EXPECT_FALSE(showroom().IsInvoking());
    EXPECT_EQ(PrefArrays::GetStringArray("CarList"), Records{"3;8;-1;-1;-1"});

    // The same model in the same colour is owned from now on.
    showroom().GenerateShowroomCar(3, 8);
    EXPECT_TRUE(showroom().alreadyHaveCar);
}

TEST_F(HallTest, AKeepMakesOnlyTheNewCarAndTheHallStaysInRosterOrder) {
    LaunchWith({"1;0;-1;-1;-1", "2;1;-1;-1;-1", "3;2;-1;-1;-1"}, 1);
    const char* slots[] = {"Slot01", "Slot02", "Slot03", "Slot04", "Slot05"};
    std::vector<eng::GameObject*> before;
    // The objects themselves are remembered, not their models, because a rebuilt car with the same
    // record would look equal while being a different object.
    for (int i = 0; i < 3; ++i) before.push_back(Slot(slots[i])->assignedCar->gameObject());
    showroom().GenerateShowroomCar(4, 3);
    showroom().SaveNewCarToShowroom();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Slot(slots[i])->assignedCar->gameObject(), before[static_cast<size_t>(i)]);
    ASSERT_NE(Slot("Slot04")->assignedCar.get(), nullptr);
    EXPECT_EQ(Slot("Slot04")->assignedCar->indexInSaveData, 3);
    EXPECT_EQ(showroom().targetShowroomItem.get(), Slot("Slot04"));

    // A car sold in the hall leaves a gap: the next keep rebuilds, and the
    // cars close up in roster order.
    Slot("Slot02")->SetIsEmpty(true);
    // Position 1 is model 2, the car on Slot02. The slot is emptied and the record deleted as two
    // separate steps.
    showroom().DeleteCarByIndex(1);
    showroom().GenerateShowroomCar(5, 4);
    showroom().SaveNewCarToShowroom();
    Step();
    // The roster was 1, 2, 3, 4; selling position 1 leaves 1, 3, 4, and the keep appends 5. The
    // new car thus lands on Slot04 at position 3, not on Slot05, which was the free slot before
    // the sale.
    const int models[] = {1, 3, 4, 5};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(slots[i]);
        ASSERT_NE(Slot(slots[i])->assignedCar.get(), nullptr);
        EXPECT_EQ(Slot(slots[i])->assignedCar->indexInSaveData, i);
        EXPECT_EQ(Slot(slots[i])->assignedCar->indexInList, models[i]);
    }
    EXPECT_TRUE(Slot("Slot05")->isEmpty());
    EXPECT_EQ(showroom().targetShowroomItem.get(), Slot("Slot04"));
}

TEST_F(HallTest, EveryShowroomCarHoldsOnePartObjectPerCatalogueEntry) {
    LaunchWith({}, 0);
    std::string error;
    eng::Template catalogueTemplate = eng::SceneLoader::LoadTemplate("templates/showroom/customization_controller", &error);
    ASSERT_TRUE(catalogueTemplate) << error;
    CustomizationController* catalogue =
        world->Instantiate(catalogueTemplate)->GetComponent<CustomizationController>();
    ASSERT_EQ(showroom().showroomCarPrefabs.size(), 30u);
    for (size_t i = 0; i < showroom().showroomCarPrefabs.size(); ++i) {
        SCOPED_TRACE(i);
        ShowroomCarEntity* car = world->Instantiate(showroom().showroomCarPrefabs[i])->GetComponent<ShowroomCarEntity>();
        ASSERT_NE(car, nullptr);
        EXPECT_GT(car->carPrice, 0);
        EXPECT_FALSE(car->paintables.empty());
        // F1 cars take no rims, so the comparisons with the catalogue do not apply to them. Their
        // price and paintables have been checked by this point.
        if (car->isF1Car) {
            EXPECT_TRUE(car->rimList.empty());
            continue;
        }
        // A saved rim or spoiler number indexes both the car's part objects and the catalogue's
        // prices, so lists of different length would show one part and charge for another, or find
        // none.
        EXPECT_EQ(car->rimList.size(), catalogue->rimList.size());
        EXPECT_EQ(car->spoilerList.size(), catalogue->spoilerList.size());
        EXPECT_FALSE(car->glasses.empty());
    }
    // One window number picks the price from windowList and the tint from windowColorList, so the
    // two must be equally long.
    EXPECT_EQ(catalogue->windowColorList.size(), catalogue->windowList.size());
}

}  // namespace

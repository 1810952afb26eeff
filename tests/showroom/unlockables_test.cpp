// The hall's unlockables in the running game: the special cars' two videos
// and their sale, the furniture's video and button modes, the podium's video
// ring, the segway ride, failed videos and the retry, the readiness groups,
// and saved values that are not what their keys expect.
#include <gtest/gtest.h>

#include <string>

#include "channel/ad.h"
#include "channel/update_ad_show.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "platform/nav.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "showroom/char_movement.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/unlock_car_rv.h"
#include "showroom/unlockable_cosmetics.h"
#include "showroom/unlockable_item.h"
#include "showroom/unlockable_item_collider.h"
#include "showroom/unlockable_segway.h"
#include "support/game_fixture.h"

namespace {

// Path prefixes for world->Find. They are plain character pointers, so one side of each `+` below
// has to be a std::string.
constexpr const char* kCars = "Showroom/VideoRings/Cars/";
constexpr const char* kFurniture = "Showroom/VideoRings/Furniture/";

// Runs the whole game scene with chosen saved values and ad results. A test usually launches,
// enters the hall, then stands in a ring and walks out of it; the references it holds belong to
// that launch and are fetched again after the next one.
class UnlockablesTest : public test::GameTest {
protected:
    // The flag is static and outlives the test's world. Resetting it in the destructor covers a
    // test that stops early at a failed ASSERT, so later tests still start with videos unskipped.
    ~UnlockablesTest() override { AD::isSkipVideo = false; }

    // Seeds the store with `saved` (key, value) ints, then starts the game
    // past its first level (where the start screen offers the hall).
    void LaunchWith(std::initializer_list<std::pair<const char*, int>> saved, const eng::SdkConfig& config = {}) {
        // The values must be in the store before Launch, since the tests expect the hall to show
        // them from the first frame. `saved` is written after LoopingLevels, so an entry with that
        // key would replace the 1.
        OpenStore();
        PrefStore::SetInt("LoopingLevels", 1);
        for (auto [key, value] : saved) PrefStore::SetInt(key, value);
        Launch(config);
    }
    CharMovement& character() { return *hub().showroomCharReference; }
    template <class T>
    T& At(const std::string& path) {
        eng::GameObject* g = world->Find(path);
        EXPECT_NE(g, nullptr) << path;
        return *g->GetComponent<T>();
    }
    UnlockCarRV& Special(int i) { return At<UnlockCarRV>(kCars + std::string("SpecialSlot") + std::to_string(i)); }
    UnlockableCosmetics& Sofa() { return At<UnlockableCosmetics>(std::string(kFurniture) + "FurnitureSofa"); }
    // Waits up to two seconds for the character to become movable, then another half second for
    // the hall to settle. A failed ASSERT leaves only this helper, not the test that called it.
    void Enter() {
        ASSERT_TRUE(Press("UI/ShowroomButton"));
        ASSERT_TRUE(StepUntil([&] { return character().movementEnabled; }, 2));
        StepSeconds(0.5f);
    }
    // Stands in a ring for `seconds` (past its fill, the video answering).
    void StandIn(const eng::Component& ring, float seconds = 2.5f) {
        // Warps instead of walking, so a visit does not depend on steering or on the path to the
        // ring.
        character().navMeshAgent->Warp(ring.transform().position());
        StepSeconds(seconds);
    }
    void WalkOut() {
        // The point is four units behind the hall's origin in the hall's own coordinates, so it
        // holds wherever the scene places the hall. The short wait lets the ring notice that the
        // character left.
        character().navMeshAgent->Warp(world->Find("Showroom")->transform().TransformPoint({0, 0, -4}));
        StepSeconds(0.3f);
    }
    // True only if every paintable renderer and the front light carry the silhouette material. A
    // single differing one gives false, so false alone does not prove the whole car is painted.
    static bool Silhouetted(const UnlockCarRV& car) {
        for (auto& r : car.paintableRenderers)
            if (r->sharedMaterial() != car.silhouetteMaterial) return false;
        return car.frontLightRenderer->sharedMaterial() == car.silhouetteMaterial;
    }
};

TEST_F(UnlockablesTest, SpecialCarTakesTwoVideosOnTwoVisitsAndASaleStartsItOver) {
    LaunchWith({});
    UnlockCarRV& car = Special(1);
    EXPECT_EQ(car.rewardWatchTimeText->text(), "0/2");
    EXPECT_TRUE(Silhouetted(car));
    EXPECT_TRUE(car.targetShowroomItem->isEmpty());
    Enter();
    // Six seconds is more than twice the usual stay, long enough for a second fill if standing
    // still could start one.
    StandIn(car, 6);
    EXPECT_EQ(car.rewardWatchTimeText->text(), "1/2") << "one fill opens one video, however long it stands";
    EXPECT_TRUE(Silhouetted(car));
    // Leaving the ring is what allows the next video; without it the count would stay at 1.
    WalkOut();
    StandIn(car);
    EXPECT_EQ(car.rewardWatchTimeText->text(), "2/2");
    EXPECT_FALSE(Silhouetted(car));
    // Checks an actual material, because the line above only shows that some renderer lost its
    // silhouette.
    EXPECT_EQ(car.paintableRenderers[0]->sharedMaterial(), car.paintableRendererDefaultColor);
    EXPECT_FALSE(car.targetShowroomItem->isEmpty());
    EXPECT_EQ(car.targetShowroomItem->assignedCar.get(), car.carReference.get());
    EXPECT_EQ(PrefStore::GetInt("special_car_1_TotalRewardWatch"), 2);
    EXPECT_EQ(Special(2).currentRewardWatchCount, 0) << "the other special car is untouched";

    // Gives the car a rim first, so that the -1 expected after the sale shows a real reset and not
    // a value that was there all along.
    car.carReference->SetRim(1);
    car.OnSpecialCarSold();
    EXPECT_EQ(car.rewardWatchTimeText->text(), "0/2");
    EXPECT_TRUE(Silhouetted(car));
    EXPECT_EQ(PrefStore::GetString("special_car_1_parts"), ShowroomCarEntity::kSpecialReset);
    EXPECT_EQ(car.carReference->selectedRimIndex, -1);
    EXPECT_EQ(PrefStore::GetInt("special_car_1_TotalRewardWatch"), 0);
}

TEST_F(UnlockablesTest, SpecialCarRestoresItsSavedCountAndParts) {
    struct Case {
        int count;
        const char* parts;
        bool real;
        int rim;
    };
    // The third field of the saved parts is the rim: "0;0;3;-1;-1" must give rim 3. A count of 2
    // is a finished car that shows its parts at once, while a count of 1 still needs one more
    // video.
    for (const Case& c : {Case{2, "0;0;3;-1;-1", true, 3}, Case{1, "0;0;2;-1;-1", false, 2}}) {
        SCOPED_TRACE(c.count);
        OpenStore();
        // LaunchWith opens the store again, and the string written here has to survive that for
        // the case to work.
        PrefStore::SetString("special_car_1_parts", c.parts);
        LaunchWith({{"special_car_1_TotalRewardWatch", c.count}});
        UnlockCarRV& car = Special(1);
        // No frame is stepped between the launch and this check, so a car that appeared wrongly
        // first and was corrected later would fail.
        EXPECT_EQ(Silhouetted(car), !c.real) << "from the first frame";
        if (c.real) {
            EXPECT_EQ(car.carReference->selectedRimIndex, c.rim);
        } else {
            // One visit takes the count from 1 to 2, and the rim must then come from the saved
            // parts, not from a fresh car.
            Enter();
            StandIn(car);
            EXPECT_EQ(car.rewardWatchTimeText->text(), "2/2");
            EXPECT_FALSE(Silhouetted(car));
            EXPECT_EQ(car.carReference->selectedRimIndex, c.rim) << "the parts saved under its own id";
        }
        Close();
    }
}

TEST_F(UnlockablesTest, AFailedVideoUnlocksNothingAndWalkingBackInRetries) {
    eng::SdkConfig config;
    // Results are set per video id: the first serves the sofa, the second both the podium ring and
    // the special car.
    config.channel.results["dj_mfzs"] = eng::AdResult::Failed;
    config.channel.results["item_mfzs"] = eng::AdResult::Failed;
    LaunchWith({}, config);
    UnlockableCosmetics& sofa = Sofa();
    UnlockableItemCollider& podiumRing = At<UnlockableItemCollider>(std::string(kCars) + "RewardSlot3");
    UnlockCarRV& car = Special(2);
    Enter();
    // The three rings have different types, so they are cast to their common base to fit one list.
    // Each is left again before the next, which also makes the later visits new ones.
    for (const eng::Component* ring : {static_cast<const eng::Component*>(&sofa), static_cast<const eng::Component*>(&podiumRing),
                                       static_cast<const eng::Component*>(&car)}) {
        StandIn(*ring);
        WalkOut();
    }
    EXPECT_FALSE(sofa.unlockedObject->activeSelf());
    // Looks for the key itself, as reading an int could not tell a saved 0 from nothing saved.
    EXPECT_FALSE(PrefStore::HasKey("Cosmetics_FurnitureSofa"));
    EXPECT_FALSE(podiumRing.linkedUnlockableItem->GetUnlockedStatus());
    EXPECT_EQ(car.currentRewardWatchCount, 0);

    // The videos come through now: a new visit to each ring asks again.
    AD::isSkipVideo = true;
    // The configuration given at launch still says Failed for both ids, so these unlocks come from
    // the skip flag alone.
    StandIn(sofa);
    WalkOut();
    StandIn(podiumRing);
    WalkOut();
    StandIn(car);
    EXPECT_TRUE(sofa.unlockedObject->activeSelf());
    EXPECT_FALSE(sofa.silhouetteObject->activeSelf());
    EXPECT_EQ(PrefStore::GetInt("Cosmetics_FurnitureSofa"), 1);
    EXPECT_TRUE(podiumRing.linkedUnlockableItem->linkedShowroomItem->isEnabled);
    EXPECT_EQ(PrefStore::GetInt("Object_reward_podium_3"), 1);
    EXPECT_EQ(car.currentRewardWatchCount, 1);
}

TEST_F(UnlockablesTest, APodiumThatVideosMayNotOpenIgnoresAWatchedVideo) {
    LaunchWith({});
    UnlockableItemCollider& ring = At<UnlockableItemCollider>(std::string(kCars) + "RewardSlot3");
    // Switched off after the launch but before the visit, so the ring meets the setting when its
    // video is rewarded. Both the status and the linked showroom item must stay locked.
    ring.linkedUnlockableItem->openByReward = false;
    Enter();
    StandIn(ring);
    EXPECT_FALSE(ring.linkedUnlockableItem->GetUnlockedStatus());
    EXPECT_FALSE(ring.linkedUnlockableItem->linkedShowroomItem->isEnabled);
}

TEST_F(UnlockablesTest, UnlockModesFollowTheRemoteSwitchesOnlyOnceTheConfigurationArrived) {
    struct Case {
        bool initialised;
        bool remoteOn;
        bool byVideo;
    };
    // The third case is the telling one: the remote value is false, yet video mode stays on
    // because the configuration has not arrived. With it initialised, the mode simply equals the
    // remote value.
    for (const Case& c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
        // Both flags are printed side by side, so a failure in the last case is traced as "00".
        SCOPED_TRACE(testing::Message() << c.initialised << c.remoteOn);
        // The configuration is passed in at launch, so each case needs a game of its own, closed
        // at the end of the loop.
        eng::SdkConfig config;
        config.mediation.initialised = c.initialised;
        config.mediation.remote["B_FURNITURE_RV_ON"] = c.remoteOn;
        config.mediation.remote["B_SEGWAY_RV_ON"] = c.remoteOn;
        LaunchWith({}, config);
        EXPECT_EQ(Sofa().unlockWithFill, c.byVideo);
        EXPECT_EQ(At<UnlockableSegway>(std::string(kFurniture) + "SegwayOffer").unlockWithFill, c.byVideo);
        Close();
    }
}

TEST_F(UnlockablesTest, ButtonModeFurnitureShowsAFreeButtonThatUnlocksWithoutAVideo) {
    eng::SdkConfig config;
    config.mediation.remote["B_FURNITURE_RV_ON"] = false;
    config.channel.results["dj_mfzs"] = eng::AdResult::Failed;  // a video would open nothing
    LaunchWith({}, config);
    UnlockableCosmetics& sofa = Sofa();
    eng::GameObject& button = *sofa.unlockButton->gameObject();
    Enter();
    // Being in the hall is not enough to show the button; the character has to stand in the sofa's
    // ring.
    EXPECT_FALSE(button.activeSelf());
    // Half a second is enough here, since button mode has no fill to wait for.
    StandIn(sofa, 0.5f);
    ASSERT_TRUE(button.activeSelf());
    WalkOut();
    EXPECT_FALSE(button.activeSelf()) << "leaving hides it";
    StandIn(sofa, 0.5f);
    // Pressed by its full path like any control on the screen, so the button has to be reachable,
    // not merely active.
    ASSERT_TRUE(Press(button.Path()));
    Step(2);
    EXPECT_TRUE(sofa.unlockedObject->activeSelf());
    EXPECT_EQ(PrefStore::GetInt("Cosmetics_FurnitureSofa"), 1);
    EXPECT_FALSE(button.activeSelf());
}

TEST_F(UnlockablesTest, SegwayVideoGivesARideForThisVisitOnly) {
    LaunchWith({});
    Enter();
    StandIn(At<UnlockableSegway>(std::string(kFurniture) + "SegwayOffer"));
    EXPECT_TRUE(character().ridingSegway);
    // The ride exists only in the running game: no key is written that a later launch could read.
    EXPECT_FALSE(PrefStore::HasKey("Segway"));
}

TEST_F(UnlockablesTest, SavedValuesOfTheWrongKindReadAsLockedAndTheHallLoads) {
    OpenStore();
    // This key normally holds an int, as the other tests read it with GetInt. A text value must
    // count as locked instead of stopping the load.
    PrefStore::SetString("Cosmetics_FurnitureSofa", "yes");
    // Text that is no number ("1" as text would be read as the number).
    PrefStore::SetString("Object_reward_podium_3", "open");
    // Two videos complete a car, so 7 lies above the valid range and -1 below it. Both must read
    // as "0/2"; the 7 is not cut down to a finished 2.
    LaunchWith({{"special_car_1_TotalRewardWatch", 7}, {"special_car_2_TotalRewardWatch", -1}});
    EXPECT_FALSE(Sofa().unlockedObject->activeSelf());
    EXPECT_FALSE(At<UnlockableItem>("Showroom/RewardSlot3").GetUnlockedStatus());
    EXPECT_EQ(Special(1).rewardWatchTimeText->text(), "0/2");
    EXPECT_EQ(Special(2).rewardWatchTimeText->text(), "0/2");
    EXPECT_TRUE(Silhouetted(Special(1)));
    Enter();
    EXPECT_TRUE(character().movementEnabled);
}

TEST_F(UnlockablesTest, RingGroupsShowOnlyWhileTheirVideoIsReady) {
    struct Case {
        const char* notReady;
        bool furniture, cars;
    };
    // The two cases mirror each other: a video that is not ready hides its own group and leaves
    // the other one showing.
    for (const Case& c : {Case{"dj_mfzs", false, true}, Case{"item_mfzs", true, false}}) {
        SCOPED_TRACE(c.notReady);
        eng::SdkConfig config;
        config.channel.notReady.insert(c.notReady);
        LaunchWith({}, config);
        UpdateAdShow& groups = At<UpdateAdShow>("Showroom/VideoRings");
        EXPECT_EQ(groups.Segway_FunitureAd->activeSelf(), c.furniture);
        EXPECT_EQ(groups.Car_CarSpaceAd->activeSelf(), c.cars);
        Close();
    }
    // Neither video is listed as not ready here, so the missing network alone must hide both
    // groups.
    eng::SdkConfig offline;
    offline.channel.network = false;
    LaunchWith({}, offline);
    UpdateAdShow& groups = At<UpdateAdShow>("Showroom/VideoRings");
    EXPECT_FALSE(groups.Segway_FunitureAd->activeSelf());
    EXPECT_FALSE(groups.Car_CarSpaceAd->activeSelf());
}

}  // namespace

// The showroom walk in the running game: the character's speed and steering
// on the navigation mesh, the hall's walls and blockers, the spend areas and
// their flying notes, and the segway put back on entering.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "platform/animator.h"
#include "platform/input.h"
#include "platform/nav.h"
#include "platform/ui.h"
#include "showroom/char_movement.h"
#include "showroom/money.h"
#include "showroom/money_unlockable_collider.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_player_collider.h"
#include "showroom/unlockable_item.h"
#include "support/game_fixture.h"

namespace {

// Drives the character in the full game by touch, keys or warps. Positions are compared in the
// hall's coordinates, and money is read from the economy manager that the spend areas draw on.
class WalkTest : public test::GameTest {
protected:
    // `looping` is saved before the launch because it decides which parts of the hall are open: in
    // the cases below the back hall is closed at 1 and open at 4.
    void LaunchAt(int looping, const eng::SdkConfig& config = {}) {
        OpenStore();
        PrefStore::SetInt("LoopingLevels", looping);
        Launch(config);
    }
    CharMovement& character() { return *hub().showroomCharReference; }
    ShowroomPlayerCollider& collider() { return *character().GetComponent<ShowroomPlayerCollider>(); }
    eng::NavMeshAgent& agent() { return *character().navMeshAgent; }
    eng::Vector3 Position() { return character().transform().position(); }
    // The hall's own coordinates (the main scene places it away from the roads).
    eng::Vector3 Hall(eng::Vector3 local) { return world->Find("Showroom")->transform().TransformPoint(local); }
    // The inverse of Hall. Comparing local positions keeps the limits in the tests valid wherever
    // the scene puts the hall.
    eng::Vector3 Local(eng::Vector3 p) { return world->Find("Showroom")->transform().InverseTransformPoint(p); }
    MoneyUnlockableCollider& Area(const char* slot) {
        return *world->Find(std::string("Showroom/") + slot + "/UnlockArea")->GetComponent<MoneyUnlockableCollider>();
    }
    // Through the start screen's showroom button, as a player enters.
    void Enter() {
        ASSERT_TRUE(Press("UI/ShowroomButton"));
        ASSERT_TRUE(StepUntil([&] { return character().movementEnabled; }, 2));
        StepSeconds(0.5f);
    }
    // A finger lands low on the screen (under no button) and pushes the
    // joystick by `push` pixels, held for `seconds`.
    void Push(eng::Vector2 push, float seconds) {
        // The finger goes down and a frame passes before it moves, so the joystick takes the
        // landing point as its centre and reads the move as a push of `push` pixels. The two
        // frames after lifting let the character react to the release.
        const eng::Vector2 at{540, 500};
        eng::Input::TouchDown(at);
        Step();
        eng::Input::TouchMove(at + push);
        StepSeconds(seconds);
        eng::Input::TouchUp();
        Step(2);
    }
    void StandIn(MoneyUnlockableCollider& area) {
        // Two frames let the trigger see the warped character. The ASSERT makes sure that the area
        // was really entered before any money is judged.
        agent().Warp(area.transform().position());
        Step(2);
        ASSERT_TRUE(collider().inSpendArea);
    }
    int NotesInFlight() {
        int n = 0;
        // Pool slots may be empty, so each is tested before it is read; an active note is one in
        // flight.
        for (auto& note : collider().pool) n += note && note->activeSelf();
        return n;
    }
    float Money() { return hub().economyManager->GlobalMoney(); }
};

TEST_F(WalkTest, WalkingSpeedFollowsTheRemoteIncrease) {
    // The increase is a percentage: 15 on a speed of 4 gives 4 * 1.15 = 4.6. A value of -20 would
    // give 3.2 but must leave 4, so a negative increase never slows the character.
    for (auto [increase, speed] : {std::pair{15LL, 4.6f}, {0LL, 4.0f}, {-20LL, 4.0f}}) {
        SCOPED_TRACE(increase);
        eng::SdkConfig config;
        config.mediation.remote["I_SHOWROOM_WALK_SPEED_INCREASE"] = increase;
        LaunchAt(1, config);
        // Both speeds are pinned to 4 before entering, so the expected results do not depend on
        // the scene's own settings.
        character().charInitialSpeed = 4;
        character().DefaultRunSpeed = 4;
        Enter();
        EXPECT_NEAR(character().RunSpeed, speed, 1e-4);
        Close();
    }
}

TEST_F(WalkTest, TheJoystickWalksTheCharacterAndACentredHoldStandsStill) {
    LaunchAt(1);
    Enter();
    const eng::Vector3 start = Local(Position());
    Push({0, 120}, 1.0f);  // up the screen: into the hall
    const eng::Vector3 walked = Local(Position());
    EXPECT_GT(walked.z - start.z, 3.0f) << "about a second at the walking speed";
    EXPECT_NEAR(walked.x, start.x, 0.3f);

    // Held without moving: standing, "Walk" off, and the agent keeps its speed.
    agent().speed = 2;
    eng::Input::TouchDown({540, 500});
    StepSeconds(0.5f);
    // Proves that the finger still counts as held, so the character stands because the stick is
    // centred and not because the touch was lost.
    EXPECT_TRUE(eng::Input::GetMouseButton(0));
    EXPECT_FALSE(character().IsMoving);
    EXPECT_FALSE(character().animator->GetBool("Walk"));
    // The 2 set before the touch is a marker: had the centred hold written a speed, whether 0 or
    // the walking speed, it would be gone.
    EXPECT_EQ(agent().speed, 2);
    eng::Input::TouchUp();
    Step(2);
    EXPECT_EQ(agent().speed, 0) << "a lifted finger stops the agent";
}

TEST_F(WalkTest, TheArrowKeysAndWasdSteerLikeTheJoystick) {
    LaunchAt(1);
    Enter();
    // `dx` is the expected direction. Multiplying by it makes both ways positive: a move of -2 to
    // the left becomes 2, which passes the 1.5 limit, while a move the wrong way turns negative.
    for (auto [key, dx] : {std::pair{eng::Key::D, 1.0f}, {eng::Key::LeftArrow, -1.0f}}) {
        const eng::Vector3 before = Local(Position());
        eng::Input::KeyDown(key);
        StepSeconds(0.5f);
        eng::Input::KeyUp(key);
        Step(2);
        EXPECT_GT((Local(Position()).x - before.x) * dx, 1.5f);
    }
}

TEST_F(WalkTest, TheCharacterNeverLeavesTheWalkableHall) {
    struct Case {
        const char* what;
        int looping;
        eng::Vector2 push;
        float seconds;
        eng::Vector3 from;
        // The lambdas capture nothing, so they convert to plain function pointers and the cases
        // can sit in a simple array.
        bool (*ok)(eng::Vector3 local);
    };
    // Each push lasts long enough to reach the obstacle from `from`. The limits are its edge plus
    // a margin: the west wall at -22 gives x > -21.6, and the podium at -14 with 3.4 and 0.4 added
    // gives x > -10.2. The last case must get past 30, showing that the same push does go through
    // when the back hall is open.
    const Case cases[] = {
        {"west wall", 1, {-150, 0}, 6, {0, 0, 2}, [](eng::Vector3 p) { return p.x > -22 + 0.4f; }},
        {"a podium", 1, {-150, 0}, 3, {-6, 0, 4}, [](eng::Vector3 p) { return p.x > -14 + 3.4f + 0.4f; }},
        {"closed back hall", 1, {0, 150}, 6, {0, 0, 20}, [](eng::Vector3 p) { return p.z < 26 - 0.5f; }},
        {"open back hall", 4, {0, 150}, 6, {0, 0, 20}, [](eng::Vector3 p) { return p.z > 30; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchAt(c.looping);
        Enter();
        agent().Warp(Hall(c.from));
        Push(c.push, c.seconds);
        const eng::Vector3 p = Local(Position());
        EXPECT_TRUE(c.ok(p)) << p.x << ", " << p.z;
        // The mesh is asked in world coordinates, unlike the limit checked above.
        EXPECT_TRUE(agent().surface()->mesh().OnMesh(Position()));
        Close();
    }
}

TEST_F(WalkTest, SpendAreaTakesAtMostTheMoneyThereIs) {
    LaunchAt(1);
    MoneyUnlockableCollider& area = Area("RewardSlot1");
    // Lowered to 2500 so the sums below are known: 600 is too little to unlock the podium and also
    // less than one full note of 1000.
    area.moneyNeeded = 2500;
    hub().economyManager->SetGlobalMoney(600);
    Enter();
    StandIn(area);
    StepSeconds(2);
    EXPECT_EQ(area.currentMoney, 600);
    EXPECT_EQ(Money(), 0);
    // The text shows what is still owed, 2500 - 600 = 1900, shortened to "1.9K".
    EXPECT_EQ(area.moneyAmountText->text(), "1.9K");
    EXPECT_FLOAT_EQ(PrefStore::GetFloat("reward_podium_1current_money"), 600);
    EXPECT_EQ(NotesInFlight(), 0);
    EXPECT_FALSE(area.linkedUnlockableItem->linkedShowroomItem->isEnabled);

    // At 0.5 money or less no tick sends a note.
    hub().economyManager->SetGlobalMoney(0.5f);
    // Checked on every frame, since a note that was sent and landed in between would not show in
    // one check at the end.
    for (int i = 0; i < 60; ++i) {
        Step();
        ASSERT_EQ(NotesInFlight(), 0);
    }
    EXPECT_EQ(area.currentMoney, 600);
}

TEST_F(WalkTest, SpendAreaWithPlentyTakesWholeNotesAndUnlocksItsPodium) {
    LaunchAt(1);
    MoneyUnlockableCollider& area = Area("RewardSlot1");
    area.moneyNeeded = 2500;
    hub().economyManager->SetGlobalMoney(100000);
    Enter();
    StandIn(area);
    // Every frame, the counted money is what landed plus a note per note in
    // flight: nothing is counted that was not sent.
    for (int i = 0; i < 120; ++i) {
        Step();
        // Ties the two counters together: with one note landed and two in the air, 3000 = 1000 + 2
        // * 1000. Counting a note that was never sent would break the equality on that very frame.
        ASSERT_EQ(area.moneyCountedBeforeObjectReach, area.currentMoney + 1000.0f * NotesInFlight()) << i;
    }
    // Notes are not split when there is plenty of money, so the 2500 needed takes three of them.
    // The area ends at 3000, and the same 3000 leaves the player's money.
    EXPECT_EQ(area.currentMoney, 3000);
    EXPECT_EQ(Money(), 97000);
    EXPECT_TRUE(area.linkedUnlockableItem->linkedShowroomItem->isEnabled);
    EXPECT_EQ(PrefStore::GetInt("Object_reward_podium_1"), 1);
}

TEST_F(WalkTest, ATickWithEveryNoteInFlightSendsAndCountsNothing) {
    LaunchAt(1);
    ShowroomPlayerCollider& c = collider();
    // The pool needs at least the flight time divided by the time between ticks, rounded up. A
    // flight of 1 second with a tick each 0.3, for example, would need 4 notes.
    EXPECT_GE(static_cast<int>(c.pool.size()), static_cast<int>(std::ceil(Money::kFlightSeconds / c.spendTime)))
        << "the pool covers the notes a tick rate can have in the air";
    MoneyUnlockableCollider& area = Area("RewardSlot2");
    hub().economyManager->SetGlobalMoney(100000);
    // The area is set by hand and the character never enters it, so the direct SpendMoney calls
    // below are the ones that send notes.
    c.interactedUnlockable = &area;
    // No frame passes between the calls, so no note can land and return to the pool; the loop uses
    // up each one.
    for (size_t i = 0; i < c.pool.size(); ++i) c.SpendMoney();
    const float counted = area.moneyCountedBeforeObjectReach;
    EXPECT_EQ(counted, 1000.0f * static_cast<float>(c.pool.size()));
    // With no free note left, this call must leave the count alone. Otherwise the area would count
    // money that never arrives.
    c.SpendMoney();
    EXPECT_EQ(area.moneyCountedBeforeObjectReach, counted);
    // Gives the notes time to land, after which the money received must match the money counted.
    StepSeconds(1);
    EXPECT_EQ(area.currentMoney, counted) << "every counted note landed";
}

TEST_F(WalkTest, AnAreaPaidInAnEarlierRunUnlocksItsPodiumAtStart) {
    OpenStore();
    // The key is the podium's id followed directly by "current_money", with no separator. It is
    // written before the launch because the unlock is expected at start, without entering the
    // hall.
    PrefStore::SetFloat("reward_podium_2current_money", 80000);
    Launch();
    MoneyUnlockableCollider& area = Area("RewardSlot2");
    EXPECT_FALSE(area.needMoney);
    EXPECT_TRUE(world->Find("Showroom/RewardSlot2")->GetComponent<ShowRoomItem>()->isEnabled);
    EXPECT_EQ(PrefStore::GetInt("Object_reward_podium_2"), 1);
    // Nothing was saved for this podium, so it shows that the unlock is limited to the one that
    // was paid.
    EXPECT_FALSE(world->Find("Showroom/RewardSlot1")->GetComponent<ShowRoomItem>()->isEnabled);
}

TEST_F(WalkTest, EnteringTheShowroomPutsTheSegwayBackOnItsStand) {
    LaunchAt(1);
    Enter();
    eng::GameObject* segway = character().Segway.get();
    // The position and the walking speed are noted before the ride, as the values that entering
    // the hall anew must restore.
    const eng::Vector3 parked = segway->transform().position();
    const float walking = character().RunSpeed;
    character().RewardedSegway();
    EXPECT_EQ(segway->transform().parent(), &character().transform());
    EXPECT_EQ(character().RunSpeed, character().ExtraSpeed);
    // Rides away from the stand, so that finding the segway at its parked position later means
    // that it was really put back.
    Push({150, 0}, 0.5f);

    // Back from a car view: still riding.
    character().DisableCharMovement();
    // The argument separates the two ways back: false returns from a car view and keeps the ride,
    // true is a new entry to the hall and ends it.
    character().EnableCharMovement(false);
    EXPECT_TRUE(character().ridingSegway);
    EXPECT_TRUE(character().WomanVisualOnSegway->activeSelf());

    character().DisableCharMovement();
    character().EnableCharMovement(true);
    EXPECT_FALSE(character().ridingSegway);
    // The segway hung under the character while ridden, so it must be handed back to the hall as
    // well as moved, or it would keep following the walk.
    EXPECT_EQ(segway->transform().parent(), &world->Find("Showroom")->transform());
    EXPECT_LT(eng::Vector3::Distance(segway->transform().position(), parked), 1e-3f);
    EXPECT_TRUE(character().WomanVisual->activeSelf());
    EXPECT_FALSE(character().WomanVisualOnSegway->activeSelf());
    EXPECT_EQ(character().RunSpeed, walking);
    // The offer is shown again, so the next ride can be earned on this visit.
    EXPECT_TRUE(character().segwayRewardCanvas->activeSelf());
}

}  // namespace

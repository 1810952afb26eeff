// The developer console in the whole game, driven by name as the desktop
// overlay drives it: only in a development run, the level jumps, money and
// worth, the tuned player kept across levels, the camera, and the data wipe
// behind its confirmation.
#include <gtest/gtest.h>

#include "ads_analytics/ad_manager.h"
#include "ads_analytics/quil_console_controller.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/store.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"
#include "support/game_fixture.h"

namespace {

using Result = eng::Console::Result;

// Fixture for the console entries. The accessors look their object up on every call, which matters
// because a level jump replaces the player and a data wipe rebuilds the whole scene.
class ConsoleTest : public test::GameTest {
protected:
    // The development flag is static and outlives a test, so the destructor turns it off again to
    // keep it from leaking into other tests.
    ConsoleTest() { eng::Console::SetDevelopmentRun(true); }
    ~ConsoleTest() override { eng::Console::SetDevelopmentRun(false); }
    eng::Console& console() { return *world->GetService<eng::Console>(); }
    LevelManager& levels() { return *hub().levelManager; }
    PlayerController& player() { return *hub().playerControllerReference; }
    // The camera hangs off the current player's avatar, so this needs a loaded level.
    eng::Transform& camera() { return player().avatarReference->cameraReference->transform(); }
};

TEST_F(ConsoleTest, OpensAndAnswersOnlyInADevelopmentRun) {
    eng::Console::SetDevelopmentRun(false);
    Launch();
    std::string why;
    EXPECT_FALSE(console().Open(&why));
    EXPECT_NE(why.find("--dev"), std::string::npos);
    world->GetService<eng::InputService>()->KeyDown(eng::Key::BackQuote);
    Step(2);
    EXPECT_FALSE(console().isOpen());
    const float money = hub().economyManager->GlobalMoney();
    // Entries driven by name are refused as well, not only the overlay. The money and the ad mode
    // are compared afterwards to show that a refused call changes nothing.
    EXPECT_EQ(console().Press("Add100M"), Result::Unavailable);
    EXPECT_EQ(console().SetBool("InstantReward", false), Result::Unavailable);
    EXPECT_FLOAT_EQ(hub().economyManager->GlobalMoney(), money);
    EXPECT_TRUE(hub().adManager->instantReward);

    eng::Console::SetDevelopmentRun(true);
    world->GetService<eng::InputService>()->KeyDown(eng::Key::BackQuote);
    Step(2);
    EXPECT_TRUE(console().isOpen()) << "the backquote key opens it";
    world->GetService<eng::InputService>()->KeyDown(eng::Key::F1);
    Step(2);
    EXPECT_FALSE(console().isOpen()) << "and F1 closes it";
    EXPECT_EQ(console().Press("NoSuchEntry"), Result::Unknown);
    // MovementSpeed exists but is a slider, so pressing it gives WrongKind, while a name that is
    // not registered gives Unknown.
    EXPECT_EQ(console().Press("MovementSpeed"), Result::WrongKind);
}

TEST_F(ConsoleTest, LevelJumpLoadsTheListPositionAfterTheSelectedNumber) {
    Launch();
    const int count = static_cast<int>(levels().levelList.size());
    struct Case { int selected; int index; };
    // The selected number is used as a position in the list and wraps at its end: 5 loads index 5,
    // and the count itself loads index 0. The middle row therefore needs a list of more than five
    // levels.
    for (Case c : std::vector<Case>{{1, 1}, {5, 5}, {count, 0}}) {
        // Read anew on each pass, because every jump raises the looping index by one.
        const int looping = levels().loopingLevelIndex;
        ASSERT_EQ(console().SetFloat("SelectLevel", static_cast<float>(c.selected)), Result::Done);
        ASSERT_EQ(console().Press("LoadSelectedLevel"), Result::Done);
        Step(2);
        EXPECT_EQ(levels().currentLevelIndex, c.index) << c.selected;
        EXPECT_EQ(PrefStore::GetInt("CurrentLevel"), c.index);
        EXPECT_EQ(levels().loopingLevelIndex, looping + 1) << "a jump counts as a level played";
    }
    // Bonus levels are counted from one, unlike the jump above: selecting 2 gives index 1.
    ASSERT_EQ(console().SetFloat("SelectBonusLevel", 2), Result::Done);
    ASSERT_EQ(console().Press("LoadSelectedBonusLevel"), Result::Done);
    Step(2);
    EXPECT_TRUE(levels().isBonusLevel);
    EXPECT_EQ(levels().selectedBonusLevelIndex, 1);
}

TEST_F(ConsoleTest, TunedSpeedsFollowEveryNewPlayerAndSlidersClampToTheirRange) {
    Launch();
    ASSERT_EQ(console().SetFloat("MovementSpeed", 12), Result::Done);
    ASSERT_EQ(console().SetFloat("HorizontalSpeed", 1000), Result::Done);
    EXPECT_FLOAT_EQ(player().movementSpeed, 12);
    EXPECT_FLOAT_EQ(player().sideMovementSpeed, 300) << "clamped to the slider's top";
    // Kept only to compare addresses. The level load may destroy this player, so the pointer must
    // not be dereferenced afterwards.
    PlayerController* first = &player();
    console().Press("LoadSelectedLevel");
    Step(2);
    // Without a new player object the speed checks below would only read back the values set
    // before the jump.
    ASSERT_NE(&player(), first);
    EXPECT_FLOAT_EQ(player().movementSpeed, 12) << "whatever the new level's own setting";
    EXPECT_FLOAT_EQ(player().sideMovementSpeed, 300);
    // The level jump applies them again after its delay, too.
    player().movementSpeed = 7;
    // The speed was just set to 7 by hand, so finding 12 again once the delay has passed shows
    // that the delayed pass ran, not just the one at level load.
    StepSeconds(QuilConsoleController::kReapplyDelay + 0.1f);
    EXPECT_FLOAT_EQ(player().movementSpeed, 12);
}

TEST_F(ConsoleTest, MoneyWorthPriceTagAndAdSwitches) {
    Launch();
    const float money = hub().economyManager->GlobalMoney();
    ASSERT_EQ(console().Press("Add100M"), Result::Done);
    // Reading the store instead of the manager shows that the money is saved at once. Floats near
    // 100 million are 8 apart, so the sum may be rounded, which EXPECT_FLOAT_EQ tolerates.
    EXPECT_FLOAT_EQ(PrefStore::GetFloat("GlobalMoney"), money + 100'000'000);
    const float worth = player().totalWorth;
    ASSERT_EQ(console().Press("ValueAdd_50K"), Result::Done);
    EXPECT_FLOAT_EQ(player().totalWorth, worth + 50'000);

    ASSERT_EQ(console().SetBool("DisablePriceTag", false), Result::Done);
    EXPECT_FALSE(player().priceTagObject->activeSelf()) << "false hides the price tag";
    console().SetBool("DisablePriceTag", true);
    EXPECT_TRUE(player().priceTagObject->activeSelf());

    console().SetBool("InstantReward", false);
    console().SetBool("DisableInter", true);
    // The switches write straight to the AdManager fields that gate its interstitials, with no
    // step in between.
    EXPECT_FALSE(hub().adManager->instantReward);
    EXPECT_TRUE(hub().adManager->interDisabled);
    console().SetFloat("TimeScale", 0.5f);
    EXPECT_FLOAT_EQ(world->time().timeScale, 0.5f);
}

TEST_F(ConsoleTest, CameraSliderTurnsTowardTheWheelHolderAndResetRestoresThePose) {
    Launch();
    // The local pose is taken before any slider moves, as the reference for the reset at the end.
    const eng::Vector3 pos = camera().localPosition();
    const eng::Quaternion rot = camera().localRotation();
    ASSERT_EQ(console().SetFloat("zPosition", -3), Result::Done);
    EXPECT_FLOAT_EQ(camera().localPosition().z, -3);
    // Unit vector from the moved camera to the wheel holder. It is worked out in world space
    // because the camera's forward vector is compared with it.
    const eng::Vector3 toHolder =
        (player().avatarReference->wheelParent->transform().position() - camera().position()).Normalized();
    // For unit vectors the dot product is the cosine of the angle between them, so 0.999 allows
    // the camera to be about 2.6 degrees off.
    EXPECT_GT(eng::Vector3::Dot(camera().forward(), toHolder), 0.999f);
    ASSERT_EQ(console().Press("ResetCamera"), Result::Done);
    EXPECT_NEAR(eng::Vector3::Distance(camera().localPosition(), pos), 0, 1e-4);
    EXPECT_NEAR(eng::math::Angle(camera().localRotation(), rot), 0, 0.01);
}

TEST_F(ConsoleTest, WipingTheSavedGameAsksFirstThenRestartsFromTheLoaderScene) {
    Launch();
    // A marker value that a fresh game would not have, so it shows whether the store was wiped.
    PrefStore::SetInt("LoopingLevels", 7);
    ASSERT_EQ(console().Press("ClearGameData"), Result::NeedsConfirmation);
    EXPECT_EQ(console().pendingConfirmation(), "ClearGameData");
    Step(2);
    EXPECT_EQ(PrefStore::GetInt("LoopingLevels"), 7) << "nothing happens before the answer";
    console().CancelConfirmation();
    // Cancelling drops the pending question, so a late Confirm finds nothing to answer and the
    // marker survives.
    EXPECT_EQ(console().Confirm("ClearGameData"), Result::Unknown) << "a cancelled question cannot be answered";
    EXPECT_EQ(PrefStore::GetInt("LoopingLevels"), 7);

    ASSERT_EQ(console().Press("ClearGameData"), Result::NeedsConfirmation);
    ASSERT_EQ(console().Confirm("ClearGameData"), Result::Done);
    // The keys are gone as soon as Confirm returns, while the restart itself is checked only after
    // the next step.
    EXPECT_FALSE(PrefStore::HasKey("LoopingLevels"));
    EXPECT_FALSE(PrefStore::HasKey("GlobalMoney"));
    Step();
    EXPECT_EQ(world->restarts(), 1);
    EXPECT_EQ(world->activeSceneIndex(), 0) << "the loader scene comes first";
    // The loader scene moves on to the game scene by itself within these five steps.
    Step(5);
    EXPECT_EQ(world->activeSceneIndex(), 1);
    // The hub belongs to the new scene, so it must exist before levels() and hub() are used below.
    ASSERT_TRUE(GameManager::instance);
    // Zero instead of the marker 7 shows that the new game was built from the emptied store.
    EXPECT_EQ(levels().loopingLevelIndex, 0);
    EXPECT_TRUE(hub().playerControllerReference) << "a fresh first level";
    EXPECT_TRUE(console().Find("ClearGameData")) << "the new scene's console entries";
}

}  // namespace

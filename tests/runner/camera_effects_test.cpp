// The runner's presentation behaviours: the level-end orbit (angle clamping,
// pitch limits, drag velocity and its decay), the follow camera (including a
// frozen clock), the three-arrow pulse and the coin burst with its cap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "runner/cam_follower.h"
#include "runner/camera_rotate_around.h"
#include "runner/candy_burst.h"
#include "runner/exit_arrows_script.h"
#include "support/world_fixture.h"

namespace {

// The frame length of a plain Step(), used to work out the expected velocities.
constexpr float kDt = 1.0f / 60.0f;
// Four such frames make the 0.04 s between coins; at 1/60 s the gap would end 2.4 frames in and
// the counts below would not be exact.
constexpr float kBurstDt = 0.01f;  // the coin gaps fall on whole frames

// An angle beyond 360 either way is moved by one full turn and then held between min and max, so
// -370 becomes -10. Exactly -360 is not moved, as the case with wide limits shows.
TEST(CameraRotateAroundClampAngle, WrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, out;
    };
    const Case cases[] = {
        {20, 10, 45, 20},   {5, 10, 45, 10},      {50, 10, 45, 45},
        {-370, -90, 90, -10}, {370, -90, 90, 10},  {-360, -400, 400, -360},
        {725, -400, 400, 365},  // wrapped only once
        {350, 10, 45, 45},      // a camera looking slightly up reads as 350: clamped to the top
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CameraRotateAround::ClampAngle(c.angle, c.min, c.max), c.out) << c.angle;
}

// A camera orbiting a car at (5, 0, 5), driven by simulated touches.
class OrbitTest : public test::WorldTest {
protected:
    OrbitTest() {
        eng::InstallInput(world);
        car = world.CreateObject("Car");
        car->transform().SetPosition({5, 0, 5});
        camera = world.CreateObject("Camera");
        // Set before InitCameraRotate, which takes its starting pitch and yaw from the camera; the
        // first check of the pitch test expects this 20.
        camera->transform().SetLocalEulerAngles({20, 40, 0});
        orbit = camera->AddComponent<CameraRotateAround>();
        orbit->InitCameraRotate();
        orbit->cameraTargetObject = car;
        Step();
    }
    // Holds the finger down and drags by `delta` pixels per frame for n frames.
    void Drag(eng::Vector2 delta, int frames) {
        // The finger rests for one frame before it moves, so the drag starts from a known point.
        // The lift gets a frame of its own too, and the velocity left over is still there when
        // this returns.
        eng::Vector2 at{500, 500};
        eng::Input::TouchDown(at);
        Step();
        for (int i = 0; i < frames; ++i) {
            at = at + delta;
            eng::Input::TouchMove(at);
            Step();
        }
        eng::Input::TouchUp();
        Step();
    }
    eng::GameObject* car = nullptr;
    eng::GameObject* camera = nullptr;
    CameraRotateAround* orbit = nullptr;
};

TEST_F(OrbitTest, PitchStaysBetweenTenAndFortyFiveWhileYawIsFree) {
    EXPECT_NEAR(orbit->rotationXAxis, 20, 1e-3f);
    // 9000 pixels in total, far more than the 25 degrees up to the limit need.
    Drag({0, -300}, 30);  // dragging down pitches up without end
    // The camera coasts on after the lift, so the limit has to hold while the leftover velocity
    // dies away as well.
    StepSeconds(2);
    EXPECT_FLOAT_EQ(orbit->rotationXAxis, 45);
    Drag({0, 300}, 30);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(orbit->rotationXAxis, 10);

    Drag({400, 0}, 60);
    StepSeconds(2);
    // More than two full turns, so yaw is neither clamped nor folded back into one turn.
    EXPECT_GT(orbit->rotationYAxis, 720) << "yaw is not limited";
    EXPECT_FLOAT_EQ(orbit->rotationXAxis, 10);

    // The camera sits `distance` behind its rotation, looking at the car.
    eng::Vector3 offset = camera->transform().position() - car->transform().position();
    EXPECT_NEAR(offset.Magnitude(), 40, 1e-3f);
    // Dividing by the orbit distance of 40 gives a unit vector that can be compared with the
    // camera's forward direction.
    eng::Vector3 toCar = (car->transform().position() - camera->transform().position()) * (1.0f / 40);
    EXPECT_NEAR(eng::Vector3::Distance(toCar, camera->transform().forward()), 0, 1e-4f);
}

TEST_F(OrbitTest, KeepsTurningAfterTheFingerLiftsAndSlowsDownAtSmoothSpeed) {
    eng::Input::TouchDown({500, 500});
    Step();
    eng::Input::TouchMove({560, 500});
    Step();
    // One frame of a 60-pixel drag: dt x 1.5 x 60, then the frame's decay.
    const float pushed = kDt * 1.5f * 60 * (1 - kDt * 5);
    // In numbers: 1/60 x 1.5 x 60 is 1.5, and the decay factor 1 - 5/60 brings it to 1.375.
    EXPECT_NEAR(orbit->velocityX, pushed, 1e-4f);
    eng::Input::TouchUp();
    Step();
    const float yaw = orbit->rotationYAxis;
    Step();
    EXPECT_GT(orbit->rotationYAxis, yaw) << "still turning without a finger";
    // Two frames have passed since the push, each multiplying by 1 - 5/60, so 1.375 falls to about
    // 1.155. Lifting the finger adds nothing.
    EXPECT_NEAR(orbit->velocityX, pushed * std::pow(1 - kDt * 5, 2.0f), 1e-4f);
    // About 180 frames of that factor leave less than a millionth of the velocity.
    StepSeconds(3);
    EXPECT_NEAR(orbit->velocityX, 0, 1e-4f);

    // Cleared by the level's camera reset: the drag no longer turns it.
    orbit->canRotate = false;
    // Compared exactly further down: with canRotate off the rotation must not be written at all,
    // not even with a tiny change.
    const eng::Quaternion before = camera->transform().rotation();
    Drag({100, 100}, 5);
    EXPECT_EQ(camera->transform().rotation(), before);
}

class FollowTest : public test::WorldTest {};

// The camera heads for the target's position plus FollowOffset, so a target at (10, 0, 0) puts it
// at (10, 5, -8).
TEST_F(FollowTest, GlidesToTheTargetAndHoldsStillOnAFrozenClock) {
    eng::GameObject* target = world.CreateObject("Character");
    target->transform().SetPosition({10, 0, 0});
    eng::GameObject* camera = world.CreateObject("Camera");
    auto* follow = camera->AddComponent<CamFollower>();
    follow->Target = target;
    follow->FollowSpeed = 10;  // smoothing time 10 frames' worth
    follow->FollowOffset = {0, 5, -8};
    Step();
    const eng::Vector3 first = camera->transform().position();
    EXPECT_GT(first.x, 0);
    EXPECT_LT(first.x, 10) << "smoothed, not snapped";
    StepSeconds(3);
    EXPECT_NEAR(eng::Vector3::Distance(camera->transform().position(), {10, 5, -8}), 0, 1e-3f);

    target->transform().SetPosition({0, 0, 0});
    // Stops in the middle of the glide, so there is a velocity for the frozen clock to keep.
    Step(3);
    const eng::Vector3 moving = camera->transform().position();
    const eng::Vector3 velocity = follow->velocity;
    // At scale 0 the frame time is zero, and smoothing that divides by it would yield NaN.
    // Position and velocity must both come through the frozen frames unchanged, so that the glide
    // can go on from where it was.
    eng::time().timeScale = 0;
    Step(5);
    const eng::Vector3 frozen = camera->transform().position();
    EXPECT_FALSE(std::isnan(frozen.x) || std::isnan(frozen.y) || std::isnan(frozen.z));
    EXPECT_EQ(frozen, moving);
    EXPECT_EQ(follow->velocity, velocity);
    eng::time().timeScale = 1;
    StepSeconds(3);
    EXPECT_NEAR(eng::Vector3::Distance(camera->transform().position(), {0, 5, -8}), 0, 1e-3f);

    follow->Target = nullptr;  // nothing to follow: stays put
    camera->transform().SetPosition({1, 1, 1});
    Step();
    EXPECT_EQ(camera->transform().position(), (eng::Vector3{1, 1, 1}));
}

// Three arrows under one exit object, each with its own mesh renderer so that its colour can be
// read separately.
class ArrowsTest : public test::WorldTest {
protected:
    ArrowsTest() {
        eng::InstallTweens(world);
        eng::GameObject* root = world.CreateObject("Exit");
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* arrow = world.CreateObject("Arrow" + std::to_string(i), &root->transform());
            arrow->transform().SetLocalScale({1, 1, 1});
            auto* r = arrow->AddComponent<eng::MeshRenderer>();
            // Alpha 0 is the rest colour: the arrows are invisible between waves, and the script
            // notes this colour as its default.
            r->material()->SetColor(eng::Color{0.2f, 0.6f, 1.0f, 0.0f});
            arrows.push_back(arrow);
        }
        script = root->AddComponent<ExitArrowsScript>();
        // Filled before the first Step, because the script reads the rest scale and colour from
        // the arrows when it starts.
        for (auto* a : arrows) script->Arrows.emplace_back(a);
    }
    // The wave stretches along z, so this is the scale to watch.
    float Z(int i) const { return arrows[static_cast<size_t>(i)]->transform().localScale().z; }
    float Alpha(int i) const {
        return arrows[static_cast<size_t>(i)]->GetComponent<eng::MeshRenderer>()->material()->color().a;
    }
    std::vector<eng::GameObject*> arrows;
    ExitArrowsScript* script = nullptr;
};

// Follows one wave on the clock: it begins 0.7 s after the start, the first two arrows move at
// once and the third 0.1 s later, and the next wave begins 0.7 s after the first.
TEST_F(ArrowsTest, WavesEverySevenTenthsOneArrowAfterAnother) {
    Step();
    EXPECT_TRUE(script->ready);
    EXPECT_FLOAT_EQ(script->WaitTime, 0.7f);
    EXPECT_EQ(script->defaultScale, (eng::Vector3{1, 1, 1}));
    EXPECT_EQ(script->defaultColor.a, 0);
    EXPECT_FLOAT_EQ(script->defaultColor.b, 1);

    // The waits add up from here: 0.69 s is just short of the wave, 0.76 s just inside it, and
    // 0.88 s is late enough for the third arrow to be moving too.
    StepSeconds(0.69f);
    EXPECT_EQ(Z(0), 1) << "no wave before 0.7 s";
    StepSeconds(0.07f);  // the wave has run a few frames
    EXPECT_GT(Z(0), 1);
    EXPECT_GT(Z(1), 1);
    EXPECT_EQ(Z(2), 1) << "the third arrow waits 0.1 s";
    StepSeconds(0.12f);
    // Each stretches toward its own target, approached rather than met.
    EXPECT_GT(Z(2), 1);
    EXPECT_LT(Z(0), 2);
    EXPECT_LT(Z(1), 3);
    EXPECT_LT(Z(2), 5);
    EXPECT_GT(Alpha(0), 0.5f);

    // 0.1 + 0.2 + 0.2 s after the wave began every arrow is back: the colour
    // exactly the transparent rest colour, the scale close to the rest scale.
    StepSeconds(0.35f);
    // Now 1.23 s in, some 0.53 s after the wave began and before the next one at 1.4 s. The scale
    // gets a wide tolerance because it approaches its rest value, while alpha must be exactly 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Alpha(i), 0) << i;
        EXPECT_NEAR(Z(i), 1, 0.2f) << i;
    }
    EXPECT_EQ(arrows[0]->transform().localScale().x, 1) << "only z stretches";
    StepSeconds(0.25f);  // the next wave, 0.7 s after the first
    // At 1.48 s the second wave is running, so the pulse repeats by itself.
    EXPECT_GT(Z(0), 1.05f);
}

TEST_F(ArrowsTest, RefusesAnythingButThreeArrows) {
    // Stands in for the scene loader's checker and keeps the field names alone, so the test does
    // not depend on the wording of the messages.
    struct Checker : eng::RuleChecker {
        std::vector<std::string> failed;
        void Fail(std::string_view field, std::string_view) override { failed.emplace_back(field); }
    };
    Checker ok;
    script->CheckRules(ok);
    // The full set of three has to pass first, so the later failure can only come from the arrow
    // taken away.
    EXPECT_TRUE(ok.failed.empty());
    script->Arrows.pop_back();
    Checker bad;
    script->CheckRules(bad);
    EXPECT_EQ(bad.failed, std::vector<std::string>{"Arrows"});
}

// A canvas with a burst object, its three waypoints and a pool of coins, all placed in the burst's
// local space.
class BurstTest : public test::WorldTest {
protected:
    BurstTest() {
        eng::InstallTweens(world);
        // A fixed seed makes the random spread of the coins the same on each run.
        eng::random().Seed(7);
        eng::GameObject* canvas = world.CreateObject("Canvas");
        root = world.CreateObject("Burst", &canvas->transform());
        auto point = [&](const char* name, eng::Vector3 at) {
            eng::GameObject* p = world.CreateObject(name, &root->transform());
            p->transform().SetLocalPosition(at);
            return p;
        };
        eng::GameObject* spawn = point("Spawn", {0, -400, 0});
        eng::GameObject* start = point("Start", {0, 0, 0});
        eng::GameObject* end = point("End", {300, 800, 0});
        // Forty coins exceed both the 15 of Play and the cap of 30, so the counts below come from
        // the burst's own limits and not from a pool that ran out.
        for (int i = 0; i < 40; ++i) {
            eng::GameObject* coin = point(("Coin" + std::to_string(i)).c_str(), {});
            coin->transform().SetLocalScale({0, 0, 0});
            // Coins start switched off, so ActiveCoins counts just those the burst has sent out.
            coin->SetActive(false);
            coins.push_back(coin);
        }
        burst = root->AddComponent<CandyBurst>();
        burst->spawnPoint = spawn;
        burst->startWaypoint = start;
        burst->endWaypoint = end;
        // Same order as coins, which lets the tests look up the coins of a burst by index, from 0
        // upwards.
        for (auto* c : coins) burst->candies.emplace_back(c);
        root->SetActive(false);  // as the UI leaves it at its start
    }
    int ActiveCoins() const {
        int n = 0;
        for (auto* c : coins) n += c->activeSelf() ? 1 : 0;
        return n;
    }
    eng::GameObject* root = nullptr;
    CandyBurst* burst = nullptr;
    std::vector<eng::GameObject*> coins;
};

// Coin n leaves (n - 1) x 4 frames after the start, so the fifteenth leaves at frame 56: the 3 + 1
// + 52 frames stepped below.
TEST_F(BurstTest, PlayBurstsFifteenCoinsFourHundredthsApartThenSwitchesOff) {
    burst->Play();
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(ActiveCoins(), 1) << "the first coin leaves at once";
    // Three frames are 0.03 s, one frame short of the second coin.
    Step(3, kBurstDt);
    EXPECT_EQ(ActiveCoins(), 1);
    Step(1, kBurstDt);
    EXPECT_EQ(ActiveCoins(), 2);
    Step(4 * 13, kBurstDt);
    EXPECT_EQ(ActiveCoins(), 15);
    Step(6, kBurstDt);  // the last coin has spread; the fly-off has not begun
    EXPECT_EQ(ActiveCoins(), 15) << "no sixteenth coin";
    for (int i = 0; i < 15; ++i) {
        eng::Vector3 p = coins[static_cast<size_t>(i)]->transform().localPosition();
        // The spread is centred on the start waypoint at the origin: up to 150 to either side and
        // 135 up or down, flat in z.
        EXPECT_LE(std::abs(p.x), 150.0f) << i;
        EXPECT_LE(std::abs(p.y), 135.0f) << i;
        EXPECT_EQ(p.z, 0) << i;
    }
    // The coins then fly off and shrink; the burst object goes dark.
    StepSeconds(2.5f, kBurstDt);
    EXPECT_FALSE(root->activeSelf());
    // The end waypoint is at x = 300, so the coin has reached it before being switched off.
    EXPECT_NEAR(coins[0]->transform().localPosition().x, 300, 1e-3f);
    EXPECT_FALSE(coins[0]->activeSelf());
}

TEST_F(BurstTest, AskedForFortyBurstsThirtyAndResetClearsEveryCoin) {
    // StartBurst is called directly here, so the test switches the object on itself; Play does
    // that in the test above.
    root->SetActive(true);
    burst->StartBurst(40);
    // Thirty coins need 29 gaps, or 116 frames. The 140 frames stepped leave time for a
    // thirty-first coin, which must not come.
    Step(4 * 35, kBurstDt);
    EXPECT_EQ(ActiveCoins(), 30);
    // Resetting shrinks the coins to nothing and ends their tweens but leaves their active flags
    // alone, which is why 30 are still counted at the end.
    burst->ResetElement();
    for (auto* c : coins) {
        EXPECT_EQ(c->transform().localScale(), (eng::Vector3{0, 0, 0}));
        EXPECT_FALSE(eng::Tween::IsTweening(c->transform()));
    }
    // The same wait that lets a full burst finish in the other test, so a delayed switch-off that
    // survived the reset would show here.
    StepSeconds(2.5f, kBurstDt);
    EXPECT_TRUE(root->activeSelf()) << "the stopped burst never switches the object off";
    EXPECT_EQ(ActiveCoins(), 30);
}

// A bare world with tweens, for components that come from scene text instead of being built in
// code.
class EffectsSceneTest : public test::WorldTest {
protected:
    EffectsSceneTest() { eng::InstallTweens(world); }
};

TEST_F(EffectsSceneTest, EditorFieldsLoadUnderTheirNames) {
    // The keys must match the field names letter for letter, capitals included, because saved
    // scenes refer to them. Renaming a field in one of these components means changing the scenes
    // as well.
    Load(R"({"objects": [
        {"name": "Hero"},
        {"name": "Cam", "components": [{"type": "CamFollower", "Target": {"ref": "Hero"},
            "FollowSpeed": 4, "FollowOffset": [0, 3, -6]}]},
        {"name": "Exit", "components": [{"type": "ExitArrowsScript",
            "Arrows": [{"ref": "Exit/A"}, {"ref": "Exit/B"}, {"ref": "Exit/C"}]}],
         "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
        {"name": "Burst", "components": [{"type": "CandyBurst", "spawnPoint": {"ref": "Burst/S"},
            "startWaypoint": {"ref": "Burst/S"}, "endWaypoint": {"ref": "Burst/E"},
            "candies": [{"ref": "Burst/Coin"}]}],
         "children": [{"name": "S"}, {"name": "E"},
                      {"name": "Coin", "children": [{"name": "Spin", "components": [{"type": "Animator"}]}]}]}
    ]})");
    auto* follow = world.Find("Cam")->GetComponent<CamFollower>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->Target.get(), world.Find("Hero"));
    EXPECT_EQ(follow->FollowOffset, (eng::Vector3{0, 3, -6}));
    auto* arrows = world.Find("Exit")->GetComponent<ExitArrowsScript>();
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->Arrows.size(), 3u);
    auto* burst = world.Find("Burst")->GetComponent<CandyBurst>();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->endWaypoint.get(), world.Find("Burst/E"));
    // Coin itself has no Animator, only its child Spin does, so the search must go down the
    // hierarchy. No frame is stepped here, so the list is filled during loading.
    EXPECT_EQ(burst->candiesAnimators.size(), 1u) << "the animator under each coin";
    // Scenes bind operations by their text name, so Play has to stay registered under exactly this
    // one.
    EXPECT_TRUE(burst->CallOperation("Play")) << "bindable by name";
    // Checked last, so it also covers errors logged by Play. The condition in the message keeps
    // front() from being called on an empty list.
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

}  // namespace

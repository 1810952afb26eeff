// The game's touch record and its gestures, driven through the engine's
// touch injection: phases per finger-down cycle, inches on screens with and
// without a reported density, world positions through the touch camera, the
// floating joystick, swipes by distance and by speed, and a disabled touch.
#include "runner/input_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/input.h"
#include "support/world_fixture.h"

namespace {

using eng::Input;
using eng::Vector2;
using Utilities::InputHandler;

// Shared set-up for the touch tests. An injected finger goes in through Input, a Step lets the
// handlers read it, and what InputHandler's static events raise is kept in the lists below. The
// fixture makes no handler itself, so each test decides how many there are.
class TouchTest : public test::WorldTest {
protected:
    TouchTest() {
        // The events and the touch record are static and outlive a single test's world, so each
        // test starts by resetting them, ahead of its own subscriptions.
        InputHandler::ResetStatics();
        eng::InstallInput(world);
        listener = world.CreateObject("Listener");
        InputHandler::OnTouchBegan.Subscribe(listener, [this](TouchInput t) { Record("began", t); });
        InputHandler::OnTouchMoved.Subscribe(listener, [this](TouchInput t) { Record("moved", t); });
        InputHandler::OnTouchEnded.Subscribe(listener, [this](TouchInput t) { Record("ended", t); });
        InputHandler::OnJoystickValueChanged.Subscribe(listener, [this](Vector2 v) { joystick.push_back(v); });
        InputHandler::OnSwipe.Subscribe(listener, [this](int d) { swipes.push_back(d); });
    }
    ~TouchTest() override { InputHandler::ResetStatics(); }

    InputHandler* MakeHandler() {
        return world.CreateObject("InputHandler")->AddComponent<InputHandler>();
    }
    void Record(const char* kind, const TouchInput& t) {
        // Both lists grow together, so kinds[i] and records[i] describe the same event; a test
        // that clears one must clear the other.
        kinds.emplace_back(kind);
        records.push_back(t);
    }
    // Finger down at `from` on one frame, moved to `to` on the next.
    void Drag(Vector2 from, Vector2 to) {
        // The down and the move get a frame each, which yields one began at `from` and one moved
        // at `to`. The finger is still down on return: a caller that wants another touch must call
        // TouchUp and step first.
        Input::TouchDown(from);
        Step();
        Input::TouchMove(to);
        Step();
    }
    std::string Kinds() const {
        std::string s;
        for (const auto& k : kinds) s += (s.empty() ? "" : " ") + k;
        return s;
    }

    eng::GameObject* listener = nullptr;
    std::vector<std::string> kinds;
    std::vector<TouchInput> records;
    std::vector<Vector2> joystick;
    std::vector<int> swipes;
};

TEST_F(TouchTest, FingerDownCycleRaisesBeganMovedEveryFrameThenEnded) {
    MakeHandler();
    Input::TouchDown({100, 200});
    Step();
    // With frames of 1/60 second the began record has time 0 and these three have 1/60, 2/60 and
    // 3/60. They fill indices 1 to 3, the move below fills index 4 and the lift index 5.
    Step(3);  // resting: Moved frames with no movement and a growing time
    Input::TouchMove({160, 180});
    Step();
    Input::TouchUp();
    Step();
    Step(2);  // no finger: nothing is raised

    ASSERT_EQ(Kinds(), "began moved moved moved moved ended");
    EXPECT_EQ(records[0].Phase, TouchPhase::Started);
    EXPECT_EQ(records[0].TouchTime, 0.0f);
    EXPECT_EQ(records[0].FirstScreenPosition, (Vector2{100, 200}));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].Phase, TouchPhase::Moved);
        EXPECT_EQ(records[i].DeltaScreenSize, (Vector2{0, 0}));
        EXPECT_NEAR(records[i].TouchTime, i / 60.0f, 1e-5);
    }
    EXPECT_EQ(records[4].DeltaScreenSize, (Vector2{60, -20}));
    EXPECT_EQ(records[4].ScreenPosition, (Vector2{160, 180}));
    EXPECT_EQ(records[4].FirstScreenPosition, (Vector2{100, 200}));
    EXPECT_EQ(records[5].Phase, TouchPhase::Ended);
    EXPECT_EQ(records[5].ScreenPosition, (Vector2{160, 180})) << "an ending touch keeps its positions";
    EXPECT_EQ(InputHandler::_touch.Phase, TouchPhase::NotActive);
}

TEST_F(TouchTest, TwoHandlersAwakeAtOnceStillPublishTheTouchOnce) {
    MakeHandler();
    MakeHandler();  // a level's handler while the old one is still there
    // Both handlers are there in both frames. A touch read once per handler would show up here as
    // a repeated word in the sequence.
    Drag({10, 10}, {20, 10});
    EXPECT_EQ(Kinds(), "began moved");
    EXPECT_EQ(records[1].DeltaScreenSize, (Vector2{10, 0}));
}

TEST_F(TouchTest, InchesUseTheScreenDensityOr109WhenNoneIsReported) {
    struct Case { float dpi; float inches; };
    // The drag is 218 pixels long: 218 / 109 = 2 inches when the density is zero or negative, 218
    // / 218 = 1 and 218 / 436 = 0.5.
    for (Case c : {Case{0, 2}, Case{-3, 2}, Case{218, 1}, Case{436, 0.5f}}) {
        SCOPED_TRACE(c.dpi);
        eng::Screen::SetDpi(c.dpi);
        records.clear();
        kinds.clear();
        InputHandler* handler = MakeHandler();
        Drag({300, 500}, {518, 500});
        ASSERT_EQ(Kinds(), "began moved");
        EXPECT_FLOAT_EQ(records[1].DeltaInchSize().x, c.inches);
        EXPECT_FLOAT_EQ(records[1].DeltaInchSize().y, 0);
        // Lifting the finger and destroying the handler closes the case, so the next one has a
        // fresh touch and a single handler made under its own density.
        Input::TouchUp();
        Step(2);
        world.Destroy(handler->gameObject());
        Step();
    }
}

TEST_F(TouchTest, WorldPositionsComeFromTheMainCameraAtDepthZero) {
    // An orthographic camera 10 units high over 1920 pixels: 192 pixels a unit.
    auto* camObject = world.CreateObject("Camera");
    // The tagged camera exists before the handler does, because the check below expects
    // touchEventCamera to be set as soon as the handler is made, with no frame in between.
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({2, 3, -10});
    auto* camera = camObject->AddComponent<eng::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    InputHandler* handler = MakeHandler();
    EXPECT_EQ(handler->touchEventCamera.get(), camera);

    // (540, 960) shows the camera's own x and y, (2, 3). 192 pixels right is one unit and 384 down
    // is two, so the finger ends at (3, 1).
    Drag({540, 960}, {540 + 192, 960 - 384});
    ASSERT_EQ(Kinds(), "began moved");
    EXPECT_NEAR(records[0].FirstWorldPosition.x, 2, 1e-4);
    EXPECT_NEAR(records[0].FirstWorldPosition.y, 3, 1e-4);
    EXPECT_NEAR(records[1].WorldPosition.x, 3, 1e-4);
    EXPECT_NEAR(records[1].WorldPosition.y, 1, 1e-4);
    EXPECT_NEAR(records[1].DeltaWorldSize.x, 1, 1e-4);
    EXPECT_NEAR(records[1].DeltaWorldSize.y, -2, 1e-4);
}

TEST_F(TouchTest, JoystickBaseIsDraggedAlongBeyondItsRadius) {
    InputHandler* handler = MakeHandler();
    ASSERT_EQ(handler->virtualJoystick.joystickRadius, 50);
    // 80 pixels right is 30 beyond the radius of 50. The base follows by those 30 to x = 430,
    // which leaves an offset of 50 and an output of 50 / 50 = 1.
    Drag({400, 400}, {480, 400});
    ASSERT_EQ(joystick.size(), 1u);
    EXPECT_FLOAT_EQ(joystick[0].x, 1);
    EXPECT_FLOAT_EQ(joystick[0].y, 0);
    EXPECT_EQ(handler->virtualJoystick._additionalForcedMovement, (Vector2{30, 0}));
    // The knob stays under the finger: base plus offset is the finger.
    const auto& js = handler->virtualJoystick;
    EXPECT_EQ(js._joystickBasePosition + js._joystickPosition, (Vector2{480, 400}));

    // The base stays at 430, so the starting point now lies 30 to its left: -30 / 50 = -0.6.
    Input::TouchMove({400, 400});  // back to where the finger went down
    Step();
    ASSERT_EQ(joystick.size(), 2u);
    EXPECT_FLOAT_EQ(joystick[1].x, -0.6f);
    EXPECT_FLOAT_EQ(joystick[1].y, 0);

    // The offset (-30, 40) has length 50, exactly the radius, so the base does not move and the
    // forced movement stays 30.
    Input::TouchMove({400, 440});  // inside the radius: no drag
    Step();
    EXPECT_FLOAT_EQ(joystick[2].x, -0.6f);
    EXPECT_FLOAT_EQ(joystick[2].y, 0.8f);
    EXPECT_EQ(handler->virtualJoystick._additionalForcedMovement, (Vector2{30, 0}));

    // A new touch starts with the base under the finger again.
    Input::TouchUp();
    Step(2);
    Drag({100, 100}, {110, 100});
    EXPECT_FLOAT_EQ(joystick.back().x, 0.2f);
    EXPECT_EQ(handler->virtualJoystick._additionalForcedMovement, (Vector2{0, 0}));
}

TEST_F(TouchTest, DistanceSwipeNeedsTheThresholdAlongItsMainAxis) {
    // 0 dpi reads as 109: threshold 10 inches is 1,090 pixels.
    struct Case { Vector2 move; std::vector<int> expected; };
    // Both sides of the limit are covered: 1,089 pixels stay silent and 1,090 swipe. The smaller
    // component is ignored, as in (-1090, 300), which is a left swipe.
    const Case cases[] = {
        {{1089, 0}, {}},
        {{1090, 0}, {kSwipeRight}},
        {{-1090, 300}, {kSwipeLeft}},
        {{300, 1090}, {kSwipeUp}},
        {{0, -1200}, {kSwipeDown}},
        {{1200, 1200}, {kSwipeUp}},    // a tie is vertical
        {{1200, -1200}, {kSwipeDown}},
    };
    MakeHandler();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.move.x) + ", " + std::to_string(c.move.y));
        swipes.clear();
        Drag({2000, 2000}, Vector2{2000, 2000} + c.move);
        EXPECT_EQ(swipes, c.expected);
        Input::TouchUp();
        Step(2);
    }
}

TEST_F(TouchTest, OneSwipePerTouch) {
    MakeHandler();
    Drag({0, 0}, {1100, 0});
    // Both further moves end more than 1,090 pixels from the start, so each would be a swipe of
    // its own if the first had not used up this touch.
    Input::TouchMove({-1100, 0});
    Step();
    Input::TouchMove({0, 3000});
    Step();
    EXPECT_EQ(swipes, (std::vector<int>{kSwipeRight}));
    Input::TouchUp();
    Step(2);
    Drag({0, 0}, {0, -1100});
    EXPECT_EQ(swipes, (std::vector<int>{kSwipeRight, kSwipeDown})) << "a new touch may swipe again";
}

TEST_F(TouchTest, SpeedSwipeDividesByTheTouchTime) {
    // 1,090 pixels at 109 dpi after one second of touch: 10 inches a second.
    struct Case { float threshold; bool swipes; };
    for (Case c : {Case{9.9f, true}, Case{10.1f, false}}) {
        SCOPED_TRACE(c.threshold);
        swipes.clear();
        InputHandler* handler = MakeHandler();
        handler->swipeControl.thresholdType = SwipeThresholdType::Speed;
        handler->swipeControl.swipeThreshold = c.threshold;
        Input::TouchDown({0, 0});
        Step();
        // The began frame has time 0, these 59 reach 59/60 and the move's frame makes it one
        // second. The thresholds sit 0.1 on either side of 10, so that rounding in sixty summed
        // frames does not decide the result.
        Step(59);
        Input::TouchMove({1090, 0});
        Step();
        EXPECT_EQ(swipes.size(), c.swipes ? 1u : 0u);
        Input::TouchUp();
        Step(2);
        world.Destroy(handler->gameObject());
        Step();
    }
}

TEST_F(TouchTest, SpeedSwipeOnAFrameWithoutTouchTimeWaitsForTheNextFrame) {
    InputHandler* handler = MakeHandler();
    handler->swipeControl.thresholdType = SwipeThresholdType::Speed;
    world.time().timeScale = 0;  // frames go on, game time does not
    Input::TouchDown({0, 0});
    Step();
    Input::TouchMove({3000, 0});
    Step();
    ASSERT_EQ(Kinds(), "began moved");
    EXPECT_EQ(records[1].TouchTime, 0.0f);
    EXPECT_TRUE(swipes.empty()) << "no speed without time: no swipe that frame";
    EXPECT_FALSE(handler->swipeControl._swipeCompleted);

    world.time().timeScale = 1;
    // The finger rests in this frame, so the distance is still measured from where it went down:
    // 3,000 pixels are about 27.5 inches, and over 1/60 second that is about 1,650 inches a
    // second.
    Step();
    EXPECT_EQ(swipes, (std::vector<int>{kSwipeRight}));
}

TEST_F(TouchTest, DisabledTouchEndsOnceAndStaysQuietUntilTheFingersLift) {
    MakeHandler();
    Drag({100, 100}, {150, 100});
    InputHandler::DisableCurrentTouch();
    // No frame is stepped between the call and this check: the ended event is raised inside
    // DisableCurrentTouch, with the last known position.
    ASSERT_EQ(Kinds(), "began moved ended");
    EXPECT_EQ(records[2].ScreenPosition, (Vector2{150, 100}));

    Input::TouchMove({300, 100});
    Step(3);
    Input::TouchUp();
    Step(2);
    EXPECT_EQ(Kinds(), "began moved ended") << "the disabled touch raises nothing more";
    EXPECT_FALSE(InputHandler::_currentTouchDisabled);

    Input::TouchDown({500, 500});
    Step();
    EXPECT_EQ(Kinds(), "began moved ended began");
    EXPECT_EQ(records.back().FirstScreenPosition, (Vector2{500, 500}));
}

TEST_F(TouchTest, HandlersOfDestroyedOwnersAreDropped) {
    MakeHandler();
    auto* other = world.CreateObject("Other");
    int calls = 0;
    // The fixture's own handler, this one, the unsubscribing one and the last are called in the
    // order they subscribed, so this one counts before it is removed and the last still runs: 1 +
    // 1 = 2.
    auto id = InputHandler::OnTouchBegan.Subscribe(other, [&](TouchInput) { ++calls; });
    // A handler that unsubscribes another during the same raise stops it at once.
    InputHandler::OnTouchBegan.Subscribe(listener, [&](TouchInput) { InputHandler::OnTouchBegan.Unsubscribe(id); });
    InputHandler::OnTouchBegan.Subscribe(listener, [&](TouchInput) { ++calls; });
    Input::TouchDown({1, 1});
    Step();
    EXPECT_EQ(calls, 2);  // `other` ran before it was unsubscribed; the last one ran too

    auto* third = world.CreateObject("Third");
    InputHandler::OnTouchEnded.Subscribe(third, [&](TouchInput) { ++calls; });
    world.Destroy(third);
    Step();
    Input::TouchUp();
    Step();
    EXPECT_EQ(calls, 2) << "the destroyed owner's handler is never called";
    EXPECT_EQ(Kinds(), "began moved ended");
}

}  // namespace

// Touches as a finger makes them: phases across frames, movement since the
// last frame, the mouse as the first touch, keys, and the screen density rule.
#include "platform/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace {

using eng::Input;
using eng::Key;
using eng::TouchPhase;
using eng::Vector2;

// Feeds touch and key events into the static Input calls, steps the world and checks what a game
// would read in that frame. The phase tests describe their frames as rows for InputTest::Run,
// while the others inject and step by hand. Name turns a phase into text so that a failed
// comparison prints a word, with "?" for a value outside the enum. Screen size and density are
// checked here as well, and so is a world that has no input service.
const char* Name(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

class InputTest : public test::WorldTest {
protected:
    InputTest() { eng::InstallInput(world); }

    // One frame's events, injected before the frame, and what the first
    // touch reads after it.
    struct Frame {
        // May be null for a frame without events; Run tests it before calling.
        std::function<void()> inject;
        // With 0 here, Run skips phase, position and delta, so such rows carry placeholders in
        // those columns.
        int touchCount;
        TouchPhase phase;  // of touch 0, when there is one
        Vector2 position;
        Vector2 delta;
        bool held, down, up;
    };

    void Run(const std::vector<Frame>& frames, float dt = 0.1f) {
        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            if (f.inject) f.inject();
            world.Step(dt);
            // ASSERT leaves Run at the first wrong count, since the later rows build on this one.
            // It returns from Run only, so the calling test goes on after it.
            ASSERT_EQ(Input::touchCount(), f.touchCount);
            EXPECT_EQ(Input::GetMouseButton(0), f.held);
            EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
            EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
            if (f.touchCount == 0) continue;
            eng::Touch t = Input::GetTouch(0);
            EXPECT_STREQ(Name(t.phase), Name(f.phase));
            EXPECT_EQ(t.position, f.position);
            EXPECT_EQ(t.deltaPosition, f.delta);
            EXPECT_EQ(Input::mousePosition(), f.position);
        }
    }
};

TEST_F(InputTest, FingerGoesThroughEveryPhaseOnce) {
    // The delta is measured from the previous frame: {100, 200} to {130, 190} reads as {30, -10}.
    // A move to the same point stays Stationary. On the lift the touch is still counted for one
    // frame, as Ended with the button already up, and is gone in the frame after.
    Run({
        {[] { Input::TouchDown({100, 200}); }, 1, TouchPhase::Began, {100, 200}, {0, 0}, true, true, false},
        {[] { Input::TouchMove({130, 190}); }, 1, TouchPhase::Moved, {130, 190}, {30, -10}, true, false, false},
        {nullptr, 1, TouchPhase::Stationary, {130, 190}, {0, 0}, true, false, false},
        {[] { Input::TouchMove({130, 190}); }, 1, TouchPhase::Stationary, {130, 190}, {0, 0}, true, false, false},
        // Several moves in one frame add up to the frame's movement.
        {[] { Input::TouchMove({140, 190}); Input::TouchMove({150, 200}); },
         1, TouchPhase::Moved, {150, 200}, {20, 10}, true, false, false},
        {[] { Input::TouchUp(); }, 1, TouchPhase::Ended, {150, 200}, {0, 0}, false, false, true},
        {nullptr, 0, TouchPhase::Canceled, {}, {}, false, false, false},
    });
    EXPECT_EQ(Input::mousePosition(), (Vector2{150, 200})) << "the pointer stays where the finger lifted";
}

// A touch shows one phase per frame, so queued events are spread out: the move to {40, 10} is held
// back until frame 2, where it gives the delta {30, 0}, and the lift until frame 3. The first Run
// ends with no touches, which lets the second start from a clean state.
TEST_F(InputTest, EventsThatWouldSkipAPhaseWaitForTheNextFrame) {
    // A whole drag queued before one frame still reads as down, move, up.
    Run({
        {[] { Input::TouchDown({10, 10}); Input::TouchMove({40, 10}); Input::TouchUp(); },
         1, TouchPhase::Began, {10, 10}, {0, 0}, true, true, false},
        {nullptr, 1, TouchPhase::Moved, {40, 10}, {30, 0}, true, false, false},
        {nullptr, 1, TouchPhase::Ended, {40, 10}, {0, 0}, false, false, true},
        {nullptr, 0, TouchPhase::Canceled, {}, {}, false, false, false},
    });
    // A tap in one frame is not lost, and a second tap right after its lift
    // begins afresh on the frame after the Ended one.
    Run({
        {[] { Input::TouchDown({5, 5}); Input::TouchUp(); }, 1, TouchPhase::Began, {5, 5}, {0, 0}, true, true, false},
        {[] { Input::TouchDown({7, 7}); }, 1, TouchPhase::Ended, {5, 5}, {0, 0}, false, false, true},
        {nullptr, 1, TouchPhase::Began, {7, 7}, {0, 0}, true, true, false},
    });
}

TEST_F(InputTest, TouchTimeCountsUnscaledFramesAfterTheDown) {
    world.time().timeScale = 0;  // a frozen game still reads fingers
    Input::TouchDown({1, 1});
    // This step only reports the Began, so the touch's time is still 0. The two steps after it add
    // 0.25 each and give 0.5, although the time scale is 0.
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).time, 0.0f);
    world.Step(0.25f);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).time, 0.5f);
}

TEST_F(InputTest, MouseIsTheFirstTouch) {
    // Hovering moves the pointer without a touch.
    Input::TouchMove({300, 400});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), (Vector2{300, 400}));

    Input::TouchDown({10, 10}, 0);
    Step();
    Input::TouchDown({500, 500}, 7);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // GetTouch takes a place in the list, not a finger id: finger 7 sits at index 1 while the
    // first finger is down, and at index 0 once that one has gone.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a second finger is not a mouse press";
    EXPECT_EQ(Input::mousePosition(), (Vector2{10, 10}));

    // When the first finger lifts, the other becomes the first touch.
    Input::TouchUp(0);
    // In this frame the first finger is still listed as Ended, which is what makes the button read
    // as released. Finger 7 takes its place one step later, and then the button reads as held and
    // the pointer follows it.
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::TouchMove({520, 500}, 7);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{520, 500}));
    EXPECT_FALSE(Input::GetMouseButton(1)) << "only the primary button exists";
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1) << "an index out of range reads as no finger";
}

TEST_F(InputTest, CancelEndsEveryFingerWithoutLosingItsBegan) {
    Input::TouchDown({1, 1});
    // The cancel arrives before any frame has seen the down, so it waits: the first step reports
    // Began and the second Canceled.
    Input::CancelTouches();
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // A cancelled touch releases the mouse button just as a lifted one does.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeyDownLastsOneFrameAndBackIsEscape) {
    // Back and Escape read as the same key. No key-up is ever sent: the state clears by itself on
    // the next step.
    Input::KeyDown(Key::Back);
    Input::KeyDown(Key::X);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyDown(Key::X));
    EXPECT_FALSE(Input::GetKeyDown(Key::D));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::X));

    Input::KeyDown(static_cast<Key>(250));  // garbage from a backend
    Step();
    EXPECT_FALSE(Input::GetKeyDown(static_cast<Key>(250)));
    // Sending the bad key and asking for it log one error between them.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(InputTest, ScreenSizeRefusesNonsense) {
    EXPECT_EQ(eng::Screen::width(), 1080);
    EXPECT_EQ(eng::Screen::height(), 1920);
    EXPECT_EQ(eng::Screen::dpi(), 0.0f);
    eng::Screen::SetSize(720, 1280);
    // A size with a zero or negative side is refused with an error, and the last good one, 720 x
    // 1280, stays.
    eng::Screen::SetSize(0, 1280);
    eng::Screen::SetSize(720, -5);
    EXPECT_EQ(eng::Screen::width(), 720);
    EXPECT_EQ(eng::Screen::height(), 1280);
    EXPECT_EQ(errors.size(), 2u);
    eng::Screen::SetDpi(-3);
    EXPECT_EQ(eng::Screen::dpi(), 0.0f);
}

TEST(ScreenDpi, WindowHeightAgainstTheReferencePhone) {
    struct Case { int height; float dpi; };
    // The density grows in proportion to the height, with 1920 standing for 400: 1080 / 1920 * 400
    // = 225. A height of zero or below gives 0.
    for (Case c : {Case{1920, 400}, Case{960, 200}, Case{1080, 225}, Case{0, 0}, Case{-10, 0}})
        EXPECT_FLOAT_EQ(eng::Screen::DpiForWindowHeight(c.height), c.dpi) << c.height;
}

TEST(InputWithoutService, ReadsAsNothingAndDropsInjections) {
    eng::World bare;
    std::vector<std::string> warnings;
    // The sink is shared by the whole process and this one captures a local vector, so the
    // previous sink must be put back before the test returns.
    auto previous = eng::log::SetSink([&](eng::log::Level, std::string_view m) { warnings.emplace_back(m); });
    Input::TouchDown({1, 1});
    bare.Step(0.1f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(eng::Screen::width(), 1080);
    // The sink ignores the level, so any message counts: the dropped touch, the step and the reads
    // together log exactly one.
    EXPECT_EQ(warnings.size(), 1u);
    eng::log::SetSink(std::move(previous));
}

}  // namespace

/*
 * Drives the tween library through a test world one frame at a time: a test builds objects, starts
 * tweens or sequences on them, advances the clock with Step, then checks values, callback counts
 * and handle state. The expected numbers take a Step without a second argument as 1/60 s, so 30
 * steps are half a second. Callbacks capture test locals by reference, so a tween must have ended
 * or been killed before those locals go out of scope and the world is stepped again. The ease
 * tests at the end need no world and call the curve functions directly.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "support/world_fixture.h"

using namespace eng;

namespace {

// A component that runs a function once, from its Update.
struct RunInUpdate : Component {
    // Emptied by the first Update that finds it set; an empty function makes Update do nothing.
    std::function<void()> fn;
    void Update() override {
        if (fn) {
            // The function is moved to a local first, so the closure being run stays alive even if
            // it assigns fn again. The explicit null is needed because a moved-from std::function
            // is left in an unspecified state.
            auto f = std::move(fn);
            fn = nullptr;
            f();
        }
    }
};

// Values owned by a component, for Float and getter/setter tweens.
struct Gauge : Component {
    float value = 0;
    // Starts opaque, so a fade of alpha to 0 passes 0.5 at its linear halfway point.
    Color colour{1, 0, 0, 1};
};

// GoogleTest constructs the fixture anew for each test, so the tween service is installed in the
// world before a test body makes its first tween.
class TweenTest : public test::WorldTest {
protected:
    TweenTest() { InstallTweens(world); }

    // Makes a new object on each call, even under a name already used, which lets table-driven
    // loops start each case with an untouched box. The world owns the object; the reference is
    // good until that object is destroyed.
    Transform& Box(const char* name = "box", Vector3 localPosition = {}) {
        GameObject* g = world.CreateObject(name);
        g->transform().SetLocalPosition(localPosition);
        return g->transform();
    }
    // Counts from the start of the test's world, not from a tween's creation. Tests that make
    // tweens after some steps must subtract the frame they were made in.
    uint64_t frame() { return world.time().frameCount; }
};

float X(Transform& t) { return t.localPosition().x; }

// ---- timing -------------------------------------------------------------------

TEST_F(TweenTest, CompletesOnTheFirstFrameThatReachesItsDuration) {
    // The expected frame is (delay + duration * loops) / dt, with a minimum of one: (0.25 + 1.0) *
    // 60 = 75, and 3 * 0.2 / 0.1 = 6.
    struct Case {
        float duration, delay, dt;
        int loops;
        uint64_t lastFrame;
    } cases[] = {
        {0.8f, 0, 1.0f / 60, 1, 48},    // the frame it is made in does not count
        {0.5f, 0, 1.0f / 30, 1, 15},
        {1.0f, 0.25f, 1.0f / 60, 1, 75},
        {0.2f, 0, 0.1f, 3, 6},          // loops add up without drift
        {0.0f, 0, 1.0f / 60, 1, 1},     // nothing to wait for: the next frame
        {-1.0f, 0, 1.0f / 60, 1, 1},    // a negative duration counts as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " delay " << c.delay << " dt " << c.dt);
        Transform& box = Box();
        // The world keeps running from case to case, so the frame count is taken relative to this
        // one.
        const uint64_t made = frame();
        int completions = 0;
        uint64_t completedOn = 0;
        TweenHandle h = Tween::LocalMove(box, {8, 0, 0}, c.duration)
                            .SetDelay(c.delay)
                            .SetLoops(c.loops)
                            .OnComplete([&] { ++completions; completedOn = frame(); });
        // Stops one frame short of the expected end, so the single step after it pins completion
        // to one exact frame. For a zero duration this is Step(0), and the tween must still be
        // playing because creation alone does not finish it.
        Step(static_cast<int>(c.lastFrame) - 1, c.dt);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(h.IsPlaying());
        Step(1, c.dt);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(completedOn - made, c.lastFrame);
        EXPECT_EQ(box.localPosition(), (Vector3{8, 0, 0}));  // the end value exactly
        EXPECT_FALSE(h.IsActive());
        // Runs on well past the end to show that completion is reported once and not repeated.
        Step(20, c.dt);
        EXPECT_EQ(completions, 1);
    }
}

// A tween made during frame n takes its first step in frame n + 1, whether it was made in an
// Update or in another tween's completion. A 2 s leg made in frame 1 therefore ends in frame 121,
// and the leg made there ends in 241.
TEST_F(TweenTest, FrameRuleHoldsForTweensMadeInsideTheFrame) {
    Transform& box = Box();
    std::vector<uint64_t> legEnds;
    // A gate sliding between two points, each leg made by the last one's completion.
    std::function<void(float)> leg = [&](float to) {
        // The target is captured by value because the parameter is gone when the completion runs,
        // two seconds later. Everything else is captured by reference, including leg itself, which
        // has to outlive the chain.
        Tween::LocalMoveX(box, to, 2.0f).SetEase(Ease::InOutQuad).OnComplete([&, to] {
            legEnds.push_back(frame());
            // Ends the chain after three legs, with targets 1, -1 and 1, so the box comes to rest
            // at 1.
            if (legEnds.size() < 3) leg(-to);
        });
    };
    box.gameObject()->AddComponent<RunInUpdate>()->fn = [&] { leg(1); };
    Step(1);  // frame 1 makes the first leg in its Update
    // The three legs need 360 frames; the rest would expose a fourth leg as an extra entry.
    Step(400);
    ASSERT_EQ(legEnds.size(), 3u);
    EXPECT_EQ(legEnds[0], 1u + 120);
    EXPECT_EQ(legEnds[1], 1u + 240);
    EXPECT_EQ(legEnds[2], 1u + 360);
    EXPECT_FLOAT_EQ(X(box), 1);
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
    Transform& box = Box();
    // With steps of 0.1 s, scaled time advances 0.02 s a frame, so one second takes 50 frames,
    // against 10 for the tween that SetUpdate(true) puts on unscaled time.
    world.time().timeScale = 0.2f;
    uint64_t scaledEnd = 0, unscaledEnd = 0;
    Tween::LocalMoveX(box, 1, 1.0f).OnComplete([&] { scaledEnd = frame(); });
    Tween::LocalMoveY(box, 1, 1.0f).SetUpdate(true).OnComplete([&] { unscaledEnd = frame(); });
    // Both tweens are made at frame 0, so the absolute frame counts below are also their lengths
    // in frames.
    Step(60, 0.1f);
    EXPECT_EQ(unscaledEnd, 10u);
    EXPECT_EQ(scaledEnd, 50u);
}

// ---- loops ------------------------------------------------------------------------

TEST_F(TweenTest, LoopModes) {
    struct Case {
        LoopType type;
        int frames;  // of 0.05 s; one loop lasts 10
        // Twelve frames are 0.6 s, one loop plus a fifth of the next. Restart is then at 0.2, Yoyo
        // on its way back at 0.8, and Incremental at 1 + 0.2. After three loops Yoyo ends at 1
        // because the last loop runs forwards.
        float x;
        int stepsCompleted;
    } cases[] = {
        {LoopType::Restart, 12, 0.2f, 1},     {LoopType::Restart, 30, 1.0f, 3},
        {LoopType::Yoyo, 12, 0.8f, 1},        {LoopType::Yoyo, 20, 0.0f, 2},
        {LoopType::Yoyo, 30, 1.0f, 3},        {LoopType::Incremental, 12, 1.2f, 1},
        {LoopType::Incremental, 30, 3.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " frames " << c.frames);
        Transform& box = Box();
        int steps = 0, completions = 0;
        Tween::LocalMoveX(box, 1, 0.5f)
            .SetEase(Ease::Linear)
            .SetLoops(3, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completions; });
        Step(c.frames, 0.05f);
        EXPECT_NEAR(X(box), c.x, 1e-5);
        EXPECT_EQ(steps, c.stepsCompleted);
        // Three loops of 10 frames make 30; shorter cases stop midway, so their steps are counted
        // but completion must not have run.
        EXPECT_EQ(completions, c.frames >= 30 ? 1 : 0);
        Tween::KillAll();  // the callbacks hold this case's counters
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Transform& box = Box();
    int completions = 0;
    TweenHandle h = Tween::LocalMoveX(box, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    // About 16.7 s, or more than 33 loops, so many turning points are passed before the range
    // check.
    Step(1000);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(completions, 0);
    // A tween without an end reports -1 as its duration.
    EXPECT_EQ(h.Duration(), -1);
    EXPECT_GE(X(box), 0);
    EXPECT_LE(X(box), 1);
    h.Complete();  // there is no end to jump to
    EXPECT_TRUE(h.IsPlaying());
}

TEST_F(TweenTest, IncrementalRotationKeepsTurning) {
    Transform& tyre = Box("tyre");
    Tween::LocalRotate(tyre, Vector3{0, 0, -45}, 0.2f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    Step(30, 0.02f);  // three loops
    // Three loops of -45 degrees add up to -135, which reads back as 225 because Euler angles come
    // back in the range 0 to 360.
    EXPECT_NEAR(tyre.localEulerAngles().z, 360 - 135, 1e-3);
    Step(5, 0.02f);   // and half of the fourth
    // 35 frames are 0.7 s, or 3.5 loops: 3.5 * -45 = -157.5, read back as 202.5.
    EXPECT_NEAR(tyre.localEulerAngles().z, 360 - 157.5f, 1e-3);
}

// ---- values -------------------------------------------------------------------------

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSettable) {
    Transform& a = Box("a");
    Tween::LocalMoveX(a, 1, 1);
    Step(30);
    // At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75, which tells it apart from a linear 0.5.
    EXPECT_NEAR(X(a), 0.75f, 1e-5);
    // Set before b is made, so the new default applies to a tween that names no ease of its own.
    Tween::SetDefaultEase(Ease::Linear);
    Transform& b = Box("b");
    Tween::LocalMoveX(b, 1, 1);
    Step(30);
    EXPECT_NEAR(X(b), 0.5f, 1e-5);
}

TEST_F(TweenTest, RelativeAndFrom) {
    struct Case {
        const char* name;
        std::function<TweenHandle(Transform&)> make;
        // The box starts at x = 5. Relative adds the value to the start, 5 + 2 = 7. From swaps the
        // ends, so the tween runs from the given value back to 5, and the relative form begins at
        // 5 - 2 = 3.
        float atStart, atEnd;
    } cases[] = {
        {"relative", [](Transform& t) { return Tween::LocalMoveX(t, 2, 1).SetRelative(); }, 5, 7},
        {"from", [](Transform& t) { return Tween::LocalMoveX(t, 0, 1).From(); }, 0, 5},
        {"relative from", [](Transform& t) { return Tween::LocalMoveX(t, -2, 1).From(true); }, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& box = Box("box", {5, 1, 0});
        // The returned handle is dropped on purpose; the tween keeps running without one.
        c.make(box);
        EXPECT_FLOAT_EQ(X(box), c.atStart);  // From jumps at once; the others have not started
        Step(60);
        EXPECT_FLOAT_EQ(X(box), c.atEnd);
        EXPECT_FLOAT_EQ(box.localPosition().y, 1);  // a single-axis move leaves the others alone
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
    Transform& box = Box();
    Tween::LocalMoveX(box, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(15);
    box.SetLocalPosition({4, 0, 0});  // moved during the delay
    // The first 15 frames finish the half-second delay and the next 30 cover half the tween. From
    // 4 to 10 the halfway value is 7; a start read at creation would have given 5.
    Step(15 + 30);
    EXPECT_NEAR(X(box), 7, 1e-4);
}

TEST_F(TweenTest, RotationModes) {
    struct Case {
        Vector3 to;
        RotateMode mode;
        float yawAtHalf;
    } cases[] = {
        {{0, 350, 0}, RotateMode::Shortest, 355},      // -10 degrees, the short way
        {{0, 350, 0}, RotateMode::FastBeyond360, 175},  // the literal way
        {{0, 720, 0}, RotateMode::FastBeyond360, 0},    // two whole turns: a full turn by halfway
    };
    for (const Case& c : cases) {
        Transform& box = Box();
        Tween::Rotate(box, c.to, 1, c.mode).SetEase(Ease::Linear);
        Step(30);
        // Compared as an angular difference, so that 0 and 360 count as the same yaw and rounding
        // on either side of zero does not fail the test.
        EXPECT_NEAR(math::DeltaAngle(box.eulerAngles().y, c.yawAtHalf), 0, 1e-2);
        // For two whole turns the halfway yaw equals the starting yaw, which a box that never
        // moved would also pass. At three quarters the tween has turned 540 degrees, seen as 180,
        // and that proves the motion.
        if (c.to.y == 720) {
            Step(15);
            EXPECT_NEAR(box.eulerAngles().y, 180, 1e-2);
        }
        Step(60);
        // Compares orientations rather than Euler angles, since a target of 720 degrees is the
        // same orientation as 0.
        EXPECT_LT(math::Angle(box.rotation(), math::Euler(c.to)), 1e-2);
    }
}

TEST_F(TweenTest, FloatMemberAndGetterSetterTweens) {
    Transform& box = Box();
    auto* gauge = box.gameObject()->AddComponent<Gauge>();
    std::vector<float> shown;
    // The money count-up: a float of the component, shown after each step.
    Tween::Float(gauge, &gauge->value, 10, 0.8f).OnUpdate([&] { shown.push_back(gauge->value); });
    // A fade of the colour's alpha only; its colour changes elsewhere meanwhile.
    Tween::ToAlpha(gauge, [gauge] { return gauge->colour; }, [gauge](Color c) { gauge->colour = c; }, 0, 0.5f)
        .SetEase(Ease::Linear);
    Step(15);
    // Green changes in mid-fade. The alpha tween has to read the current colour at each step and
    // replace its alpha alone, or the final colour below would have lost this change.
    gauge->colour.g = 1;
    EXPECT_NEAR(gauge->colour.a, 0.5f, 1e-5);
    Step(33);
    EXPECT_EQ(gauge->value, 10);
    // 0.8 s is 48 frames, reached by 15 + 33 steps. The update callback therefore runs once per
    // frame, the completing frame included.
    ASSERT_EQ(shown.size(), 48u);
    // The default ease rises steadily without overshoot, so the displayed number must not run
    // backwards.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(gauge->colour, (Color{1, 1, 0, 0}));

    Color c{0, 0, 0, 1};
    // The gauge is only the object the tween is bound to; the animated value is the local colour,
    // reached through the getter and setter. All channels move together, so halfway red has risen
    // to 0.5 while alpha has fallen to 0.5.
    Tween::To(gauge, [&c] { return c; }, [&c](Color v) { c = v; }, Color{1, 0.5f, 0, 0}, 1).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(c.r, 0.5f, 1e-5);
    EXPECT_NEAR(c.a, 0.5f, 1e-5);
}

TEST_F(TweenTest, PunchesAndShakesEndWhereTheyStarted) {
    struct Case {
        const char* name;
        std::function<TweenHandle(Transform&)> make;
    } cases[] = {
        {"punch position", [](Transform& t) { return Tween::PunchPosition(t, {0, 1, 0}, 0.5f, 9, 1); }},
        {"punch scale", [](Transform& t) { return Tween::PunchScale(t, {2, 2, 2}, 0.5f, 9, 1); }},
        {"punch rotation", [](Transform& t) { return Tween::PunchRotation(t, {0, 90, 0}, 0.8f, 10, 1); }},
        {"shake position", [](Transform& t) { return Tween::ShakePosition(t, 0.2f, 0.25f, 10, 90, false, true); }},
        {"shake snapped", [](Transform& t) { return Tween::ShakePosition(t, 1, Vector3{3, 3, 0}, 10, 90, true, false); }},
        {"shake rotation", [](Transform& t) { return Tween::ShakeRotation(t, 0.5f); }},
        {"shake scale", [](Transform& t) { return Tween::ShakeScale(t, 0.5f, {0.5f, 0.5f, 0.5f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Position, rotation and scale all start away from their defaults, so a tween that
        // returned to zero or identity instead of the original pose would be caught.
        Transform& box = Box("box", {1, 2, 3});
        box.SetLocalRotation(math::Euler(10, 20, 30));
        box.SetLocalScale({2, 2, 2});
        const Vector3 p0 = box.localPosition(), s0 = box.localScale();
        const Quaternion r0 = box.localRotation();
        int completions = 0;
        c.make(box).OnComplete([&] { ++completions; });
        // Largest departure from the start pose seen so far, taken over distance, scale and
        // degrees, so one threshold below serves all cases.
        float moved = 0;
        // Held as a std::string so the comparisons in the loop compare text and not pointers.
        const std::string name = c.name;
        // 70 frames last past the longest case, which takes 1 s or 60 frames.
        for (int i = 0; i < 70; ++i) {
            Step(1);
            moved = std::max({moved, (box.localPosition() - p0).Magnitude(), (box.localScale() - s0).Magnitude(),
                              math::Angle(box.localRotation(), r0)});
            if (name == "shake snapped") {
                // The start is at whole coordinates, so offsets snapped to whole units must leave
                // x and y whole as well.
                Vector3 p = box.localPosition();
                EXPECT_EQ(p.x, std::round(p.x));
                EXPECT_EQ(p.y, std::round(p.y));
                EXPECT_EQ(p.z, 3);  // no strength on z
                EXPECT_LE(std::fabs(p.x - p0.x), 3);
            }
            if (name == "shake position") {
                // The offset length stays within the strength of 0.25; the small extra allows for
                // float rounding.
                EXPECT_LE((box.localPosition() - p0).Magnitude(), 0.25f + 1e-4f);
            }
        }
        // Guards against an effect that does nothing, which would pass the checks on the end pose.
        EXPECT_GT(moved, 0.1f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(box.localPosition(), p0);
        EXPECT_EQ(box.localScale(), s0);
        EXPECT_LT(math::Angle(box.localRotation(), r0), 1e-3);
    }
}

// ---- sequences -------------------------------------------------------------------------

TEST_F(TweenTest, SequencePlacesTweensAndCallbacksOnOneTimeline) {
    Transform& box = Box();
    std::vector<std::string> events;
    // Tags each event with the frame it ran in. The sequence is made at frame 0 and stepped by
    // 0.05 s, so frame 12 means 0.6 s on its timeline.
    auto note = [&](const char* what) { events.push_back(what + std::string("@") + std::to_string(frame())); };
    SequenceHandle seq =
        Tween::Sequence(box.gameObject())
            .Append(Tween::LocalMoveX(box, 1, 0.5f).SetEase(Ease::Linear))     // 0 - 0.5
            .Join(Tween::Scale(box, 2, 0.25f).SetEase(Ease::Linear))          // 0 - 0.25
            .AppendInterval(0.25f)                                            // to 0.75
            .Append(Tween::LocalMoveX(box, 3, 0.5f).SetEase(Ease::Linear))     // 0.75 - 1.25, from x = 1
            .Insert(0.1f, Tween::LocalMoveY(box, 5, 0.2f).SetEase(Ease::Linear).OnComplete([&] { note("y"); }))
            .AppendCallback([&] { note("end"); })
            .InsertCallback(0.6f, [&] { note("mid"); })
            .OnComplete([&] { note("done"); });
    // Append and the interval extend the timeline, 0.5 + 0.25 + 0.5. The joined and inserted parts
    // lie inside that span and add nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    Step(5, 0.05f);  // 0.25 s
    EXPECT_NEAR(X(box), 0.5f, 1e-5);
    EXPECT_NEAR(box.localScale().x, 2, 1e-5);
    // The y move was inserted at 0.1 s, so at 0.25 s it has run 0.15 of its 0.2 s: 0.75 * 5 =
    // 3.75.
    EXPECT_NEAR(box.localPosition().y, 3.75f, 1e-4);
    Step(15, 0.05f);  // 1.0 s
    // The second x move starts at 0.75 s from where the first ended, so after half its length it
    // is at 1 + 0.5 * 2 = 2.
    EXPECT_NEAR(X(box), 2, 1e-4);
    EXPECT_FLOAT_EQ(box.localPosition().y, 5);
    Step(10, 0.05f);
    EXPECT_FLOAT_EQ(X(box), 3);
    // Order follows time on the timeline, not the order of the calls that built it: "mid" was
    // added after "end" but lies at 0.6 s. At the shared last frame the sequence's callback runs
    // before its completion.
    EXPECT_EQ(events, (std::vector<std::string>{"y@6", "mid@12", "end@25", "done@25"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceLoopsEaseAndPrepend) {
    struct Case {
        LoopType type;
        float xAtEnd;
    } loops[] = {{LoopType::Restart, 1}, {LoopType::Yoyo, 0}, {LoopType::Incremental, 2}};
    for (const Case& c : loops) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Transform& box = Box();
        int marks = 0;
        Tween::Sequence()
            .Append(Tween::LocalMoveX(box, 1, 0.5f).SetEase(Ease::Linear))
            .InsertCallback(0.25f, [&] { ++marks; })
            .SetLoops(2, c.type);
        Step(15, 0.05f);  // half of the second loop
        // At 0.75 s the second loop is half done. Restart and Yoyo both pass 0.5 there, and
        // Incremental adds the first loop's 1.
        EXPECT_NEAR(X(box), c.type == LoopType::Incremental ? 1.5f : 0.5f, 1e-5);
        Step(5, 0.05f);
        EXPECT_FLOAT_EQ(X(box), c.xAtEnd);
        // The mark is also passed once in the Yoyo case, whose second loop runs backwards over it.
        EXPECT_EQ(marks, 2);  // once per loop
    }

    Transform& eased = Box("eased");
    // The ease of a sequence bends its whole timeline: at half time InQuad gives 0.25, so the
    // linear move inside is a quarter done.
    Tween::Sequence().Append(Tween::LocalMoveX(eased, 1, 1).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    Step(30);
    EXPECT_NEAR(X(eased), 0.25f, 1e-4);

    Transform& pre = Box("pre");
    // Prepending pushes what is already there later. The final layout is the interval from 0 to
    // 0.5 s, y from 0.5 to 1.0 and x from 1.0 to 1.5, the reverse of the order of the calls.
    SequenceHandle s = Tween::Sequence()
                           .Append(Tween::LocalMoveX(pre, 1, 0.5f).SetEase(Ease::Linear))
                           .Prepend(Tween::LocalMoveY(pre, 1, 0.5f).SetEase(Ease::Linear))
                           .PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Step(60);  // the interval, then y
    EXPECT_FLOAT_EQ(pre.localPosition().y, 1);
    EXPECT_NEAR(X(pre), 0, 1e-4);
    Step(30);
    EXPECT_FLOAT_EQ(X(pre), 1);
}

TEST_F(TweenTest, NestedSequencePlaysOnItsParentsTimeline) {
    Transform& box = Box();
    int innerCalls = 0;
    // Built first and then handed to the outer sequence, whose clock drives it from there on.
    SequenceHandle inner = Tween::Sequence()
                               .Append(Tween::LocalMoveX(box, 1, 0.5f).SetEase(Ease::Linear))
                               .AppendCallback([&] { ++innerCalls; });
    Tween::Sequence()
        .AppendInterval(0.5f)
        .Append(inner)
        .Append(Tween::LocalMoveY(box, 1, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2);
    // One outer loop is interval, inner sequence and y move, 0.5 s each. The inner one therefore
    // runs from 0.5 to 1.0 s of each loop.
    Step(45);  // 0.75 s: halfway through the inner sequence
    EXPECT_NEAR(X(box), 0.5f, 1e-4);
    EXPECT_EQ(innerCalls, 0);
    Step(30);  // 1.25 s
    EXPECT_EQ(X(box), 1);
    EXPECT_NEAR(box.localPosition().y, 0.5f, 1e-4);
    Step(30);  // 1.75 s: the second loop, back in the interval: all rewound
    // Rewinding for the second loop puts the values back but does not run the inner callback a
    // second time.
    EXPECT_EQ(innerCalls, 1);
    EXPECT_EQ(X(box), 0);
    EXPECT_EQ(box.localPosition().y, 0);
    // Brings the total to 180 frames, or 3 s, exactly the end of the second loop.
    Step(75);
    EXPECT_EQ(innerCalls, 2);
    EXPECT_EQ(box.localPosition(), (Vector3{1, 1, 0}));
}

TEST_F(TweenTest, PausedSequenceKeptAliveIsRestartedFromTheStart) {
    Transform& cam = Box("cam", {0, 0, -10});
    SequenceHandle shake = Tween::Sequence(cam.gameObject())
                               .Append(Tween::ShakePosition(cam, 0.2f, 0.25f, 10, 90, false, true))
                               .SetAutoKill(false)
                               .Pause();
    // Half a second is longer than the whole shake, so a sequence that ignored Pause would have
    // finished here.
    Step(30);
    EXPECT_EQ(cam.localPosition(), (Vector3{0, 0, -10}));
    // The second pass shows that a completed sequence can be replayed; the first starts one that
    // has never run.
    for (int hit = 0; hit < 2; ++hit) {
        shake.Restart();
        // Six frames are 0.1 s, the middle of the 0.2 s shake; six more reach its end.
        Step(6);
        EXPECT_NE(cam.localPosition(), (Vector3{0, 0, -10}));
        Step(6);
        EXPECT_TRUE(shake.IsComplete());
        EXPECT_EQ(cam.localPosition(), (Vector3{0, 0, -10}));
    }
    EXPECT_TRUE(shake.IsActive());
}

TEST_F(TweenTest, SequenceBuildingMistakesAreRefused) {
    Transform& box = Box();
    TweenHandle started = Tween::LocalMoveX(box, 1, 1);
    Step(1);
    // The append is refused and the sequence stays empty, hence the zero duration.
    SequenceHandle seq = Tween::Sequence().Append(started);  // already playing alone
    EXPECT_FLOAT_EQ(seq.Duration(), 0);
    TweenHandle inner = Tween::LocalMoveY(box, 1, 1);
    SequenceHandle a = Tween::Sequence().Append(inner);
    SequenceHandle b = Tween::Sequence().Append(inner);  // already in a
    EXPECT_FLOAT_EQ(b.Duration(), 0);
    // Refused with an error, so the tween stays alive under the sequence that owns it.
    inner.Kill();  // a sequence's tween is not controlled alone
    EXPECT_TRUE(inner.IsActive());
    Step(1);
    a.AppendInterval(1);  // a has started
    // Still the length of the one tween; an accepted interval would have made it 2.
    EXPECT_FLOAT_EQ(a.Duration(), 1);
    // One error for each refused call: the started tween, the tween already owned, the lone Kill
    // and the late interval.
    EXPECT_EQ(errors.size(), 4u);
}

// ---- control ---------------------------------------------------------------------------

TEST_F(TweenTest, KillByIdOrTargetWithAndWithoutCompleting) {
    struct Case {
        const char* name;
        // Returns how many tweens were killed. The "handle" entry is not called; the loop
        // recognises it by name and uses the handle instead.
        std::function<int(Transform&)> kill;
        bool completes;
    } cases[] = {
        {"id", [](Transform&) { return Tween::Kill("lift"); }, false},
        {"id, completing", [](Transform&) { return Tween::Kill("lift", true); }, true},
        {"target", [](Transform& t) { return Tween::Kill(t); }, false},
        {"target, completing", [](Transform& t) { return Tween::Kill(t.gameObject(), true); }, true},
        {"handle", [](Transform&) { return 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier case may have left, so the kill counts below cover this case's
        // tweens.
        Tween::KillAll();
        Transform& box = Box();
        Transform& other = Box("other");
        int completions = 0, kills = 0;
        TweenHandle h = Tween::LocalMoveX(box, 1, 1).SetId("lift").OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
        // Runs on another target without an id, so neither way of selecting tweens may touch it.
        TweenHandle bystander = Tween::LocalMoveX(other, 1, 1);
        Step(30);
        const float mid = X(box);
        if (std::string(c.name) == "handle") h.Kill();
        else EXPECT_EQ(c.kill(box), 1);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(completions, c.completes ? 1 : 0);
        // The kill callback runs once in either mode, while the completion callback depends on the
        // flag.
        EXPECT_EQ(kills, 1);
        // A plain kill leaves the box where it was; a completing one moves it to the end value
        // first.
        EXPECT_FLOAT_EQ(X(box), c.completes ? 1 : mid);
        EXPECT_TRUE(bystander.IsPlaying());
        Step(30);
        EXPECT_FLOAT_EQ(X(box), c.completes ? 1 : mid);
    }
}

TEST_F(TweenTest, CompleteAllActsOnTheTweensAliveAtTheCallOnly) {
    Transform& spinner = Box("spinner");
    Transform& door = Box("door");
    Transform& seat = Box("seat");
    TweenHandle endless = Tween::LocalMoveX(spinner, 1, 1).SetLoops(-1, LoopType::Yoyo);
    // nested starts at -1, so the 0 expected later shows that the inner call really returned.
    int doorDone = 0, nested = -1;
    TweenHandle spawned;
    TweenHandle paused = Tween::LocalMoveY(seat, 2, 1).Pause();
    Tween::LocalMoveX(door, 1, 1).OnComplete([&] {
        ++doorDone;
        spawned = Tween::LocalMoveX(seat, 5, 1);
        nested = Tween::CompleteAll();  // never re-enters
    });
    Step(10);
    const float spinnerBefore = X(spinner);
    // Counts the door and the paused seat tween. The endless one has no end to go to, and the one
    // spawned by the door's callback did not exist when the call began.
    EXPECT_EQ(Tween::CompleteAll(), 2);
    EXPECT_EQ(doorDone, 1);
    EXPECT_EQ(nested, 0);
    EXPECT_FLOAT_EQ(X(door), 1);
    EXPECT_FLOAT_EQ(seat.localPosition().y, 2);  // paused ones are completed too
    EXPECT_FALSE(paused.IsActive());
    EXPECT_TRUE(spawned.IsPlaying());
    // The tween made during the call has not been advanced yet; it starts moving with the next
    // steps.
    EXPECT_FLOAT_EQ(X(seat), 0);
    EXPECT_TRUE(endless.IsPlaying());
    Step(5);
    EXPECT_NE(X(spinner), spinnerBefore);
    EXPECT_GT(X(seat), 0);
    EXPECT_EQ(doorDone, 1);
}

TEST_F(TweenTest, PauseAllLeavesEndlessLoopsPlaying) {
    Transform& a = Box("a");
    Transform& b = Box("b");
    TweenHandle endless = Tween::LocalMoveX(a, 1, 1).SetLoops(-1);
    TweenHandle finite = Tween::LocalMoveX(b, 1, 1);
    Step(10);
    // Counts the finite tween alone, because endless loops are passed over.
    EXPECT_EQ(Tween::PauseAll(), 1);
    const float ax = X(a), bx = X(b);
    Step(10);
    EXPECT_NE(X(a), ax);
    EXPECT_EQ(X(b), bx);
    EXPECT_FALSE(finite.IsPlaying());
    // A paused tween does not count as tweening its target, though it still exists.
    EXPECT_FALSE(Tween::IsTweening(b));
    // Resumes the one tween that was paused; the endless one was already playing and is not
    // counted.
    EXPECT_EQ(Tween::PlayAll(), 1);
    Step(1);
    EXPECT_GT(X(b), bx);
    EXPECT_TRUE(endless.IsPlaying());
}

TEST_F(TweenTest, AutoKillOffKeepsTheTweenForRestarts) {
    Transform& box = Box();
    int completions = 0;
    // With auto-kill off, completion leaves the tween in place, so the same handle can restart it.
    TweenHandle h = Tween::LocalMoveX(box, 1, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).Pause().OnComplete([&] {
        ++completions;
    });
    Step(10);
    EXPECT_EQ(X(box), 0);  // made paused
    h.Play();
    Step(30);
    EXPECT_TRUE(h.IsComplete());
    EXPECT_TRUE(h.IsActive());
    // Complete and active but no longer playing: the state in which a kept tween waits for a
    // restart.
    EXPECT_FALSE(h.IsPlaying());
    h.Restart();
    EXPECT_EQ(X(box), 0);  // back at the start at once
    Step(15);
    EXPECT_NEAR(X(box), 0.5f, 1e-5);
    Step(15);
    // One completion for each of the two runs.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(X(box), 1);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    Transform& box = Box();
    GameObject* g = box.gameObject();
    auto* gauge = g->AddComponent<Gauge>();
    Transform& bystander = Box("bystander");
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    TweenHandle move = Tween::LocalMoveX(box, 1, 1).OnUpdate(count).OnComplete(count).OnKill(count);
    TweenHandle number = Tween::Float(gauge, &gauge->value, 1, 1).OnComplete(count).OnKill(count);
    // Due at 0.5 s, well after the object is destroyed at about 0.18 s, so it must not fire.
    TweenHandle call = Tween::DelayedCall(g, 0.5f, count);
    // A sequence bound to nothing dies when one of its tweens' targets does.
    SequenceHandle seq = Tween::Sequence()
                             .Append(Tween::LocalMoveX(bystander, 1, 0.5f))
                             .Append(Tween::LocalMoveY(box, 1, 0.5f))
                             .AppendCallback(count)
                             .OnKill(count);
    Step(10);
    world.Destroy(g);
    Step(1);  // destroyed at the end of this frame
    // Drops the counts from the frames in which the target was alive; whatever is counted from
    // here on comes from a dead target.
    callbacks = 0;
    // Before the next step notices: nothing is written into the dead gauge,
    // no callback runs.
    number.Restart();
    // On a living target this would run the completion and kill callbacks; here it must run
    // neither.
    move.Kill(true);
    EXPECT_EQ(Tween::CompleteAll(), 0);  // the dead ones are not counted
    Step(100);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(number.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayKillOrRestartTheirOwnTween) {
    Transform& box = Box();
    int updates = 0, kills = 0, completions = 0;
    // Declared before the tween is made so the callback can capture it by reference and see the
    // handle assigned afterwards.
    TweenHandle h;
    h = Tween::LocalMoveX(box, 1, 1).OnUpdate([&] {
        if (++updates == 3) h.Kill();
    }).OnKill([&] { ++kills; }).OnComplete([&] { ++completions; });
    int restarts = 0;
    TweenHandle r;
    r = Tween::LocalMoveY(box, 1, 0.1f).OnComplete([&] {
        // Restarts after the first and second completions. The third lets the tween end, so it is
        // auto-killed and its handle goes inactive.
        if (++restarts < 3) r.Restart();
    });
    Step(60);
    // Killing the tween from its own update stops it at once: no fourth update and no completion.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(restarts, 3);
    EXPECT_FALSE(r.IsActive());
}

TEST_F(TweenTest, HandlesAreSafe) {
    TweenHandle none;
    none.Kill();
    // An empty handle accepts calls and still returns something to chain on, so callers need no
    // check first.
    none.SetEase(Ease::OutBounce).SetLoops(3).Restart();
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Elapsed(), 0);

    Transform& box = Box();
    TweenHandle here = Tween::LocalMoveX(box, 1, 1);
    {
        World other;  // a second world, current while it lives
        InstallTweens(other);
        GameObject* g = other.CreateObject("thing");
        TweenHandle there = Tween::LocalMoveX(g->transform(), 1, 1);
        // Handles are looked up in the current world, so one from the first world is inactive
        // here, and killing it must not hit this world's tween.
        EXPECT_FALSE(here.IsActive());  // not a tween of this world, whatever its slot
        here.Kill();
        EXPECT_TRUE(there.IsActive());
    }
    // Makes the first world current again after the inner one is gone, so the old handle can find
    // its tween.
    World::SetCurrent(&world);
    EXPECT_TRUE(here.IsActive());
    Step(60);
    EXPECT_FALSE(here.IsActive());
    here.Restart();
    // The tween has ended, so neither the restart nor the id may take effect; killing by that id
    // then finds nothing.
    here.SetId("late");
    EXPECT_EQ(Tween::Kill("late"), 0);
}

TEST_F(TweenTest, BadInputGetsAnErrorOrTheDefault) {
    Transform& box = Box();
    auto* gauge = box.gameObject()->AddComponent<Gauge>();
    // Each of these three lacks something the tween needs, a field, an owner or a getter. The
    // result is an inactive handle and one error apiece.
    EXPECT_FALSE(Tween::Float(gauge, nullptr, 1, 1).IsActive());
    EXPECT_FALSE(Tween::Float(nullptr, &gauge->value, 1, 1).IsActive());
    EXPECT_FALSE(Tween::To(gauge, TweenGetter<float>{}, [](float) {}, 1, 1).IsActive());
    EXPECT_EQ(errors.size(), 3u);
    // A NaN duration counts as 0, and neither zero loops nor a negative delay holds the tween
    // back, so it reaches its end on the next frame.
    TweenHandle nan = Tween::LocalMoveX(box, 1, std::nanf("")).SetLoops(0).SetDelay(-3);
    EXPECT_EQ(nan.Duration(), 0);
    Step(1);
    EXPECT_EQ(X(box), 1);

    // Constructing a world makes it current, so the static calls below meet a world without the
    // service and report one error each.
    World bare;  // no tween service
    errors.clear();
    EXPECT_FALSE(Tween::Sequence().IsActive());
    EXPECT_EQ(Tween::KillAll(), 0);
    EXPECT_EQ(errors.size(), 2u);
}

// ---- eases -------------------------------------------------------------------------------

TEST(Ease, EveryCurveRunsFromZeroToOne) {
    // Casts each index to an Ease, so the enumerators must run from 0 to kEaseCount - 1 without
    // gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        // The ends are compared exactly: a finished tween has to land on its end value without
        // rounding error.
        EXPECT_EQ(EvaluateEase(e, 0), 0);
        EXPECT_EQ(EvaluateEase(e, 1), 1);
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0);
        // NaN maps to the start of the curve and so cannot spread into the animated value.
        EXPECT_EQ(EvaluateEase(e, std::nanf("")), 0);
        // Checks only that the values between are finite, since back and elastic curves leave the
        // range 0 to 1.
        for (float t = 0.05f; t < 1; t += 0.05f) EXPECT_TRUE(std::isfinite(EvaluateEase(e, t)));
        Ease parsed = Ease::Linear;
        // Name and parser must agree in both directions for each curve.
        EXPECT_TRUE(ParseEase(EaseName(e), &parsed));
        EXPECT_EQ(parsed, e);
    }
    Ease untouched = Ease::OutBack;
    EXPECT_FALSE(ParseEase("Wobbly", &untouched));
    // A failed parse leaves the caller's value alone, so it can hold a default beforehand.
    EXPECT_EQ(untouched, Ease::OutBack);
}

// An In curve and its Out curve mirror each other, In(t) = 1 - Out(1 - t). At 0.5 the bounce pair
// gives 0.234375 and 0.765625, which add up to 1, and the back pair does the same. InOutQuad at
// 0.25 is 2 * 0.0625 = 0.125.
TEST(Ease, KnownValues) {
    struct Case {
        Ease e;
        float t, value;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutExpo, 0.5f, 0.5f},      {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},  {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.e)));
        EXPECT_NEAR(EvaluateEase(c.e, c.t), c.value, 1e-5);
    }
    // Elastic curves overshoot the end; a larger amplitude overshoots more.
    float peak = 0, bigPeak = 0;
    for (float t = 0; t < 1; t += 0.01f) {
        peak = std::max(peak, EvaluateEase(Ease::OutElastic, t));
        // For elastic curves the third argument is the amplitude; without it the curve uses its
        // default.
        bigPeak = std::max(bigPeak, EvaluateEase(Ease::OutElastic, t, 2.0f));
    }
    EXPECT_GT(peak, 1.2f);
    EXPECT_GT(bigPeak, peak);
    // For back curves the same argument is the overshoot. With 0 the curve is 1 - 0.5 * 0.5 * 0.5
    // = 0.875.
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 0), 0.875f, 1e-6);  // no overshoot: a cubic
}

}  // namespace

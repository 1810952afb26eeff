// Deferred calls and stepped routines: timing on the frame grid, time
// scale, real time, and ownership.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "support/world_fixture.h"

namespace {

// Records what the scheduler does to it: pings holds the frame of each Ping call and steps counts
// passes of Count. The tests judge timing from these alone.
class Timed : public eng::Component {
public:
    std::vector<uint64_t> pings;  // frame numbers
    int steps = 0;
    bool flag = false;
    void Ping() { pings.push_back(eng::time().frameCount); }
    // Gives Ping and Count the names under which Invoke("Ping") and StartCoroutine("Count") find
    // them. Realtime, UntilFlag and Frames have no name here, so tests start them by passing the
    // routine object.
    static void Declare(eng::ComponentType<Timed>& t) { t.Op("Ping", &Timed::Ping).Routine("Count", &Timed::Count); }

    // Counts before it waits, so steps is 1 as soon as the routine starts and grows by one for
    // each further second of game time.
    eng::Routine Count() {
        for (;;) {
            ++steps;
            co_await eng::WaitForSeconds{1.0f};
        }
    }
    eng::Routine Realtime(float s) {
        co_await eng::WaitForSecondsRealtime{s};
        Ping();
    }
    eng::Routine UntilFlag() {
        co_await eng::WaitUntil{[this] { return flag; }};
        Ping();
    }
    eng::Routine Frames() {
        Ping();
        co_await eng::WaitNextFrame{};
        Ping();
        co_await eng::WaitFixedStep{};
        Ping();
    }
};

// Registration happens while this variable is initialised, before the tests run.
const bool registered = [] {
    eng::Registry::instance().Register<Timed>("TestTimed");
    return true;
}();

class Scheduling : public test::WorldTest {
protected:
    Timed* t = world.CreateObject("T")->AddComponent<Timed>();
};

TEST_F(Scheduling, InvokeFiresOnTheFrameItsTimeIsReached) {
    Step();  // frame 1: the call is made on this frame
    t->Invoke("Ping", 0.8f);
    Step(48);
    ASSERT_EQ(t->pings.size(), 1u);
    EXPECT_EQ(t->pings[0], 49u);  // 48 frames of 1/60 s after the frame it was made
}

TEST_F(Scheduling, TimeScaleStretchesScaledWaitsButNotRealtimeOnes) {
    world.time().timeScale = 0.2f;
    t->Invoke("Ping", 1.0f);
    t->StartCoroutine(t->Realtime(1.0f));
    StepSeconds(1.0f);
    ASSERT_EQ(t->pings.size(), 1u);  // the realtime routine
    // 4.9 s of real time at scale 0.2 is 0.98 s of game time, just short of the 1 s the call waits
    // for.
    StepSeconds(3.9f);
    EXPECT_EQ(t->pings.size(), 1u);
    StepSeconds(0.1f);
    EXPECT_EQ(t->pings.size(), 2u);  // 5 s of real time = 1 s of game time
}

TEST_F(Scheduling, RepeatingCancelAndIsInvoking) {
    t->InvokeRepeating("Ping", 0.5f, 0.25f);
    EXPECT_TRUE(t->IsInvoking("Ping"));
    StepSeconds(1.0f);
    EXPECT_EQ(t->pings.size(), 3u);  // 0.5, 0.75, 1.0
    t->CancelInvoke("Ping");
    EXPECT_FALSE(t->IsInvoking());
    StepSeconds(1.0f);
    EXPECT_EQ(t->pings.size(), 3u);
}

TEST_F(Scheduling, UnknownOperationIsRefusedWithAnError) {
    t->Invoke("NoSuchOp", 0.1f);
    EXPECT_FALSE(t->IsInvoking());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NoSuchOp"), std::string::npos);
}

TEST_F(Scheduling, DeactivationStopsRoutinesButNotDeferredCalls) {
    t->StartCoroutine("Count");
    t->Invoke("Ping", 2.0f);
    EXPECT_EQ(t->steps, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(t->steps, 2);
    t->gameObject()->SetActive(false);
    StepSeconds(2.0f);
    EXPECT_EQ(t->steps, 2);
    // The call was due at 2 s and the object went inactive at 1 s, so this ping came from an
    // inactive object.
    EXPECT_EQ(t->pings.size(), 1u);
}

TEST_F(Scheduling, RoutinesAndCallsDieWithTheirComponent) {
    t->StartCoroutine("Count");
    t->Invoke("Ping", 0.5f);
    world.Destroy(t->gameObject());
    Step();
    StepSeconds(2.0f);  // nothing may touch the freed component
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Scheduling, StopCoroutineAndConditionWaits) {
    eng::RoutineId id = t->StartCoroutine(t->UntilFlag());
    Step(5);
    EXPECT_TRUE(t->pings.empty());
    t->flag = true;
    Step();
    EXPECT_EQ(t->pings.size(), 1u);
    EXPECT_FALSE(world.scheduler().IsRunning(id));

    eng::RoutineId counting = t->StartCoroutine("Count");
    t->StopCoroutine(counting);
    StepSeconds(2.0f);
    // The single step is the one Count took on starting; stopping it before its first wait ended
    // leaves no second.
    EXPECT_EQ(t->steps, 1);
}

TEST_F(Scheduling, NextFrameAndFixedStepWaits) {
    Step();
    t->StartCoroutine(t->Frames());
    ASSERT_EQ(t->pings.size(), 1u);
    Step();
    ASSERT_EQ(t->pings.size(), 2u);
    EXPECT_EQ(t->pings[1], t->pings[0] + 1);
    // Two longer frames, 0.04 s in all, give the routine a fixed step to resume on.
    Step(2, 0.02f);
    EXPECT_EQ(t->pings.size(), 3u);
}

TEST_F(Scheduling, PauseStopsGameTime) {
    t->Invoke("Ping", 0.5f);
    world.SetPaused(eng::PauseReason::FullScreenAd, true);
    StepSeconds(2.0f);
    EXPECT_TRUE(t->pings.empty());
    world.SetPaused(eng::PauseReason::FullScreenAd, false);
    // The 2 s spent paused count for nothing: the call still comes only after its 0.5 s of
    // unpaused time.
    StepSeconds(0.5f);
    EXPECT_EQ(t->pings.size(), 1u);
}

}  // namespace

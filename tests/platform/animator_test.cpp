// Animators: keyframed clips reaching their keys, triggers and bools switching
// states, events firing once per pass, the enabled switch, and the refusal of
// controller data that would misbehave.
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/math.h"
#include "platform/media.h"
#include "platform/registry.h"
#include "support/world_fixture.h"

namespace {

// Counts the animation events that reach it.
class EventSink : public eng::Component {
public:
    int hits = 0;
    std::vector<float> stateTimes;
    void Hit() {
        ++hits;
        if (auto* a = GetComponent<eng::Animator>()) stateTimes.push_back(a->stateTime());
    }
    static void Declare(eng::ComponentType<EventSink>& t) { t.Op("Hit", &EventSink::Hit); }
};

class AnimatorTest : public test::WorldTest {
protected:
    AnimatorTest() {
        static const bool once = [] {
            eng::RegisterMediaComponents();
            eng::Registry::instance().Register<EventSink>("TestEventSink");
            return true;
        }();
        (void)once;
        eng::InstallMedia(world);
    }
    // One object "Rig" with a child "Arm" and an animator built from `fields`.
    eng::Animator* Rig(const std::string& fields) {
        auto roots = Load(R"({"objects": [{"name": "Rig", "components": [{"type": "TestEventSink"},
            {"type": "Animator", )" + fields + R"(}], "children": [{"name": "Arm"}]}]})");
        if (roots.empty()) return nullptr;
        rig = roots[0];
        return rig->GetComponent<eng::Animator>();
    }
    eng::Transform& arm() { return *rig->transform().Find("Arm"); }
    EventSink& sink() { return *rig->GetComponent<EventSink>(); }

    eng::GameObject* rig = nullptr;
};

void ExpectNear(eng::Vector3 a, eng::Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(AnimatorTest, ClipInterpolatesItsKeysAndEndsOnTheLastOne) {
    auto* a = Rig(R"("states": [{"name": "Raise", "duration": 1, "tracks": [{"path": "Arm",
        "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}],
        "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}],
        "scale": [{"time": 0.25, "value": [1, 1, 1]}, {"time": 1, "value": [4, 1, 1]}]}]}])");
    ASSERT_NE(a, nullptr);
    Step();  // enters the default state at its start
    EXPECT_EQ(a->currentStateName(), "Raise");
    ExpectNear(arm().localPosition(), {0, 0, 0});

    Step(30);  // half way
    ExpectNear(arm().localPosition(), {0, 1, 0});
    EXPECT_LT(eng::math::Angle(arm().localRotation(), eng::math::Euler(0, 90, 0)), 0.01f);  // last rotation key held
    ExpectNear(arm().localScale(), {2, 1, 1});  // a third of the way from its first key

    Step(29);
    EXPECT_LT(arm().localPosition().y, 2.0f);
    Step();  // the 60th frame after the first reaches the end
    ExpectNear(arm().localPosition(), {0, 2, 0}, 1e-6f);
    ExpectNear(arm().localScale(), {4, 1, 1}, 1e-6f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f);

    Step(30);  // a state that does not loop holds its last pose
    ExpectNear(arm().localPosition(), {0, 2, 0}, 1e-6f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f);
}

constexpr const char* kHandStates = R"("defaultState": "Idle", "states": [
      {"name": "Idle", "duration": 1, "loop": true},
      {"name": "Release", "duration": 0.5},
      {"name": "Walk", "duration": 1, "loop": true}],
    "transitions": [
      {"from": "Idle", "to": "Release", "trigger": "release"},
      {"from": "Release", "to": "Idle", "atEnd": true},
      {"from": "*", "to": "Walk", "bool": "Walk"},
      {"from": "Walk", "to": "Idle", "bool": "Walk", "boolValue": false}])";

TEST_F(AnimatorTest, TriggersSwitchStatesAndAreUsedUp) {
    auto* a = Rig(kHandStates);
    ASSERT_NE(a, nullptr);
    Step();
    EXPECT_EQ(a->currentStateName(), "Idle");

    a->SetTrigger("release");
    Step();
    EXPECT_EQ(a->currentStateName(), "Release");
    EXPECT_FALSE(a->GetTrigger("release"));  // used up by the transition

    a->SetTrigger("release");  // no transition from Release uses it: it waits
    Step(29);
    EXPECT_EQ(a->currentStateName(), "Release");
    Step();  // Release played to its end
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_TRUE(a->GetTrigger("release"));
    Step();  // ... and fires as soon as a state uses it
    EXPECT_EQ(a->currentStateName(), "Release");

    Step(30);
    a->SetTrigger("release");
    a->ResetTrigger("release");
    Step(5);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, BoolsHoldAStateWithoutRestartingIt) {
    auto* a = Rig(kHandStates);
    ASSERT_NE(a, nullptr);
    a->SetBool("Walk", true);
    Step();  // enters Idle, then takes the transition
    EXPECT_EQ(a->currentStateName(), "Walk");
    Step(30);
    EXPECT_EQ(a->currentStateName(), "Walk");
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4f);  // still true, but not restarted every frame
    a->SetBool("Walk", false);
    Step();
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FALSE(a->GetBool("Walk"));
    EXPECT_FALSE(a->GetBool("NeverSet"));
}

TEST_F(AnimatorTest, EventsFireOncePerPassAndNotWhileDisabled) {
    auto* a = Rig(R"("states": [
        {"name": "Spin", "duration": 1, "loop": true, "events": [{"time": 0.5, "call": {"ref": "Rig", "op": "Hit"}}]},
        {"name": "Once", "duration": 1, "events": [{"time": 0, "call": {"ref": "Rig", "op": "Hit"}},
                                                  {"time": 1, "call": {"ref": "Rig", "op": "Hit"}}]}])");
    ASSERT_NE(a, nullptr);
    Step();
    Step(29);
    EXPECT_EQ(sink().hits, 0);
    Step();  // 0.5 s in
    EXPECT_EQ(sink().hits, 1);
    StepSeconds(2.0f);  // passes at 1.5 and 2.5
    EXPECT_EQ(sink().hits, 3);

    a->SetEnabled(false);
    const float frozen = a->stateTime();
    StepSeconds(3.0f);
    EXPECT_EQ(sink().hits, 3);
    EXPECT_FLOAT_EQ(a->stateTime(), frozen);
    a->SetEnabled(true);

    sink().hits = 0;
    a->Play("Once");
    Step();  // entered: the event at 0 fires
    EXPECT_EQ(sink().hits, 1);
    StepSeconds(3.0f);  // the end fires once; holding the last pose fires nothing more
    EXPECT_EQ(sink().hits, 2);
}

TEST_F(AnimatorTest, FollowsScaledTimeUnlessToldOtherwise) {
    auto* a = Rig(R"("states": [{"name": "S", "duration": 10}])");
    ASSERT_NE(a, nullptr);
    Step();
    world.time().timeScale = 0.5f;
    StepSeconds(1.0f);
    EXPECT_NEAR(a->stateTime(), 0.5f, 1e-4f);
    a->SetUnscaledTime(true);
    StepSeconds(1.0f);
    EXPECT_NEAR(a->stateTime(), 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndRefusesUnknownOnes) {
    auto* a = Rig(kHandStates);
    ASSERT_NE(a, nullptr);
    Step(10);
    a->Play("Walk");
    EXPECT_EQ(a->currentStateName(), "Walk");
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f);
    a->Play("Fly");
    EXPECT_EQ(a->currentStateName(), "Walk");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Fly"), std::string::npos);
}

TEST_F(AnimatorTest, BadControllerDataIsRefusedWithTheField) {
    struct Case {
        const char* fields;
        const char* expected;
    } cases[] = {
        {R"("states": [{"name": "A"}, {"name": "A"}])", "states[1].name: the name \"A\" is already used"},
        {R"("states": [{"name": "A", "duration": 0}])", "states[0].duration: must be above 0"},
        {R"("defaultState": "B", "states": [{"name": "A"}])", "defaultState: no state named \"B\""},
        {R"("states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "trigger": "t"}])",
         "transitions[0].to: no state named \"C\""},
        {R"("states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}])", "transitions[0]: needs a condition"},
        {R"("states": [{"name": "A", "tracks": [{"position": [{"time": 0.5}, {"time": 0.2}]}]}])",
         "states[0].tracks[0].position[1].time: keys must be in time order"},
        {R"("states": [{"name": "A", "events": [{"time": 2}]}])", "states[0].events[0].time: must lie within"},
        {R"("states": [{"name": "A", "lenght": 2}])", "lenght: unknown field"},
    };
    for (const Case& c : cases) {
        std::string err = LoadError(R"({"objects": [{"name": "R", "components": [{"type": "Animator", )" +
                                    std::string(c.fields) + "}]}]}");
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.fields << "\n got: " << err;
        EXPECT_NE(err.find("R Animator"), std::string::npos) << err;  // names the object and component
    }
}

}  // namespace

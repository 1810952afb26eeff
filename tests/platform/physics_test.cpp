// Trigger volumes: when contacts start and end, who hears about them, and in
// what order.
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "support/world_fixture.h"

namespace {

using eng::BoxCollider;
using eng::Collider;
using eng::GameObject;
using eng::Vector3;

// Writes every call it receives into a shared log; an optional hook lets a
// test act inside the handler.
class Recorder : public eng::Component {
public:
    // Has to be set as soon as the component is added, since both handlers use it unchecked.
    std::vector<std::string>* log = nullptr;
    std::function<void(Collider*)> onEnter;
    void OnTriggerEnter(Collider* other) override {
        log->push_back(gameObject()->name() + " enter " + other->gameObject()->name());
        // Runs after the entry is written, so the log keeps the call even when the hook destroys
        // or disables something.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider* other) override {
        log->push_back(gameObject()->name() + " exit " + other->gameObject()->name());
    }
};

using Log = std::vector<std::string>;

class PhysicsTest : public test::WorldTest {
protected:
    // Both calls come before any object exists. The registered names are what SceneFileVolumes
    // uses in its JSON.
    PhysicsTest() {
        eng::RegisterPhysicsComponents();
        eng::InstallPhysics(world);
    }

    // Gives every object a Recorder, so both sides of a contact show up in the log. The position
    // is local, that is, relative to the parent when there is one.
    GameObject* Object(const std::string& name, Vector3 pos, eng::Transform* parent = nullptr) {
        GameObject* g = world.CreateObject(name, parent);
        g->transform().SetLocalPosition(pos);
        auto* r = g->AddComponent<Recorder>();
        r->log = &log;
        return g;
    }
    // Leaves isTrigger at its default. That default has to be true for the contacts expected
    // below, because two volumes that are not triggers do not meet.
    BoxCollider* Box(GameObject* g, Vector3 size) {
        auto* b = g->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    eng::SphereCollider* Sphere(GameObject* g, float radius) {
        auto* s = g->AddComponent<eng::SphereCollider>();
        s->radius = radius;
        return s;
    }
    // The Rigidbody is what makes contacts possible: a volume without one is static, and two
    // statics do not meet.
    GameObject* Body(const std::string& name, Vector3 pos) {
        GameObject* g = Object(name, pos);
        g->AddComponent<eng::Rigidbody>();
        return g;
    }
    // One frame holding exactly one fixed step.
    void FixedStep() { Step(1, 0.02f); }
    // Ends a table case: its objects go at the end of one more frame.
    void Remove(std::initializer_list<GameObject*> objects) {
        // Null entries are allowed, since a case may have destroyed an object already. The log is
        // cleared after the step, so calls made during removal cannot leak into the next case.
        for (GameObject* g : objects)
            if (g) world.Destroy(g);
        FixedStep();
        log.clear();
    }
    // Empties the log as it hands it over, so each expectation sees only the calls since the one
    // before.
    Log Take() { return std::exchange(log, {}); }

    Log log;
};

TEST_F(PhysicsTest, EnterOnceWhileInsideBothSidesHearItAndExitOnLeaving) {
    GameObject* player = Body("Player", {0, 0, 0});
    Collider* pc = Box(player, {1, 1, 1});
    GameObject* gate = Object("Gate", {0, 0, 0.5f});
    Collider* gc = Box(gate, {4, 2, 0.5f});

    // The player spans z -0.5 to 0.5 and the gate 0.25 to 0.75, so they overlap from the start.
    FixedStep();
    EXPECT_EQ(Take(), (Log{"Player enter Gate", "Gate enter Player"}));
    EXPECT_TRUE(eng::Physics::IsTouching(pc, gc));

    // Ten moves of 0.01 bring the player's front to 0.6, still inside the gate, and a lasting
    // contact must stay silent.
    for (int i = 0; i < 10; ++i) {
        player->transform().Translate({0, 0, 0.01f});  // still inside
        FixedStep();
    }
    EXPECT_EQ(Take(), Log{});

    // The jump starts inside the gate, so it yields one exit and no second enter. The extra step
    // below shows that the exit is not repeated.
    player->transform().SetPosition({0, 0, 5});
    FixedStep();
    EXPECT_EQ(Take(), (Log{"Player exit Gate", "Gate exit Player"}));
    EXPECT_FALSE(eng::Physics::IsTouching(pc, gc));
    FixedStep();
    EXPECT_EQ(Take(), Log{});
}

// The body jumps a long way in one frame of 0.3 s; the sweep still finds the
// thin gate in between, and only gates that really lie on the way.
TEST_F(PhysicsTest, ThinGateOnTheWayIsNeverSteppedOver) {
    struct Case {
        const char* what;
        bool sphereBody;
        Vector3 gatePos;
        float gateYaw;  // degrees
        Vector3 gateParentScale;
        Vector3 travel;
        bool hits;
    };
    // In the diagonal rows the gate's wide side runs along the way. Offsets of 0.212 on x and
    // -0.212 on z from the midpoint put it 0.3 aside, with its near face at 0.25. The unturned box
    // reaches 0.25 * 1.414 = 0.354 across the diagonal, so it touches. With 0.707 the gate is 1
    // aside and its face at 0.95, out of reach for box and sphere.
    const Case cases[] = {
        {"box through a gate", false, {0, 0, 5}, 0, {1, 1, 1}, {0, 0, 10}, true},
        {"sphere through a gate", true, {0, 0, 5}, 0, {1, 1, 1}, {0, 0, 10}, true},
        {"at 3 km per frame", false, {0, 0, 1500}, 0, {1, 1, 1}, {0, 0, 3000}, true},
        {"through a turned gate", false, {0, 0, 5}, 45, {1, 1, 1}, {0, 0, 10}, true},
        {"through a gate on a scaled parent", false, {0, 0, 5}, 0, {1, 1, 0.5f}, {0, 0, 10}, true},
        {"sideways across the road", true, {10, 0, 0}, 90, {1, 1, 1}, {20, 0, 0}, true},
        {"beside a gate", false, {3, 0, 5}, 0, {1, 1, 1}, {0, 0, 10}, false},
        // A diagonal run alongside a gate turned the same way: the bounds of
        // the gate lie inside those of the run, the gate itself 1 m aside.
        {"along a diagonal, on the gate", false, {5.212f, 0, 4.788f}, -45, {1, 1, 1}, {10, 0, 10}, true},
        {"along a diagonal, beside the gate", false, {5.707f, 0, 4.293f}, -45, {1, 1, 1}, {10, 0, 10}, false},
        {"sphere along a diagonal, beside the gate", true, {5.707f, 0, 4.293f}, -45, {1, 1, 1}, {10, 0, 10}, false},
        {"stopping short of a gate", false, {0, 0, 5}, 0, {1, 1, 1}, {0, 0, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* player = Body("Player", {0, 0, 0});
        if (c.sphereBody) Sphere(player, 0.25f);
        else Box(player, {0.5f, 0.5f, 0.5f});
        GameObject* parent = world.CreateObject("Level");
        parent->transform().SetLocalScale(c.gateParentScale);
        GameObject* gate = Object("Gate", {}, &parent->transform());
        // Set in world space after the parent's scale, so the gate stands at gatePos whatever that
        // scale is. A local z of 5 under a scale of 0.5 would put it at 2.5.
        gate->transform().SetPosition(c.gatePos);
        gate->transform().SetLocalEulerAngles({0, c.gateYaw, 0});
        Box(gate, {2, 2, 0.1f});
        // Lets the body settle at the origin first, so the next sweep has a known start and no
        // contact is open.
        FixedStep();
        ASSERT_EQ(Take(), Log{});

        player->transform().SetPosition(c.travel);
        world.Step(0.3f);
        // By the end of the frame the body is already beyond the gate, so a hit shows as enter and
        // exit together.
        if (c.hits)
            EXPECT_EQ(Take(), (Log{"Player enter Gate", "Gate enter Player", "Player exit Gate", "Gate exit Player"}));
        else
            EXPECT_EQ(Take(), Log{});
        // The gate is a child of Level and goes with it.
        Remove({player, parent});
    }
}

// Passing one side of a money gate switches the other side off before its
// own call comes, so brushing both sides applies one amount.
TEST_F(PhysicsTest, VolumeSwitchedOffByAnEarlierHandlerNeverFires) {
    struct Case {
        const char* what;
        std::function<void(GameObject* other)> switchOff;
    };
    const Case cases[] = {
        {"disabled", [](GameObject* o) { o->GetComponent<Collider>()->SetEnabled(false); }},
        {"deactivated", [](GameObject* o) { o->SetActive(false); }},
        {"destroyed", [this](GameObject* o) { world.Destroy(o); }},
        {"destroyed at once", [this](GameObject* o) { world.DestroyImmediate(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* player = Body("Player", {0, 0, 0});
        Box(player, {1, 1, 1});
        // Left spans x -1 to 0 and Right 0 to 1, so the player in the middle overlaps both in the
        // same step. Left is created first, so its calls come first and its hook can act on Right.
        GameObject* left = Object("Left", {-0.5f, 0, 0});
        Box(left, {1, 2, 0.1f});
        GameObject* right = Object("Right", {0.5f, 0, 0});
        Box(right, {1, 2, 0.1f});
        // Some cases destroy Right. The Ref turns empty when that happens, where a plain pointer
        // would dangle in the hook and in Remove.
        eng::Ref<GameObject> rightRef(right);
        left->GetComponent<Recorder>()->onEnter = [&](Collider*) {
            if (rightRef) c.switchOff(rightRef.get());
        };
        FixedStep();
        // Right is missing on both sides: the player does not hear of it either.
        EXPECT_EQ(Take(), (Log{"Player enter Left", "Left enter Player"}));
        FixedStep();
        EXPECT_EQ(Take(), Log{});
        Remove({player, left, rightRef.get()});
    }
}

TEST_F(PhysicsTest, OffVolumesNeverFireAndSwitchingOnInsideFiresEnterAgain) {
    GameObject* player = Body("Player", {0, 0, 0});
    Box(player, {1, 1, 1});
    GameObject* disabled = Object("Disabled", {});
    Box(disabled, {2, 2, 2})->SetEnabled(false);
    GameObject* parent = world.CreateObject("Hidden");
    // The child's own flag stays on; it is off only through its parent, and that must be enough to
    // keep its volume silent.
    parent->SetActive(false);
    Box(Object("UnderInactive", {}, &parent->transform()), {2, 2, 2});
    GameObject* gate = Object("Gate", {});
    Collider* gc = Box(gate, {2, 2, 2});

    FixedStep();
    EXPECT_EQ(Take(), (Log{"Player enter Gate", "Gate enter Player"}));

    // Switching off while inside ends the contact without an exit call ...
    gc->SetEnabled(false);
    FixedStep();
    EXPECT_EQ(Take(), Log{});
    // ... and forgets it, so switching on again enters again.
    gc->SetEnabled(true);
    FixedStep();
    EXPECT_EQ(Take(), (Log{"Player enter Gate", "Gate enter Player"}));

    // The same through the object's active flag.
    gate->SetActive(false);
    // The log is not read here on purpose of order: the expectation below covers both steps, so an
    // exit call on deactivation would fail it too.
    FixedStep();
    gate->SetActive(true);
    FixedStep();
    EXPECT_EQ(Take(), (Log{"Player enter Gate", "Gate enter Player"}));
}

TEST_F(PhysicsTest, WhichVolumesMeet) {
    struct Case {
        const char* what;
        bool aBody, bBody, sameBody, aTrigger, bTrigger;
        bool meet;
    };
    const Case cases[] = {
        {"body and static", true, false, false, true, true, true},
        {"two bodies", true, true, false, true, true, true},
        {"only one a trigger", true, false, false, false, true, true},
        {"two statics", false, false, false, true, true, false},
        {"two volumes of one body", true, true, true, true, true, false},
        {"neither a trigger", true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* a = c.aBody ? Body("A", {}) : Object("A", {});
        // With sameBody, B is a plain child of A and belongs to A's body; bBody is not looked at
        // in that row.
        GameObject* b = c.sameBody ? Object("B", {}, &a->transform()) : (c.bBody ? Body("B", {}) : Object("B", {}));
        // Both cubes sit at the origin and overlap fully, so only the flags decide whether they
        // meet.
        Box(a, {1, 1, 1})->isTrigger = c.aTrigger;
        Box(b, {1, 1, 1})->isTrigger = c.bTrigger;
        FixedStep();
        EXPECT_EQ(!Take().empty(), c.meet);
        // As a child, B is destroyed along with A, so null stands in for it.
        Remove({a, c.sameBody ? nullptr : b});
    }
}

TEST_F(PhysicsTest, VolumeOnAChildOfTheBodyCallsTheBodyObjectToo) {
    GameObject* player = Body("Player", {0, 0, 0});
    GameObject* hitbox = Object("Hitbox", {0, 0, 0}, &player->transform());
    Sphere(hitbox, 0.5f);
    // The key spans z 0.35 to 0.85 and the sphere reaches 0.5, so they touch.
    Box(Object("Key", {0, 0, 0.6f}), {0.5f, 0.5f, 0.5f});
    FixedStep();
    // The volume's own object is called before the body's object. The key gets one call, naming
    // Hitbox and not Player.
    EXPECT_EQ(Take(), (Log{"Hitbox enter Key", "Player enter Key", "Key enter Hitbox"}));
}

// Calls come by body creation order, then by volume creation order, never by
// where the volumes lie.
TEST_F(PhysicsTest, CallsWithinOneStepComeInCreationOrder) {
    GameObject* enemy = Body("Enemy", {0, 0, 0});
    Box(enemy, {1, 1, 1});
    GameObject* player = Body("Player", {5, 0, 0});
    Box(player, {1, 1, 1});
    // Created first, lying last along the road.
    Box(Object("G1", {0, 0, 9}), {60, 1, 0.1f});
    Box(Object("G2", {0, 0, 6}), {60, 1, 0.1f});
    Box(Object("G3", {0, 0, 3}), {60, 1, 0.1f});
    FixedStep();
    ASSERT_EQ(Take(), Log{});

    // Both bodies cross G3 at z 3 first and G1 at z 9 last, the reverse of the creation order
    // expected below. The gates are 60 wide, so both x positions run through them.
    enemy->transform().SetPosition({0, 0, 12});
    player->transform().SetPosition({5, 0, 12});
    FixedStep();
    Log enters;
    // Keeps only the enter calls heard by the gates; rfind with position 0 tests whether the line
    // starts with G.
    for (const std::string& line : Take())
        if (line.find(" enter ") != std::string::npos && line.rfind("G", 0) == 0) enters.push_back(line);
    EXPECT_EQ(enters, (Log{"G1 enter Enemy", "G2 enter Enemy", "G3 enter Enemy", "G1 enter Player",
                           "G2 enter Player", "G3 enter Player"}));
}

TEST_F(PhysicsTest, PlacedObjectIsNotSweptFromWhereItWas) {
    GameObject* player = Body("Player", {0, 0, 0});
    Box(player, {1, 1, 1});
    Box(Object("Gate", {0, 0, 5}), {2, 2, 0.1f});
    FixedStep();
    player->transform().SetPosition({0, 0, 10});
    // Makes the new place the start of the next sweep. Otherwise the jump from 0 to 10 would count
    // as passing the gate at 5.
    eng::Physics::ResetSweep(player);
    FixedStep();
    EXPECT_EQ(Take(), Log{});
}

TEST_F(PhysicsTest, SceneFileVolumes) {
    // The sphere's centre is 1.2 ahead, so it reaches z 1.7 and touches the box that begins at
    // 1.5. If center were ignored it would end at 0.5 and miss.
    auto roots = Load(R"({"objects": [
        {"name": "Player", "components": [{"type": "Rigidbody"},
            {"type": "SphereCollider", "radius": 0.5, "center": [0, 0, 1.2]}]},
        {"name": "Finish", "tag": "Finish", "position": [0, 0, 2],
         "components": [{"type": "BoxCollider", "size": [4, 4, 1], "isTrigger": true}]}
    ]})");
    ASSERT_EQ(roots.size(), 2u);
    // Only Finish records, so the player's side of the contact leaves no line.
    auto* r = roots[1]->AddComponent<Recorder>();
    r->log = &log;
    FixedStep();
    EXPECT_EQ(Take(), Log{"Finish enter Player"});

    // A negative size has the right type but a bad value, while the text radius below has the
    // wrong type. Both messages must name the field.
    EXPECT_NE(LoadError(R"({"objects": [{"name": "G", "components": [{"type": "BoxCollider", "size": [1, -1, 1]}]}]})")
                  .find("size"),
              std::string::npos);
    EXPECT_NE(LoadError(R"({"objects": [{"name": "S", "components": [{"type": "SphereCollider", "radius": "big"}]}]})")
                  .find("radius"),
              std::string::npos);
}

TEST_F(PhysicsTest, BrokenTransformMeetsNothing) {
    GameObject* player = Body("Player", {0, 0, 0});
    Box(player, {1, 1, 1});
    GameObject* gate = Object("Gate", {0, 0, 0});
    Box(gate, {1, 1, 1});
    // Comparisons with NaN are false, so an overlap test that looks for a gap could find none and
    // report a contact.
    gate->transform().SetLocalScale({NAN, 1, 1});
    FixedStep();
    EXPECT_EQ(Take(), Log{});
    // With a sound scale again the pair enters as if new, so the broken state leaves nothing
    // behind.
    gate->transform().SetLocalScale({1, 1, 1});
    FixedStep();
    EXPECT_EQ(Take(), (Log{"Player enter Gate", "Gate enter Player"}));
}

}  // namespace

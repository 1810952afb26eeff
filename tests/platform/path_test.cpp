// Paths through control points and the follower that travels them.
#include "platform/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "support/world_fixture.h"

namespace {

using eng::GameObject;
using eng::PathCreator;
using eng::PathFollower;
using eng::Vector3;

// The target of the path triggers in the scenes below.
class TriggerProbe : public eng::Component {
public:
    // Static because a scene file reaches the probe by name and the test holds no pointer to it.
    // Hit dereferences this unchecked, so it has to be set before any trigger fires.
    static std::vector<int>* hits;
    // Puts Hit under a name, which is how a trigger in scene JSON can call it with an integer arg.
    static void Declare(eng::ComponentType<TriggerProbe>& t) { t.Op("Hit", &TriggerProbe::Hit); }
    void Hit(int id) { hits->push_back(id); }
};
std::vector<int>* TriggerProbe::hits = nullptr;

// The tolerance holds for each axis separately, not for the distance between the two points.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class PathTest : public test::WorldTest {
protected:
    // gtest builds a new fixture for each test, so this registers the same names again every time.
    PathTest() {
        eng::RegisterPhysicsComponents();
        eng::Registry::instance().Register<TriggerProbe>("PathTriggerProbe");
        TriggerProbe::hits = &hits;
    }
    // The static would outlive the vector it points to, so it is cleared before this fixture's
    // members go.
    ~PathTest() override { TriggerProbe::hits = nullptr; }

    // The object stays at the origin unturned, so local points equal world points until a test
    // moves it.
    PathCreator* Path(std::vector<Vector3> points, bool closed = false) {
        auto* p = world.CreateObject("Path")->AddComponent<PathCreator>();
        p->points = std::move(points);
        p->closed = closed;
        return p;
    }
    // Nothing moves yet: the rider advances on a Step, or when a test calls Move itself.
    PathFollower* Follower(PathCreator* path, float speed) {
        auto* f = world.CreateObject("Rider")->AddComponent<PathFollower>();
        f->pathCreator = path;
        f->speed = speed;
        return f;
    }
    // Eight points on a circle of radius 10 round the origin, closed.
    PathCreator* Circle() {
        std::vector<Vector3> pts;
        for (int i = 0; i < 8; ++i) {
            // i = 2 gives an angle of pi/2 and the point (0, 0, 10). The last point is i = 7; the
            // first is not repeated, because closed joins the ends.
            float a = static_cast<float>(i) * eng::math::kPi / 4;
            pts.push_back({10 * std::cos(a), 0, 10 * std::sin(a)});
        }
        return Path(pts, true);
    }

    // Filled through TriggerProbe::hits, and cleared by the trigger test between phases so that
    // each list shows one move.
    std::vector<int> hits;
};

TEST_F(PathTest, StraightPathPose) {
    // The points lie on one line along z, so distance along the path equals z and every expected
    // value can be read off directly.
    PathCreator* p = Path({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    EXPECT_NEAR(p->length(), 20, 1e-3f);
    ExpectNear(p->GetPointAtDistance(5), {0, 0, 5});
    ExpectNear(p->GetPointAtDistance(-3), {0, 0, 0});  // clamped on an open path
    ExpectNear(p->GetPointAtDistance(25), {0, 0, 20});
    ExpectNear(p->GetRotationAtDistance(12) * Vector3::forward(), {0, 0, 1});
    ExpectNear(p->GetRightAtDistance(12), {1, 0, 0});
    // The query lies 3 aside and 1 above the line; its nearest point is at z = 7.5, which is also
    // the distance.
    EXPECT_NEAR(p->GetClosestDistance({3, 1, 7.5f}), 7.5f, 1e-3f);

    // Points are local: the path goes where its object is turned.
    p->transform().SetPosition({100, 0, 0});
    // A yaw of 90 turns local +z into world +x, so local (0, 0, 10) lands on (110, 0, 0).
    p->transform().SetLocalEulerAngles({0, 90, 0});
    ExpectNear(p->GetControlPointWorld(1), {110, 0, 0});
    // Index 99 of three points is held to the last one, local (0, 0, 20).
    ExpectNear(p->GetControlPointWorld(99), {120, 0, 0});
    ExpectNear(p->GetPointAtDistance(5), {105, 0, 0});
    ExpectNear(p->GetDirectionAtDistance(5), {1, 0, 0});
    EXPECT_EQ(p->controlPointCount(), 3);
}

TEST_F(PathTest, CurvedPathPose) {
    PathCreator* p = Circle();
    // The circumference is about 62.8. Straight chords between the eight points would add up to
    // about 61.2 and fail, so the path has to curve between them.
    EXPECT_NEAR(p->length(), 2 * eng::math::kPi * 10, 0.5f);
    // Keeps 1 away from the seam at both ends, where the closest distance could come out near 0 or
    // near the full length for almost the same place.
    for (float d = 1; d < p->length() - 1; d += 3.7f) {
        SCOPED_TRACE(d);
        Vector3 pos = p->GetPointAtDistance(d);
        EXPECT_NEAR(pos.Magnitude(), 10, 0.15f);
        Vector3 dir = p->GetDirectionAtDistance(d);
        EXPECT_NEAR(Vector3::Dot(dir, pos.Normalized()), 0, 0.05f);  // along the circle
        eng::Quaternion q = p->GetRotationAtDistance(d);
        ExpectNear(q * Vector3::forward(), dir, 1e-3f);
        ExpectNear(q * Vector3::up(), {0, 1, 0}, 1e-3f);
        // A step along the right vector is square to the path, so the nearest point, and with it
        // the distance, must stay d.
        EXPECT_NEAR(p->GetClosestDistance(pos + p->GetRightAtDistance(d) * 0.5f), d, 0.02f);
    }
    // Wrapped around a closed path.
    ExpectNear(p->GetPointAtDistance(p->length() + 2), p->GetPointAtDistance(2));
}

// Control points spaced very unevenly: the follower still covers the same
// ground every frame, and its distance is speed times time.
TEST_F(PathTest, TravelIsUniformAndEqualsSpeedTimesTime) {
    // The gaps are 1, about 11.7, 1 and about 28.8, so advancing evenly from point to point would
    // change speed at each. The path is over 42 long and the run covers about 12, so its end plays
    // no part.
    PathCreator* p = Path({{0, 0, 0}, {0, 0, 1}, {4, 0, 12}, {4, 0, 13}, {-6, 0, 40}});
    PathFollower* f = Follower(p, 6);
    Step();  // Start, then the first move
    Vector3 last = f->transform().position();
    float travelled = f->distance;
    for (int i = 0; i < 120; ++i) {
        Step();
        Vector3 now = f->transform().position();
        // Speed 6 at 60 frames a second is 0.1 a frame. The tolerance leaves room for the straight
        // line between two positions being a little shorter than the curve.
        EXPECT_NEAR(Vector3::Distance(now, last), 6.0f / 60, 0.002f) << "frame " << i;
        last = now;
    }
    EXPECT_NEAR(f->distance - travelled, 6.0f * 2, 1e-3f);
    ExpectNear(f->transform().position(), p->GetPointAtDistance(f->distance), 1e-4f);
}

TEST_F(PathTest, LateralOffsetIsAlongThePathsRight) {
    PathCreator* straight = Path({{0, 0, 0}, {0, 0, 50}});
    // Speed 0 holds the distance at 10 while Step still places the object, so only the offset
    // changes between rounds.
    PathFollower* f = Follower(straight, 0);
    f->distance = 10;
    for (float offset : {-1.5f, 0.0f, 2.0f}) {
        f->lateralOffset = offset;
        Step();
        ExpectNear(f->transform().position(), {offset, 0, 10});
    }
    // On a circle the right vector turns along the way, so the expected place is worked out from
    // the path itself.
    PathFollower* g = Follower(Circle(), 0);
    g->distance = 7;
    g->lateralOffset = 1;
    Step();
    const PathCreator* c = g->pathCreator.get();
    ExpectNear(g->transform().position(), c->GetPointAtDistance(7) + c->GetRightAtDistance(7));
    EXPECT_NEAR(Vector3::Dot(c->GetRightAtDistance(7), c->GetDirectionAtDistance(7)), 0, 1e-3f);
}

TEST_F(PathTest, EndOfPathBehaviours) {
    struct Case {
        eng::EndOfPath end;
        float distance;  // after 25 on a path of 20
        int direction;
    };
    // 25 on a path of 20 is 5 too far: Stop drops the excess, Loop carries it on from the start to
    // 5, and Reverse spends it on the way back to 15 and flips the direction.
    const Case cases[] = {
        {eng::EndOfPath::Stop, 20, 1},
        {eng::EndOfPath::Loop, 5, 1},
        {eng::EndOfPath::Reverse, 15, -1},
    };
    PathCreator* p = Path({{0, 0, 0}, {0, 0, 20}});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        PathFollower* f = Follower(p, 0);
        f->endOfPath = c.end;
        // Speed is 0 and Move is called directly, so the whole overshoot happens in one call.
        f->Move(25);
        EXPECT_NEAR(f->distance, c.distance, 1e-4f);
        EXPECT_EQ(f->direction(), c.direction);
        ExpectNear(f->transform().position(), {0, 0, c.distance});
    }
}

// Triggers listed out of order, several passed in one frame, one at the very
// start and one at the very end.
TEST_F(PathTest, TriggersFireOnceInTheOrderPassed) {
    Load(R"({"objects": [
        {"name": "Probe", "components": [{"type": "PathTriggerProbe"}]},
        {"name": "Road", "components": [{"type": "PathCreator", "points": [[0, 0, 0], [0, 0, 10]]}]},
        {"name": "Rider", "components": [{"type": "PathFollower", "pathCreator": {"ref": "Road"}, "speed": 1,
            "triggers": [
                {"distance": 3, "action": {"ref": "Probe", "op": "Hit", "arg": 3}},
                {"distance": 1, "action": {"ref": "Probe", "op": "Hit", "arg": 1}},
                {"distance": 10, "action": {"ref": "Probe", "op": "Hit", "arg": 10}},
                {"distance": 2, "action": {"ref": "Probe", "op": "Hit", "arg": 2}},
                {"distance": 0, "action": {"ref": "Probe", "op": "Hit", "arg": 0}}]}]}
    ]})");
    auto* f = world.Find("Rider")->GetComponent<PathFollower>();
    ASSERT_NE(f, nullptr);
    // Speed 1 for 2.5 s ends at 2.5. The trigger at 0 fires too, although the move starts on it
    // rather than crossing it.
    world.Step(2.5f);
    EXPECT_EQ(hits, (std::vector<int>{0, 1, 2}));
    world.Step(0.5f);  // lands on 3 exactly
    // Leaves from 3 to 3.25. The list then holds a single 3, so landing on a trigger and moving
    // off it do not both fire it.
    world.Step(0.25f);
    EXPECT_EQ(hits, (std::vector<int>{0, 1, 2, 3}));
    f->speed = 0;
    world.Step(1);
    EXPECT_EQ(hits.size(), 4u);
    // Far more than the path has left: the rider is held at 10, whose trigger fires once and not
    // again in the second step.
    f->speed = 100;
    world.Step(1);
    world.Step(1);  // stopped at the end
    EXPECT_EQ(hits, (std::vector<int>{0, 1, 2, 3, 10}));

    // Each lap of a loop passes every trigger again; the way back of a
    // reverse passes them in reverse.
    hits.clear();
    f->endOfPath = eng::EndOfPath::Loop;
    f->SetDistance(9);
    f->Move(3.5f);  // 9 -> 10, wraps, 0 -> 2.5
    EXPECT_EQ(hits, (std::vector<int>{10, 0, 1, 2}));
    hits.clear();
    f->endOfPath = eng::EndOfPath::Reverse;
    // Placing the rider fires nothing: this goes from 2.5 past the trigger at 3, yet the list
    // below starts with 10.
    f->SetDistance(9);
    f->Move(9.5f);  // 9 -> 10, back to 1.5
    // 9.5 is 1 to the end and 8.5 back. The turn at 10 fires once, and the trigger at 1 is not
    // reached.
    EXPECT_EQ(hits, (std::vector<int>{10, 3, 2}));

    f->useTriggers = false;
    hits.clear();
    // From 1.5, a move of 5 runs over triggers whichever way it goes, so only useTriggers can
    // explain an empty list.
    f->Move(-5);
    EXPECT_EQ(hits, std::vector<int>{});
}

// The ride into a car: a component adds the follower while the game runs and
// a path trigger stops it.
TEST_F(PathTest, FollowerAddedAtRunTime) {
    class Rig : public eng::Component {
    public:
        PathCreator* path = nullptr;
        PathFollower* added = nullptr;
        void Update() override {
            // Adds the follower on the first Update only. The component list of this object thus
            // grows while the world is being stepped.
            if (added) return;
            added = gameObject()->AddComponent<PathFollower>();
            added->SetPath(path);
            added->SetFollow(true);
            added->SetSpeed(5);
            eng::PathTrigger lock;
            lock.distance = 4;
            // The trigger calls back into the follower that owns it, so the rider's speed is
            // changed by its own move.
            lock.action = {added, "SetSpeed", 0.0f};
            added->triggers.push_back(lock);
        }
    };
    PathCreator* p = Path({{0, 0, 0}, {0, 2, 4}, {1, 2, 8}});
    auto* rig = world.CreateObject("Rig")->AddComponent<Rig>();
    rig->path = p;
    StepSeconds(3);
    ASSERT_NE(rig->added, nullptr);
    EXPECT_FLOAT_EQ(rig->added->speed, 0);
    // One frame at speed 5 covers 5/60, about 0.083, so the rider may stop that far past 4.
    // Without the trigger, 3 s would cover 15 and carry it to the end of a path about 9 long.
    EXPECT_NEAR(rig->added->distance, 4, 5.0f / 60);
    ExpectNear(rig->transform().position(), p->GetPointAtDistance(rig->added->distance), 1e-4f);
}

TEST_F(PathTest, FollowerSwitchedOffLeavesItsObjectAlone) {
    PathCreator* p = Path({{0, 0, 0}, {0, 0, 10}});
    PathFollower* f = Follower(p, 5);
    f->follow = false;
    // A place off the path, so that any write by the follower would show.
    f->transform().SetPosition({7, 7, 7});
    Step(10);
    ExpectNear(f->transform().position(), {7, 7, 7});
    // Following is back on before the component is disabled, so the second half depends on the
    // enabled flag alone.
    f->follow = true;
    f->SetEnabled(false);
    Step(10);
    ExpectNear(f->transform().position(), {7, 7, 7});
    EXPECT_EQ(f->distance, 0);
}

TEST_F(PathTest, DegeneratePathsAnswerWithoutFailing) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        bool closed;
        float length;
    };
    // A repeated point adds no length, and a point holding NaN is left out, so the last two paths
    // still measure 10.
    const Case cases[] = {
        {"no points", {}, false, 0},
        {"one point", {{1, 2, 3}}, false, 0},
        {"the same point twice", {{1, 2, 3}, {1, 2, 3}}, true, 0},
        {"repeats inside", {{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 10}}, false, 10},
        {"a broken point", {{0, 0, 0}, {NAN, 0, 0}, {0, 0, 10}}, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PathCreator* p = Path(c.points, c.closed);
        EXPECT_NEAR(p->length(), c.length, 1e-3f);
        Vector3 q = p->GetPointAtDistance(3);
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        EXPECT_TRUE(std::isfinite(p->GetClosestDistance({1, 1, 1})));
        PathFollower* f = Follower(p, 4);
        // Wrapping by a length of 0 could give NaN or never finish. A finite distance after three
        // steps rules out both.
        f->endOfPath = eng::EndOfPath::Loop;
        Step(3);
        EXPECT_TRUE(std::isfinite(f->distance));
    }
    // A single point set in code is accepted above with length 0; in a scene file the same list is
    // refused, with the field named.
    EXPECT_NE(LoadError(R"({"objects": [{"name": "P", "components": [{"type": "PathCreator", "points": [[0, 0, 0]]}]}]})")
                  .find("points"),
              std::string::npos);
    EXPECT_NE(LoadError(R"({"objects": [{"name": "F", "components": [{"type": "PathFollower", "endOfPath": 7}]}]})")
                  .find("endOfPath"),
              std::string::npos);
}

}  // namespace

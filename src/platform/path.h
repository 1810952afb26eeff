#pragma once
// Paths and the follower that travels them.
//
// A PathCreator holds control points in its object's local space and draws a
// smooth curve through all of them (centripetal Catmull-Rom, which neither
// overshoots nor loops at uneven spacing). Distances along it are world
// units: an arc-length table makes travel uniform however the points are
// spaced. The table is rebuilt on the first query after the points or the
// object's world pose change, so a path may ride on a moving object.
//
// A PathFollower moves its own object along a path in Update, by
// speed * deltaTime, placing it at the path point plus a sideways offset
// along the path's right vector and turning it to look along the path.
#include <vector>

#include "platform/call.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {

class FieldVisitor;
class RuleChecker;
template <class T>
class ComponentType;

class PathCreator final : public Component {
public:
    std::vector<Vector3> points;  // control points, local
    bool closed = false;          // the last point joins the first

    void VisitFields(FieldVisitor& v) override;
    void CheckRules(RuleChecker& r) const override;

    int controlPointCount() const { return static_cast<int>(points.size()); }
    // World position of control point i (clamped to the valid range; the
    // object's position when there are none).
    Vector3 GetControlPointWorld(int i) const;

    // Arc length in world units.
    float length() const;
    // The pose at a distance along the path: clamped to [0, length] on an
    // open path, wrapped around a closed one.
    Vector3 GetPointAtDistance(float d) const;
    Vector3 GetDirectionAtDistance(float d) const;  // unit tangent
    Vector3 GetRightAtDistance(float d) const;      // unit, across the path
    // Looks along the tangent with the path's up vector.
    Quaternion GetRotationAtDistance(float d) const;
    // The path's up vector: its object's up.
    Vector3 up() const;

    // The distance along the path of the path point closest to a world point.
    float GetClosestDistance(Vector3 worldPoint) const;
    Vector3 GetClosestPoint(Vector3 worldPoint) const { return GetPointAtDistance(GetClosestDistance(worldPoint)); }

private:
    struct Sample {
        Vector3 position;
        Vector3 tangent;
        float distance;  // from the start
    };
    void Refresh() const;
    // Index k and fraction f with d between samples k and k + 1.
    void Locate(float d, size_t* k, float* f) const;

    // The arc-length table and what it was built from.
    mutable std::vector<Sample> samples_;
    mutable std::vector<Vector3> builtPoints_;
    mutable bool builtClosed_ = false;
    mutable bool built_ = false;
    mutable Vector3 builtPosition_, builtScale_, up_;
    mutable Quaternion builtRotation_;
};

// What a follower does at the end of its path.
enum class EndOfPath { Stop = 0, Loop = 1, Reverse = 2 };

// An operation bound in the editor, run when the follower passes a distance.
struct PathTrigger {
    float distance = 0;
    Call action;
    void Visit(FieldVisitor& v);
};

class PathFollower final : public Component {
public:
    Ref<PathCreator> pathCreator;
    float speed = 0;           // follow speed, world units per second
    float distance = 0;        // position along the path
    float lateralOffset = 0;   // sideways along the path's right vector
    bool follow = true;        // off: the follower leaves its object alone
    bool applyRotation = true;
    bool useTriggers = true;
    EndOfPath endOfPath = EndOfPath::Stop;
    // Each fires once per pass over its distance, in the order passed; the
    // several passed in one frame fire in that order, after the object has
    // been placed. Leaving a distance the follower stands on counts as
    // passing it, so a trigger at the start fires on the first move.
    std::vector<PathTrigger> triggers;

    void VisitFields(FieldVisitor& v) override;
    void CheckRules(RuleChecker& r) const override;
    static void Declare(ComponentType<PathFollower>& t);
    void Update() override;

    void SetPath(PathCreator* path) { pathCreator = path; }
    void SetSpeed(float s) { speed = s; }
    void SetFollow(bool on) { follow = on; }
    // Jumps to a distance without firing the triggers in between.
    void SetDistance(float d);
    // Moves along the path by a signed amount now, firing the triggers
    // passed, and places the object.
    void Move(float delta);
    // Places the object at the current distance.
    void ApplyPose();
    // +1 while travelling towards the end, -1 on the way back of a reverse.
    int direction() const { return direction_; }

private:
    int direction_ = 1;
    bool moved_ = false;  // the follower has left its starting distance
};

}  // namespace eng

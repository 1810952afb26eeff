/*
 * Turns control points into a smooth curve measured by distance and moves objects along it, firing
 * actions at set distances. Refresh builds a table of position, tangent and distance samples, and
 * rebuilds it when the points, the closed flag or the transform differ from the last build.
 * Distance queries refresh first, then interpolate between the two samples Locate finds. A
 * follower's Update passes a signed step to Move, which handles the path's ends, collects the
 * triggers crossed, stores the distance, sets the pose and last invokes the actions.
 */
#include "platform/path.h"

#include <algorithm>
#include <cmath>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace eng {

namespace {

constexpr float kSampleSpacing = 0.1f;  // world units between table samples
// These bound the table: a segment of 0.2 units still gets 4 steps, and one of 300 units gets 2000
// instead of 3000.
constexpr int kMinSamples = 4, kMaxSamples = 2000;  // per segment

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Centripetal Catmull-Rom between p1 and p2 (Barry and Goldman's pyramid),
// u in [0, 1]. Knots are spaced by the square root of the chord lengths.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    // The floor keeps coincident points from sharing a knot, which would make mix divide by zero.
    auto knot = [](Vector3 a, Vector3 b) { return std::max(std::sqrt((b - a).Magnitude()), 1e-4f); };
    const float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    // Chords of 1, 4 and 1 give knots 0, 1, 3 and 4, so u = 0.5 evaluates at t = 2.
    const float t = t1 + (t2 - t1) * u;
    auto mix = [t](Vector3 a, Vector3 b, float ta, float tb) { return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta)); };
    Vector3 a1 = mix(p0, p1, t0, t1), a2 = mix(p1, p2, t1, t2), a3 = mix(p2, p3, t2, t3);
    Vector3 b1 = mix(a1, a2, t0, t2), b2 = mix(a2, a3, t1, t3);
    return mix(b1, b2, t1, t2);
}

}  // namespace

// ---- PathCreator ----------------------------------------------------------------

void PathCreator::VisitFields(FieldVisitor& v) {
    Field(v, "points", points);
    Field(v, "closed", closed);
}

void PathCreator::CheckRules(RuleChecker& r) const {
    r.AtLeast(points, 2, "points");
    for (const Vector3& p : points)
        if (!Finite(p)) {
            r.Fail("points", "must be finite numbers");
            break;
        }
}

void PathCreator::Refresh() const {
    const Transform& t = transform();
    const Vector3 position = t.position(), scale = t.lossyScale();
    const Quaternion rotation = t.rotation();
    // All inputs of the table are compared by value, so an edited point or a moved transform is
    // noticed at the next query without any notification.
    if (built_ && position == builtPosition_ && rotation == builtRotation_ && scale == builtScale_ &&
        closed == builtClosed_ && points == builtPoints_)
        return;
    built_ = true;
    builtPosition_ = position;
    builtRotation_ = rotation;
    builtScale_ = scale;
    builtClosed_ = closed;
    builtPoints_ = points;
    up_ = (rotation * Vector3::up()).Normalized();
    if (up_.SqrMagnitude() == 0) up_ = Vector3::up();
    Vector3 fallbackForward = (rotation * Vector3::forward()).Normalized();
    if (fallbackForward.SqrMagnitude() == 0) fallbackForward = Vector3::forward();

    // World points, without unusable ones and repeats (a repeated point has
    // no direction and would break the knot spacing).
    std::vector<Vector3> w;
    w.reserve(points.size());
    for (const Vector3& p : points) {
        Vector3 q = t.TransformPoint(p);
        if (!Finite(q)) continue;
        // The limit is a squared distance: points within 0.00001 units of the last kept one are
        // dropped.
        if (w.empty() || (q - w.back()).SqrMagnitude() > 1e-10f) w.push_back(q);
    }
    // A closed path adds its own closing segment, so a last point repeating the first would make
    // one without length.
    if (closed && w.size() > 1 && (w.back() - w.front()).SqrMagnitude() <= 1e-10f) w.pop_back();

    samples_.clear();
    const int m = static_cast<int>(w.size());
    if (m < 2) {
        // A single sample stands for a path without length. Queries must test for it before
        // calling Locate, which needs two.
        samples_.push_back({m == 1 ? w[0] : position, fallbackForward, 0});
        return;
    }
    const bool loop = closed;
    auto P = [&](int i) {
        // The double modulo also wraps negative indices: with m = 4, -1 gives 3 and 4 gives 0.
        if (loop) return w[static_cast<size_t>(((i % m) + m) % m)];
        if (i < 0) return w[0] * 2.0f - w[1];  // mirrored ends keep the end segments straight-ish
        if (i >= m) return w[static_cast<size_t>(m - 1)] * 2.0f - w[static_cast<size_t>(m - 2)];
        return w[static_cast<size_t>(i)];
    };
    const int segments = loop ? m : m - 1;
    for (int i = 0; i < segments; ++i) {
        Vector3 p0 = P(i - 1), p1 = P(i), p2 = P(i + 1), p3 = P(i + 2);
        int n = std::clamp(static_cast<int>(std::ceil((p2 - p1).Magnitude() / kSampleSpacing)), kMinSamples, kMaxSamples);
        // Later segments start at k = 1, as their first point is already the previous segment's
        // last sample.
        for (int k = i == 0 ? 0 : 1; k <= n; ++k) {
            float u = static_cast<float>(k) / static_cast<float>(n);
            // The ends are copied, not evaluated, so the curve meets the control points without
            // rounding error.
            samples_.push_back({k == 0 ? p1 : (k == n ? p2 : CatmullRom(p0, p1, p2, p3, u)), {}, 0});
        }
    }
    // Summed in double so that short steps are not lost in a long total. The distances never
    // decrease, which the binary search in Locate relies on.
    double total = 0;
    for (size_t k = 1; k < samples_.size(); ++k) {
        total += (samples_[k].position - samples_[k - 1].position).Magnitude();
        samples_[k].distance = static_cast<float>(total);
    }
    // Tangents by central differences over the dense table; a closed path's
    // last sample is its first.
    const size_t n = samples_.size();
    for (size_t k = 0; k < n; ++k) {
        // On a closed path sample n - 1 repeats sample 0, so the neighbour before 0 is n - 2 and
        // the one after the last is 1. At open ends the difference is one-sided.
        size_t prev = k > 0 ? k - 1 : (loop ? n - 2 : 0);
        size_t next = k + 1 < n ? k + 1 : (loop ? 1 : n - 1);
        Vector3 d = (samples_[next].position - samples_[prev].position).Normalized();
        // Coinciding neighbours give no direction, so the previous tangent, already set in this
        // loop, carries on.
        samples_[k].tangent = d.SqrMagnitude() > 0 ? d : (k > 0 ? samples_[k - 1].tangent : fallbackForward);
    }
}

// Needs a refreshed table of at least two samples. With samples at 0, 0.1 and 0.2, d = 0.15 gives
// k = 1 and f = 0.5.
void PathCreator::Locate(float d, size_t* k, float* f) const {
    const float len = samples_.back().distance;
    if (!std::isfinite(d)) d = 0;
    d = closed && len > 0 ? math::Repeat(d, len) : math::Clamp(d, 0.0f, len);
    auto it = std::upper_bound(samples_.begin(), samples_.end(), d,
                               [](float x, const Sample& s) { return x < s.distance; });
    size_t i = it == samples_.begin() ? 0 : static_cast<size_t>(it - samples_.begin()) - 1;
    // At the full length the search runs past the last sample; the cap keeps k + 1 valid and f
    // becomes 1.
    i = std::min(i, samples_.size() - 2);
    const float span = samples_[i + 1].distance - samples_[i].distance;
    *k = i;
    *f = span > 0 ? math::Clamp01((d - samples_[i].distance) / span) : 0.0f;
}

float PathCreator::length() const {
    Refresh();
    return samples_.back().distance;
}

Vector3 PathCreator::up() const {
    Refresh();
    return up_;
}

Vector3 PathCreator::GetControlPointWorld(int i) const {
    if (points.empty()) return transform().position();
    i = std::clamp(i, 0, controlPointCount() - 1);
    return transform().TransformPoint(points[static_cast<size_t>(i)]);
}

Vector3 PathCreator::GetPointAtDistance(float d) const {
    Refresh();
    if (samples_.size() < 2) return samples_[0].position;
    size_t k;
    float f;
    Locate(d, &k, &f);
    return Vector3::Lerp(samples_[k].position, samples_[k + 1].position, f);
}

Vector3 PathCreator::GetDirectionAtDistance(float d) const {
    Refresh();
    if (samples_.size() < 2) return samples_[0].tangent;
    size_t k;
    float f;
    Locate(d, &k, &f);
    Vector3 t = Vector3::Lerp(samples_[k].tangent, samples_[k + 1].tangent, f).Normalized();
    // Opposite tangents can cancel out in the blend, which leaves no direction to return.
    return t.SqrMagnitude() > 0 ? t : samples_[k].tangent;
}

Vector3 PathCreator::GetRightAtDistance(float d) const {
    // Up (0, 1, 0) crossed with direction (0, 0, 1) gives (1, 0, 0). Where the path runs parallel
    // to up the product vanishes, and the transform's own right axis is used.
    Vector3 r = Vector3::Cross(up(), GetDirectionAtDistance(d)).Normalized();
    return r.SqrMagnitude() > 0 ? r : (transform().rotation() * Vector3::right()).Normalized();
}

Quaternion PathCreator::GetRotationAtDistance(float d) const {
    Vector3 dir = GetDirectionAtDistance(d);
    // up_ can be read directly only because the direction query above has refreshed it.
    return math::LookRotation(dir, up_);
}

// Projects p onto each chord of the table and keeps the nearest, so the cost grows with the sample
// count. The first of equal results wins: the seam of a closed path gives 0, not the length.
float PathCreator::GetClosestDistance(Vector3 p) const {
    Refresh();
    if (samples_.size() < 2 || !Finite(p)) return 0;
    float best = INFINITY, bestDistance = 0;
    for (size_t k = 0; k + 1 < samples_.size(); ++k) {
        const Vector3 a = samples_[k].position, ab = samples_[k + 1].position - a;
        const float ll = ab.SqrMagnitude();
        // If p projects 0.5 along a chord of length 2, the dot product is 1, ll is 4 and t is
        // 0.25.
        const float t = ll > 0 ? math::Clamp01(Vector3::Dot(p - a, ab) / ll) : 0.0f;
        const float d2 = (a + ab * t - p).SqrMagnitude();
        if (d2 < best) {
            best = d2;
            bestDistance = samples_[k].distance + t * (samples_[k + 1].distance - samples_[k].distance);
        }
    }
    return bestDistance;
}

// ---- PathFollower ----------------------------------------------------------------

void PathTrigger::Visit(FieldVisitor& v) {
    Field(v, "distance", distance);
    Field(v, "action", action);
}

void PathFollower::VisitFields(FieldVisitor& v) {
    Field(v, "pathCreator", pathCreator);
    Field(v, "speed", speed);
    Field(v, "distance", distance);
    Field(v, "lateralOffset", lateralOffset);
    Field(v, "follow", follow);
    Field(v, "applyRotation", applyRotation);
    Field(v, "useTriggers", useTriggers);
    Field(v, "endOfPath", endOfPath);
    Field(v, "triggers", triggers);
}

void PathFollower::CheckRules(RuleChecker& r) const {
    const int end = static_cast<int>(endOfPath);
    // Any other value falls to the default case in Move, which stops at the end.
    r.Require(end >= 0 && end <= 2, "endOfPath", "must be 0 (stop), 1 (loop) or 2 (reverse)");
    for (const PathTrigger& t : triggers)
        if (!std::isfinite(t.distance) || t.distance < 0) {
            r.Fail("triggers", "a trigger distance must be a number of at least 0");
            break;
        }
}

void PathFollower::Declare(ComponentType<PathFollower>& t) {
    t.Op("SetSpeed", &PathFollower::SetSpeed);
    t.Op("SetFollow", &PathFollower::SetFollow);
    t.Op("SetDistance", &PathFollower::SetDistance);
}

void PathFollower::SetDistance(float d) {
    distance = std::isfinite(d) ? d : 0.0f;
    // Makes the next Move count as a fresh start, so a trigger exactly at the new distance can
    // fire. The object is not posed here.
    moved_ = false;
}

void PathFollower::Update() {
    if (!follow || !pathCreator) return;
    // Move flips direction_ at the ends in reverse mode, so speed itself keeps its sign.
    Move(speed * world().time().deltaTime * static_cast<float>(direction_));
}

void PathFollower::ApplyPose() {
    PathCreator* path = pathCreator.get();
    if (!path) return;
    Vector3 p = path->GetPointAtDistance(distance);
    if (lateralOffset != 0 && std::isfinite(lateralOffset)) p += path->GetRightAtDistance(distance) * lateralOffset;
    transform().SetPosition(p);
    if (applyRotation) transform().SetRotation(path->GetRotationAtDistance(distance));
}

void PathFollower::Move(float delta) {
    PathCreator* path = pathCreator.get();
    if (!path) return;
    const float len = path->length();
    if (!std::isfinite(delta)) delta = 0;
    float pos = std::isfinite(distance) ? distance : 0.0f;
    // The negated test also catches a NaN length. No trigger fires on a path without length.
    if (!(len > 0)) {
        distance = 0;
        ApplyPose();
        return;
    }
    const EndOfPath end = endOfPath;
    if (end == EndOfPath::Loop) {
        pos = math::Repeat(pos, len);
        if (pos >= len) pos = 0;
    } else {
        pos = math::Clamp(pos, 0.0f, len);
    }

    // The triggers passed, in the order passed: forward passes cover
    // (from, to], backward ones [to, from); the start is included while the
    // follower has not left it yet, and again after a loop wraps around.
    std::vector<size_t> passed;
    // Appends one leg's triggers and sorts only those, so the order of travel holds across a turn.
    // Triggers at equal distances keep their list order.
    auto collect = [&](float from, float to, bool includeFrom) {
        if (!useTriggers || from == to) return;
        const size_t first = passed.size();
        const bool forward = to > from;
        for (size_t i = 0; i < triggers.size(); ++i) {
            const float d = triggers[i].distance;
            bool in = forward ? (d > from || (includeFrom && d == from)) && d <= to
                              : (d < from || (includeFrom && d == from)) && d >= to;
            if (in) passed.push_back(i);
        }
        std::stable_sort(passed.begin() + static_cast<std::ptrdiff_t>(first), passed.end(), [&](size_t a, size_t b) {
            return forward ? triggers[a].distance < triggers[b].distance : triggers[a].distance > triggers[b].distance;
        });
    };

    // With length 10, position 8 and step 5, the first pass covers (8, 10] and leaves 3. Looping
    // goes on from 0 to 3, reversing turns the rest into -3 and ends at 7, and stopping stays at
    // 10.
    float remaining = delta;
    bool includeFrom = !moved_;
    // A few laps at most per call; a longer jump wraps without firing.
    for (int pass = 0; remaining != 0 && pass < 8; ++pass) {
        const float target = pos + remaining;
        const bool forward = remaining > 0;
        if (forward ? target <= len : target >= 0) {
            collect(pos, target, includeFrom);
            pos = target;
            remaining = 0;
            break;
        }
        const float edge = forward ? len : 0.0f;
        collect(pos, edge, includeFrom);
        remaining = target - edge;
        // After a turn the edge was already covered by the pass that reached it, so its trigger is
        // not collected twice.
        includeFrom = false;
        switch (end) {
            case EndOfPath::Loop:
                pos = forward ? 0.0f : len;
                includeFrom = true;
                break;
            case EndOfPath::Reverse:
                pos = edge;
                remaining = -remaining;
                direction_ = -direction_;
                break;
            default:
                pos = edge;
                remaining = 0;
                break;
        }
    }
    // Distance is left here only after eight passes: looping over length 10 from 0 with a step of
    // 95 leaves 15, which lands at 5.
    if (remaining != 0) pos = end == EndOfPath::Loop ? math::Repeat(pos + remaining, len) : math::Clamp(pos + remaining, 0.0f, len);
    if (end == EndOfPath::Loop && pos >= len) pos -= len;
    // A zero step leaves the flag alone, so a trigger at the start still waits for the first real
    // move.
    if (delta != 0) moved_ = true;
    distance = pos;

    // The actions are copied, and distance and pose set, before the first one runs. An action may
    // edit the triggers or call SetDistance, and its change must not be overwritten.
    std::vector<Call> calls;
    calls.reserve(passed.size());
    for (size_t i : passed) calls.push_back(triggers[i].action);
    ApplyPose();
    for (const Call& c : calls) c.Invoke();
}

}  // namespace eng

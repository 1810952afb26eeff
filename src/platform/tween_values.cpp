// Reading, interpolating and writing the values that tweens change.
#include <algorithm>
#include <cmath>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace eng {

namespace {

Quaternion Q(const float* f) { return {f[0], f[1], f[2], f[3]}; }
void Store(Quaternion q, float* f) { f[0] = q.x; f[1] = q.y; f[2] = q.z; f[3] = q.w; }
Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }
void Store(Vector3 v, float* f) { f[0] = v.x; f[1] = v.y; f[2] = v.z; }

// The rotation `d` applied n times.
Quaternion Power(Quaternion d, int64_t n) {
    d = math::Normalize(d);
    // A quaternion and its negative are the same rotation. Choosing w >= 0 takes the short way
    // round, at most 180 degrees.
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    // Rounding can leave w just above 1, where acos would give NaN.
    const float half = std::acos(std::min(1.0f, d.w));
    const float s = std::sin(half);
    // Almost no rotation leaves no usable axis, and the division below would blow up.
    if (s < 1e-6f) return {};
    const Vector3 axis{d.x / s, d.y / s, d.z / s};
    // A 90 degree turn with n = 3 becomes 270 degrees about the same axis; a negative n turns
    // back.
    return math::AngleAxis(2 * half * math::kRad2Deg * static_cast<float>(n), axis);
}

// A random unit vector restricted to the axes that `mask` allows.
Vector3 Restrict(Vector3 v, Vector3 mask) {
    // A vector lying only along masked axes has nothing left, which is why ShakeOffsets tests the
    // length afterwards.
    return Vector3{mask.x != 0 ? v.x : 0, mask.y != 0 ? v.y : 0, mask.z != 0 ? v.z : 0}.Normalized();
}

Vector3 RandomUnit(Random& rnd) {
    // An even height plus an even angle spreads the directions evenly over the sphere. Three
    // random coordinates normalized would favour the corners.
    const float z = rnd.Range(-1.0f, 1.0f);
    const float phi = rnd.Range(0.0f, 2 * math::kPi);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// The offsets of a shake: each roughly reverses the last, strays from that
// by up to `randomness` degrees, and (with fade-out) shrinks toward the end.
std::vector<Vector3> ShakeOffsets(Random& rnd, float duration, Vector3 strength, int vibrato, float randomness,
                                  bool fadeOut) {
    const Vector3 mask{std::fabs(strength.x), std::fabs(strength.y), std::fabs(strength.z)};
    // Vibrato is a rate: 10 over half a second gives 5 offsets. The clamp below keeps at least one
    // and bounds the memory.
    const long wanted = std::lround(static_cast<double>(std::max(0, vibrato)) * std::max(0.0f, duration));
    const int count = static_cast<int>(std::clamp(wanted, 1L, 4096L));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    std::vector<Vector3> out;
    out.reserve(static_cast<size_t>(count));
    // With every axis masked no direction can be found, so the result is a list of zero offsets.
    if (mask.SqrMagnitude() == 0) {
        out.assign(static_cast<size_t>(count), Vector3{});
        return out;
    }
    Vector3 dir;
    for (int tries = 0; tries < 8 && dir.SqrMagnitude() == 0; ++tries) dir = Restrict(RandomUnit(rnd), mask);
    if (dir.SqrMagnitude() == 0) dir = Restrict({1, 1, 1}, mask);
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            Vector3 axis;
            for (int tries = 0; tries < 8 && axis.SqrMagnitude() == 0; ++tries)
                axis = Vector3::Cross(dir, RandomUnit(rnd)).Normalized();
            // The axis is perpendicular to dir, so turning the reversed direction about it strays
            // by exactly the random angle. With a single axis allowed, Restrict brings the result
            // back to plus or minus that axis.
            Vector3 next = -dir;
            if (axis.SqrMagnitude() > 0) next = math::AngleAxis(rnd.Range(-randomness, randomness), axis) * next;
            next = Restrict(next, mask);
            if (next.SqrMagnitude() > 0) dir = next;
            else dir = -dir;
        }
        // With four offsets the sizes are 1, 0.75, 0.5 and 0.25.
        const float size = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(count) : 1.0f;
        out.push_back(Vector3::Scale(dir, strength) * size);
    }
    return out;
}

}  // namespace

// Leaves out untouched when there is nothing to read, so callers that may meet this case fill it
// beforehand, as Startup does.
void TweenManager::ReadValue(Rec& r, float* out) {
    switch (r.channel) {
        case Channel::None: return;
        case Channel::FloatPtr: out[0] = *r.ptr; return;
        case Channel::Accessor:
            if (!r.x) return;
            if (r.x->getFloat) out[0] = r.x->getFloat();
            else if (r.x->get) r.x->get(out);
            return;
        default: break;
    }
    // The cast relies on the transform channels being made with a GameObject as target, as
    // MakePunch and MakeShake do.
    auto* g = static_cast<GameObject*>(r.target.GetObject());
    if (!g) return;
    Transform& t = g->transform();
    switch (r.channel) {
        case Channel::Position: Store(t.position(), out); break;
        case Channel::LocalPosition: Store(t.localPosition(), out); break;
        case Channel::LocalScale: Store(t.localScale(), out); break;
        case Channel::Rotation: Store(t.rotation(), out); break;
        case Channel::LocalRotation: Store(t.localRotation(), out); break;
        default: break;
    }
}

void TweenManager::WriteValue(Rec& r, const float* v) {
    switch (r.channel) {
        case Channel::None: return;
        case Channel::FloatPtr: *r.ptr = v[0]; return;
        case Channel::Accessor:
            if (!r.x) return;
            if (r.x->setFloat) r.x->setFloat(v[0]);
            else if (r.x->set) r.x->set(v);
            return;
        default: break;
    }
    auto* g = static_cast<GameObject*>(r.target.GetObject());
    if (!g) return;
    Transform& t = g->transform();
    // Rotations use all four floats and return here, before the vector path. Normalizing removes
    // the drift of interpolation.
    if (r.channel == Channel::Rotation) { t.SetRotation(math::Normalize(Q(v))); return; }
    if (r.channel == Channel::LocalRotation) { t.SetLocalRotation(math::Normalize(Q(v))); return; }
    Vector3 value = V(v);
    // Bits 1, 2 and 4 stand for x, y and z. With mask 1 only x comes from the tween, so something
    // else may move y and z meanwhile.
    if (r.axisMask != 7) {  // a single-axis move keeps the other axes as they are now
        float cur[4];
        ReadValue(r, cur);
        if (!(r.axisMask & 1)) value.x = cur[0];
        if (!(r.axisMask & 2)) value.y = cur[1];
        if (!(r.axisMask & 4)) value.z = cur[2];
    }
    switch (r.channel) {
        case Channel::Position: t.SetPosition(value); break;
        case Channel::LocalPosition: t.SetLocalPosition(value); break;
        case Channel::LocalScale: t.SetLocalScale(value); break;
        default: break;
    }
}

void TweenManager::Startup(uint32_t i) {
    Rec& r = at(i);
    // Never cleared here, so a restart does not come back and add the start to a relative end a
    // second time.
    r.startedUp = true;
    // The identity rotation, which stays in place if ReadValue finds nothing.
    float cur[4] = {0, 0, 0, 1};
    switch (r.kind) {
        case Kind::Empty:
        case Kind::Sequence: return;
        case Kind::Float:
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Color:
            // A fixed start already has its r.a, so neither end is touched.
            if (r.fixedStart) return;
            ReadValue(r, cur);
            for (int c = 0; c < r.components; ++c) {
                r.a[c] = cur[c];
                // From 3, a relative 2 becomes an end of 5.
                if (r.relative) r.b[c] += cur[c];
            }
            return;
        case Kind::Quat:
            if (r.fixedStart) return;
            ReadValue(r, cur);
            std::copy(cur, cur + 4, r.a);
            // The offset is multiplied on the right, so it turns about the object's own current
            // axes.
            if (r.relative) Store(math::Normalize(Q(cur) * Q(r.b)), r.b);
            return;
        case Kind::Euler: {
            if (r.fixedStart) return;
            ReadValue(r, cur);
            // Angles are interpolated as numbers, so a turn of 360 degrees really goes round,
            // where a quaternion tween would see no difference.
            Vector3 e = math::ToEuler(Q(cur));
            Store(e, r.a);
            if (r.relative) Store(V(r.b) + e, r.b);
            return;
        }
        case Kind::Punch:
            ReadValue(r, cur);
            std::copy(cur, cur + 4, r.a);
            return;
        case Kind::Shake:
            ReadValue(r, cur);
            std::copy(cur, cur + 4, r.a);
            // The offsets are drawn once, so yoyo loops and restarts retrace the same path. r.b
            // holds the strength here, not an end value.
            X(r).shake = ShakeOffsets(world_.random(), r.duration, V(r.b), static_cast<int>(r.p0), r.p1, r.fadeOut);
            return;
    }
}

void TweenManager::Apply(Rec& r, float fraction, int64_t increment) {
    if (r.kind == Kind::Empty || r.kind == Kind::Sequence) return;
    // Some eases overshoot, so f may leave 0..1 and the code below must not assume that range.
    const float f = r.ease == Ease::Linear ? fraction : EvaluateEase(r.ease, fraction, r.easeK, r.easePeriod);
    if (r.kind == Kind::Float) {  // the common float: straight to its float or setter
        const float k = f + static_cast<float>(increment);
        // Going from 1e8 to 1, the float sum would round to 0, so the end is assigned directly.
        // With an increment of 2 and f = 0.5, 0 to 10 gives 25.
        float v = k == 1 ? r.b[0] : r.a[0] + (r.b[0] - r.a[0]) * k;
        if (r.snapping) v = std::round(v);
        if (r.channel == Channel::FloatPtr) *r.ptr = v;
        else if (r.x && r.x->setFloat) r.x->setFloat(v);
        else WriteValue(r, &v);
        return;
    }
    float v[4];
    switch (r.kind) {
        case Kind::Float:
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Color: {
            const float k = f + static_cast<float>(increment);
            for (int c = 0; c < r.components; ++c) {
                v[c] = k == 1 ? r.b[c] : r.a[c] + (r.b[c] - r.a[c]) * k;  // the end value exactly
                if (r.snapping) v[c] = std::round(v[c]);
            }
            WriteValue(r, v);
            return;
        }
        case Kind::Quat: {
            Quaternion from = Q(r.a), to = Q(r.b);
            if (increment != 0) {
                // Shifts both ends by whole turns of the tween: 0 to 90 degrees with an increment
                // of 2 runs from 180 to 270.
                Quaternion step = Power(to * from.Inverse(), increment);
                from = step * from;
                to = step * to;
            }
            Store(f == 1 ? to : math::SlerpUnclamped(from, to, f), v);
            WriteValue(r, v);
            return;
        }
        case Kind::Euler: {
            const float k = f + static_cast<float>(increment);
            Vector3 e = k == 1 ? V(r.b) : V(r.a) + (V(r.b) - V(r.a)) * k;
            Store(math::Euler(e), v);
            WriteValue(r, v);
            return;
        }
        case Kind::Punch:
        case Kind::Shake: {
            Vector3 offset;
            if (r.kind == Kind::Punch) {
                // A spring: swings of falling size, the first toward the punch.
                float swing = std::sin(math::kPi * r.p0 * f);
                // With p0 = 4, f = 0.375 and p1 = 0.5, the swing is -1, then -0.5, and the offset
                // -0.3125 of the punch. The factor 1 - f brings it to zero at the end.
                if (swing < 0) swing *= r.p1;
                offset = V(r.b) * (swing * (1 - f));
            } else if (r.x && !r.x->shake.empty()) {
                // From the start through each offset and back to the start.
                const auto& pts = r.x->shake;
                // Three offsets make four legs. At f = 1, u is 4 but k is held at 3, so w is 1 and
                // the last leg ends on the zero offset.
                const float u = f * static_cast<float>(pts.size() + 1);
                const size_t k = std::min(static_cast<size_t>(std::max(0.0f, u)), pts.size());
                const float w = std::clamp(u - static_cast<float>(k), 0.0f, 1.0f);
                const Vector3 p = k == 0 ? Vector3{} : pts[k - 1];
                const Vector3 q = k >= pts.size() ? Vector3{} : pts[k];
                offset = Vector3::Lerp(p, q, w);
            }
            if (r.channel == Channel::LocalRotation) {
                // For rotations the offset is in Euler degrees, applied on top of the starting
                // rotation; other channels simply add it.
                Store(math::Normalize(Q(r.a) * math::Euler(offset)), v);
            } else {
                Vector3 p = V(r.a) + offset;
                if (r.snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
                Store(p, v);
            }
            WriteValue(r, v);
            return;
        }
        default: return;
    }
}

}  // namespace eng

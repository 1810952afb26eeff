#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace eng {

namespace {

// World pose of a transform in one walk up the hierarchy (the three
// separate accessors would each walk it again).
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    bool operator==(const Pose&) const = default;
};

// Poses of the parents met during one pass: the volumes of a level share
// most of their ancestors. Direct-mapped; a clash just computes again.
struct PoseCache {
    static constexpr size_t kSlots = 128;
    const Transform* key[kSlots] = {};
    Pose pose[kSlots];
};

Pose WorldPose(const Transform& t, PoseCache* cache) {
    const Pose local{t.localPosition(), t.localRotation(), t.localScale()};
    const Transform* parent = t.parent();
    if (!parent) return local;
    Pose p;
    const size_t slot = (reinterpret_cast<uintptr_t>(parent) >> 4) % PoseCache::kSlots;
    if (cache && cache->key[slot] == parent) {
        p = cache->pose[slot];
    } else {
        p = WorldPose(*parent, cache);
        if (cache) {
            cache->key[slot] = parent;
            cache->pose[slot] = p;
        }
    }
    return {p.position + p.rotation * Vector3::Scale(p.scale, local.position), p.rotation * local.rotation,
            Vector3::Scale(p.scale, local.scale)};
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Get(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// A volume in world space.
struct Volume {
    bool box = true;
    Vector3 center;
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 half;      // box half extents along its axes
    float radius = 0;  // sphere
    Vector3 extent;    // half size of the world-aligned box around it
};

Volume WorldVolume(const Collider& c, const Pose& pose) {
    Quaternion q = pose.rotation;
    const float n2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (std::fabs(n2 - 1) > 1e-5f) q = math::Normalize(q);
    // The rotation's columns are the volume's axes.
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const Vector3 ax{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)};
    const Vector3 ay{2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)};
    const Vector3 az{2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
    auto place = [&](Vector3 local) {
        Vector3 s = Vector3::Scale(pose.scale, local);
        return pose.position + ax * s.x + ay * s.y + az * s.z;
    };
    Volume v;
    if (c.shape() == Collider::Shape::Box) {
        const auto& b = static_cast<const BoxCollider&>(c);
        v.box = true;
        v.center = place(b.center);
        v.axis[0] = ax;
        v.axis[1] = ay;
        v.axis[2] = az;
        v.half = Abs(Vector3::Scale(pose.scale, b.size)) * 0.5f;
        for (int k = 0; k < 3; ++k) {
            float e = 0;
            for (int i = 0; i < 3; ++i) e += std::fabs(Get(v.axis[i], k)) * Get(v.half, i);
            (k == 0 ? v.extent.x : k == 1 ? v.extent.y : v.extent.z) = e;
        }
    } else {
        const auto& s = static_cast<const SphereCollider&>(c);
        Vector3 sc = Abs(pose.scale);
        v.box = false;
        v.center = place(s.center);
        v.radius = std::fabs(s.radius) * std::max({sc.x, sc.y, sc.z});
        v.extent = {v.radius, v.radius, v.radius};
    }
    return v;
}

struct Hit {
    bool touched = false;  // overlapped at some moment of the sweep
    bool atEnd = false;    // overlaps where the sweep ends
};

float BoxRadius(const Volume& b, Vector3 l) {
    return std::fabs(Vector3::Dot(l, b.axis[0])) * b.half.x + std::fabs(Vector3::Dot(l, b.axis[1])) * b.half.y +
           std::fabs(Vector3::Dot(l, b.axis[2])) * b.half.z;
}

// Box a moves by d relative to box b. Separating axes with the moment of
// overlap tracked on each: the set of moments at which two boxes overlap is
// the intersection, over the fifteen axes, of the moments at which their
// projections overlap, so this is exact for straight-line motion.
Hit BoxBox(const Volume& a, const Volume& b, Vector3 d) {
    const Vector3 offset = b.center - a.center;
    float tmin = 0, tmax = 1;
    bool atEnd = true;
    auto separated = [&](Vector3 l) {
        const float r = BoxRadius(a, l) + BoxRadius(b, l);
        const float s0 = Vector3::Dot(l, offset);  // projection of the offset at t = 0
        const float v = Vector3::Dot(l, d);        // offset(t) = s0 - v t
        if (std::fabs(s0 - v) > r) atEnd = false;
        if (std::fabs(v) < 1e-12f) return std::fabs(s0) > r;
        float t0 = (s0 - r) / v, t1 = (s0 + r) / v;
        if (t0 > t1) std::swap(t0, t1);
        tmin = std::max(tmin, t0);
        tmax = std::min(tmax, t1);
        return tmin > tmax;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a.axis[i]) || separated(b.axis[i])) return {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vector3 l = Vector3::Cross(a.axis[i], b.axis[j]);
            if (l.SqrMagnitude() < 1e-6f) continue;  // parallel edges: the face axes decide
            if (separated(l)) return {};
        }
    return {true, atEnd};
}

float OutsideBox(float x, float h) { return x < -h ? x + h : (x > h ? x - h : 0.0f); }

float SqrDistanceToBox(Vector3 p, Vector3 h) {
    float dx = OutsideBox(p.x, h.x), dy = OutsideBox(p.y, h.y), dz = OutsideBox(p.z, h.z);
    return dx * dx + dy * dy + dz * dz;
}

// Least squared distance between the point p + v t, t in [0, 1], and the box
// [-h, h]. On each stretch between the moments the point crosses a face
// plane the squared distance is one quadratic in t, minimised in closed form.
float MinSqrDistanceToBox(Vector3 p, Vector3 v, Vector3 h) {
    float cuts[8] = {0, 1};
    int n = 2;
    for (int i = 0; i < 3; ++i) {
        float pi = Get(p, i), vi = Get(v, i), hi = Get(h, i);
        if (vi == 0) continue;
        for (float plane : {-hi, hi}) {
            float t = (plane - pi) / vi;
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight: insertion sort
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
    float best = std::numeric_limits<float>::infinity();
    for (int k = 0; k + 1 < n; ++k) {
        const float ta = cuts[k], tb = cuts[k + 1], tm = (ta + tb) * 0.5f;
        // Outside a face the axis adds (alpha + beta t)^2, inside nothing.
        float aa = 0, ab = 0, bb = 0;
        for (int i = 0; i < 3; ++i) {
            float pi = Get(p, i), vi = Get(v, i), hi = Get(h, i), x = pi + vi * tm;
            if (x >= -hi && x <= hi) continue;
            float alpha = x < -hi ? pi + hi : pi - hi;
            aa += alpha * alpha;
            ab += alpha * vi;
            bb += vi * vi;
        }
        float t = bb > 0 ? math::Clamp(-ab / bb, ta, tb) : ta;
        best = std::min(best, aa + 2 * ab * t + bb * t * t);
    }
    return std::max(best, 0.0f);
}

// A sphere (centre c, radius r) moving by v relative to box b.
Hit SphereBox(Vector3 c, float r, Vector3 v, const Volume& b) {
    Vector3 q = c - b.center;
    Vector3 lp{Vector3::Dot(q, b.axis[0]), Vector3::Dot(q, b.axis[1]), Vector3::Dot(q, b.axis[2])};
    Vector3 lv{Vector3::Dot(v, b.axis[0]), Vector3::Dot(v, b.axis[1]), Vector3::Dot(v, b.axis[2])};
    const float r2 = r * r;
    Hit hit;
    hit.atEnd = SqrDistanceToBox(lp + lv, b.half) <= r2;
    hit.touched = hit.atEnd || MinSqrDistanceToBox(lp, lv, b.half) <= r2;
    return hit;
}

Hit SphereSphere(const Volume& a, const Volume& b, Vector3 d) {
    const Vector3 w = a.center - b.center;  // a relative to b is w + d t
    const float r = a.radius + b.radius;
    Hit hit;
    hit.atEnd = (w + d).SqrMagnitude() <= r * r;
    const float dd = d.SqrMagnitude();
    const float t = dd > 0 ? math::Clamp01(-Vector3::Dot(w, d) / dd) : 0.0f;
    hit.touched = hit.atEnd || (w + d * t).SqrMagnitude() <= r * r;
    return hit;
}

// a moves by d relative to b; both as they were at the start of the sweep.
Hit Sweep(const Volume& a, const Volume& b, Vector3 d) {
    if (a.box && b.box) return BoxBox(a, b, d);
    if (!a.box && b.box) return SphereBox(a.center, a.radius, d, b);
    if (a.box && !b.box) return SphereBox(b.center, b.radius, -d, a);
    return SphereSphere(a, b, d);
}

uint64_t PairKey(const Collider& a, const Collider& b) {
    uint64_t x = a.handleIndex(), y = b.handleIndex();
    if (x > y) std::swap(x, y);
    return x << 32 | y;
}

}  // namespace

// ---- the service ---------------------------------------------------------------

struct PhysicsWorld::State {
    // One registered volume, in registration order, with what the last pass
    // found out about it.
    struct Entry {
        Collider* collider = nullptr;  // valid while ref is; entries of destroyed
        Ref<Collider> ref;             // volumes go at the start of the next pass
        bool live = false;
        bool hasSweepStart = false;    // valid while the collider's epoch is sweepEpoch
        uint32_t sweepEpoch = 0;
        Vector3 start;                 // centre where the sweep starts
        Vector3 motion;                // centre now minus start
        Vector3 lo, hi;                // world box around the whole sweep
        Rigidbody* body = nullptr;
        uint64_t bodyOrder = 0;
        // The world volume worked out last time and what it was worked out
        // from: most volumes stand still, and comparing is cheaper.
        bool known = false;
        Pose pose;
        Vector3 shapeCenter, shapeSize;
        Volume world;

        Volume AtStart() const {
            Volume v = world;
            v.center = start;
            return v;
        }
    };
    // The broad phase's list: live volumes by the low end of their sweep
    // along the sort axis, kept from pass to pass so that re-sorting is one
    // cheap pass over an almost sorted list.
    struct Sorted {
        float key;
        uint32_t entry;
    };
    using OrderKey = std::tuple<uint64_t, uint64_t, uint64_t>;
    struct Contact {
        Ref<Collider> a, b;  // a: the body side that is called first
        OrderKey order;
    };
    struct Event {
        Ref<Collider> a, b;
        uint32_t epochA, epochB;
        OrderKey order;
        bool enter;
    };

    std::vector<Entry> entries;
    std::vector<Sorted> sorted;
    std::vector<Rigidbody*> bodies;
    std::unordered_map<uint64_t, Contact> contacts;
    uint64_t nextOrder = 1;
    bool entriesChanged = false;  // added or destroyed since the last pass
    PoseCache poses;
    uint64_t step = 0;
    int axis = 2;

    // scratch, kept to spare allocations
    std::unordered_map<uint64_t, Contact> nextContacts;
    std::vector<Event> events;
    std::vector<uint64_t> touchedKeys;

    Rigidbody* BodyOf(const Collider& c, uint64_t* order) const {
        if (bodies.empty()) return nullptr;
        for (const Transform* t = &c.transform(); t; t = t->parent())
            for (Rigidbody* b : bodies)
                if (b->gameObject() == t->gameObject() && !b->destroyPending()) {
                    *order = b->order_;
                    return b;
                }
        return nullptr;
    }

    void Measure(Entry& e) {
        Collider& c = *e.collider;
        e.live = c.isActiveAndEnabled() && !c.destroyPending();
        if (!e.live) return;
        const Pose pose = WorldPose(c.transform(), &poses);
        Vector3 center, size;
        if (c.shape() == Collider::Shape::Box) {
            center = static_cast<const BoxCollider&>(c).center;
            size = static_cast<const BoxCollider&>(c).size;
        } else {
            center = static_cast<const SphereCollider&>(c).center;
            size.x = static_cast<const SphereCollider&>(c).radius;
        }
        if (!e.known || !(pose == e.pose) || !(center == e.shapeCenter) || !(size == e.shapeSize)) {
            e.world = WorldVolume(c, pose);
            e.pose = pose;
            e.shapeCenter = center;
            e.shapeSize = size;
            e.known = true;
        }
        const Volume& v = e.world;
        if (!Finite(v.center) || !Finite(v.half) || !std::isfinite(v.radius)) {
            e.live = false;  // a broken transform meets nothing
            return;
        }
        const Vector3 now = v.center;
        e.start = e.hasSweepStart && e.sweepEpoch == c.epoch_ ? e.start : now;
        e.motion = now - e.start;
        Vector3 a0 = e.start - v.extent, a1 = e.start + v.extent, b0 = now - v.extent, b1 = now + v.extent;
        e.lo = {std::min(a0.x, b0.x), std::min(a0.y, b0.y), std::min(a0.z, b0.z)};
        e.hi = {std::max(a1.x, b1.x), std::max(a1.y, b1.y), std::max(a1.z, b1.z)};
        e.body = BodyOf(c, &e.bodyOrder);
        c.liveStep_ = step;
    }
};

PhysicsWorld::PhysicsWorld() : s_(std::make_unique<State>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.order_ = s_->nextOrder++;
    State::Entry e;
    e.collider = &c;
    e.ref = &c;
    s_->entries.push_back(e);
    s_->entriesChanged = true;
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (b.registered_) return;
    b.registered_ = true;
    b.order_ = s_->nextOrder++;
    s_->bodies.push_back(&b);
}

void PhysicsWorld::SwitchedOff(Collider& c) {
    ++c.epoch_;
    std::erase_if(s_->contacts, [&](const auto& kv) {
        return kv.second.a.get() == &c || kv.second.b.get() == &c;
    });
}

void PhysicsWorld::OnComponentDestroyed(Component& comp) {
    if (auto* c = dynamic_cast<Collider*>(&comp); c && c->registered_) {
        SwitchedOff(*c);
        c->registered_ = false;
        s_->entriesChanged = true;
    } else if (auto* b = dynamic_cast<Rigidbody*>(&comp); b && b->registered_) {
        std::erase(s_->bodies, b);
        b->registered_ = false;
    }
}

void PhysicsWorld::ResetSweep(GameObject& root) {
    for (auto& e : s_->entries)
        if (Collider* c = e.ref.get(); c && c->transform().IsChildOf(&root.transform())) e.hasSweepStart = false;
}

bool PhysicsWorld::IsTouching(const Collider& a, const Collider& b) const {
    auto it = s_->contacts.find(PairKey(a, b));
    return it != s_->contacts.end() && it->second.a && it->second.b;
}

size_t PhysicsWorld::contactCount() const { return s_->contacts.size(); }

void PhysicsWorld::OnFixedStep(float) { Simulate(); }

void PhysicsWorld::Simulate() {
    State& s = *s_;
    ++s.step;
    if (s.entriesChanged) {
        std::erase_if(s.entries, [](const State::Entry& e) { return !e.ref; });
        s.sorted.clear();
        for (size_t i = 0; i < s.entries.size(); ++i) s.sorted.push_back({0, static_cast<uint32_t>(i)});
        s.entriesChanged = false;
    }
    std::fill(std::begin(s.poses.key), std::end(s.poses.key), nullptr);

    // Where every volume is and where it came from.
    Vector3 cmin{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                 std::numeric_limits<float>::max()};
    Vector3 cmax = -cmin;
    bool anyBody = false;
    for (auto& e : s.entries) {
        s.Measure(e);
        if (!e.live) continue;
        anyBody = anyBody || e.body;
        Vector3 c = e.start;
        cmin = {std::min(cmin.x, c.x), std::min(cmin.y, c.y), std::min(cmin.z, c.z)};
        cmax = {std::max(cmax.x, c.x), std::max(cmax.y, c.y), std::max(cmax.z, c.z)};
    }

    // Broad phase along the axis the volumes spread most on (the road). The
    // axis only changes when another one is clearly longer, so that a
    // roughly square layout does not flip it (and force a full re-sort).
    if (cmin.x <= cmax.x) {
        Vector3 spread = cmax - cmin;
        int widest = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
        if (Get(spread, widest) > 1.5f * Get(spread, s.axis)) s.axis = widest;
    }
    float longest = 0;
    for (auto& k : s.sorted) {
        const State::Entry& e = s.entries[k.entry];
        // Volumes that are off sink to the end, out of every range.
        k.key = e.live ? Get(e.lo, s.axis) : std::numeric_limits<float>::infinity();
        if (e.live) longest = std::max(longest, Get(e.hi, s.axis) - k.key);
    }
    // Insertion sort while the list is nearly in order; a level that has
    // just appeared (or a new axis) gets a full sort instead.
    size_t budget = 4 * s.sorted.size() + 16;
    for (size_t i = 1; i < s.sorted.size() && budget > 0; ++i)
        for (size_t j = i; j > 0 && s.sorted[j - 1].key > s.sorted[j].key && budget > 0; --j, --budget)
            std::swap(s.sorted[j - 1], s.sorted[j]);
    if (budget == 0)
        std::sort(s.sorted.begin(), s.sorted.end(),
                  [](const State::Sorted& x, const State::Sorted& y) { return x.key < y.key; });

    // Narrow phase for each body volume against the candidates in its range.
    s.events.clear();
    s.nextContacts.clear();
    s.touchedKeys.clear();
    if (anyBody) {
        for (const State::Entry& a : s.entries) {
            if (!a.live || !a.body) continue;
            const float lo = Get(a.lo, s.axis) - longest, hi = Get(a.hi, s.axis);
            auto first = std::lower_bound(s.sorted.begin(), s.sorted.end(), lo,
                                          [](const State::Sorted& k, float x) { return k.key < x; });
            for (auto it = first; it != s.sorted.end() && it->key <= hi; ++it) {
                const State::Entry& b = s.entries[it->entry];
                if (&b == &a || !b.live || b.body == a.body) continue;
                if (b.body && b.bodyOrder < a.bodyOrder) continue;  // met from b's side
                if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
                if (a.lo.x > b.hi.x || a.hi.x < b.lo.x || a.lo.y > b.hi.y || a.hi.y < b.lo.y ||
                    a.lo.z > b.hi.z || a.hi.z < b.lo.z)
                    continue;
                Hit hit = Sweep(a.AtStart(), b.AtStart(), a.motion - b.motion);
                if (!hit.touched) continue;
                const uint64_t key = PairKey(*a.collider, *b.collider);
                const State::OrderKey order{a.bodyOrder, a.collider->order_, b.collider->order_};
                const bool was = s.contacts.count(key) > 0;
                Ref<Collider> ra(a.collider), rb(b.collider);
                s.touchedKeys.push_back(key);
                if (!was) s.events.push_back({ra, rb, a.collider->epoch_, b.collider->epoch_, order, true});
                if (hit.atEnd) s.nextContacts[key] = {ra, rb, order};
                else s.events.push_back({ra, rb, a.collider->epoch_, b.collider->epoch_, order, false});
            }
        }
    }
    // Contacts that were not met again have ended; those whose volume is no
    // longer live (destroyed, switched off this frame) end without a call.
    std::sort(s.touchedKeys.begin(), s.touchedKeys.end());
    for (auto& [key, contact] : s.contacts) {
        if (std::binary_search(s.touchedKeys.begin(), s.touchedKeys.end(), key)) continue;
        Collider* a = contact.a.get();
        Collider* b = contact.b.get();
        if (!a || !b || a->liveStep_ != s.step || b->liveStep_ != s.step) continue;
        s.events.push_back({contact.a, contact.b, a->epoch_, b->epoch_, contact.order, false});
    }
    s.contacts.swap(s.nextContacts);

    // The next sweep starts here, whatever the handlers below do.
    for (auto& e : s.entries)
        if (e.live) {
            e.start = e.world.center;
            e.hasSweepStart = true;
            e.sweepEpoch = e.collider->epoch_;
        }

    std::sort(s.events.begin(), s.events.end(), [](const State::Event& x, const State::Event& y) {
        return x.order != y.order ? x.order < y.order : x.enter > y.enter;
    });
    auto events = std::move(s.events);  // handlers may run another pass
    s.events.clear();
    std::vector<Ref<Component>> sideA, sideB;
    auto collect = [](Collider& c, std::vector<Ref<Component>>& out) {
        out.clear();
        for (auto& comp : c.gameObject()->components()) out.emplace_back(comp.get());
        Rigidbody* body = c.attachedRigidbody();
        if (body && body->gameObject() != c.gameObject())
            for (auto& comp : body->gameObject()->components()) out.emplace_back(comp.get());
    };
    // Still on, and not switched off since the event was found.
    auto stillLive = [](const Collider* c, uint32_t epoch) {
        return c && c->epoch_ == epoch && c->isActiveAndEnabled() && !c->destroyPending();
    };
    for (const State::Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!stillLive(a, e.epochA) || !stillLive(b, e.epochB)) continue;
        collect(*a, sideA);
        collect(*b, sideB);
        auto deliver = [&](std::vector<Ref<Component>>& side, const Ref<Collider>& other) {
            for (auto& r : side) {
                Collider* o = other.get();
                if (!o) return;
                Component* c = r.get();
                if (!c || c->destroyPending()) continue;
                if (e.enter) c->OnTriggerEnter(o);
                else c->OnTriggerExit(o);
            }
        };
        deliver(sideA, e.b);
        if (e.a) deliver(sideB, e.a);
    }
}

// ---- components -----------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* b = t->gameObject()->GetComponent<Rigidbody>(); b && !b->destroyPending()) return b;
    return nullptr;
}

Bounds Collider::bounds() const {
    Volume v = WorldVolume(*this, WorldPose(transform(), nullptr));
    return {v.center - v.extent, v.center + v.extent};
}

void Collider::VisitFields(FieldVisitor& v) { Field(v, "isTrigger", isTrigger); }

void Collider::Awake() {
    if (auto* p = world().GetService<PhysicsWorld>()) p->Add(*this);
}

void Collider::OnDisable() {
    if (auto* p = world().GetService<PhysicsWorld>(); p && registered_) p->SwitchedOff(*this);
}

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    Field(v, "center", center);
    Field(v, "size", size);
}

void BoxCollider::CheckRules(RuleChecker& r) const {
    r.Require(size.x >= 0 && size.y >= 0 && size.z >= 0, "size", "must not be negative");
}

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    Field(v, "center", center);
    Field(v, "radius", radius);
}

void SphereCollider::CheckRules(RuleChecker& r) const { r.Require(radius >= 0, "radius", "must not be negative"); }

void Rigidbody::VisitFields(FieldVisitor& v) { Field(v, "isKinematic", isKinematic); }

void Rigidbody::Awake() {
    if (auto* p = world().GetService<PhysicsWorld>()) p->Add(*this);
}

// ---- facade and set-up -------------------------------------------------------------

PhysicsWorld* Physics::service() {
    World* w = World::current();
    return w ? w->GetService<PhysicsWorld>() : nullptr;
}

void Physics::ResetSweep(GameObject* root) {
    if (auto* p = service(); p && root) p->ResetSweep(*root);
}

bool Physics::IsTouching(const Collider* a, const Collider* b) {
    auto* p = service();
    return p && a && b && p->IsTouching(*a, *b);
}

void InstallPhysics(World& world) {
    if (world.GetService<PhysicsWorld>()) return;
    auto& p = world.AddService<PhysicsWorld>();
    for (Rigidbody* b : world.FindObjectsOfType<Rigidbody>(true)) p.Add(*b);
    for (Collider* c : world.FindObjectsOfType<Collider>(true)) p.Add(*c);
}

}  // namespace eng

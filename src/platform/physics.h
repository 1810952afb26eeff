#pragma once
// Trigger volumes: box and sphere colliders, the bodies that move them, and
// the contact service that tells both objects when two volumes start or stop
// overlapping.
//
// Contacts, once per fixed step (PhysicsWorld::OnFixedStep):
// - A body is an object with a Rigidbody; its volumes are the colliders on
//   that object and on its children, up to the next Rigidbody below. Each
//   body volume is tested against every volume of other bodies and against
//   every volume that belongs to no body. Two volumes of the same body, or
//   two volumes of no body, never meet. At least one of the two must be a
//   trigger (isTrigger); there is no solid-body simulation.
// - Every volume is swept from where it was at the previous fixed step to
//   where it is now (straight-line motion, orientation as it is now), so a
//   thin gate is never stepped over, at any speed or frame time. A volume
//   that was not live at the previous step is tested where it is.
// - OnTriggerEnter(other) is called once when a contact starts: staying
//   inside does not fire again. OnTriggerExit(other) follows when the volumes
//   no longer overlap at the end of a step; a volume swept right through
//   another within one step gets both calls in that step.
// - The calls go to every component of the volume's object and, when the
//   body's Rigidbody sits on an ancestor, of that object too; first to the
//   body's side (of two bodies, the one created first), then to the other. They
//   reach disabled components as well, so a handler may enable them. Calls
//   within a step come in a fixed order: by the creation order of the body,
//   then of its volume, then of the other volume (creation order meaning the
//   order in which the components woke up).
// - A disabled volume, or one on an inactive or destroyed object, never
//   fires. Switching a volume off (disabling it or deactivating its object)
//   ends its contacts silently: no exit is delivered, and the contact is
//   forgotten, so switching it on again while inside fires enter again. A
//   call still pending in the same step for a volume switched off by an
//   earlier handler is dropped.
// - The Rigidbody's own enabled flag plays no part; switch the volumes.
#include <cstdint>
#include <memory>

#include "platform/object.h"
#include "platform/vec.h"
#include "platform/world.h"

namespace eng {

class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
    Vector3 min, max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    bool Contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

// Base of the volumes. Its on/off switch is the component's enabled flag.
class Collider : public Component {
public:
    enum class Shape { Box, Sphere };

    // Triggers report contacts; this engine has no solid bodies, so a volume
    // is a trigger unless the editor says otherwise.
    bool isTrigger = true;

    Shape shape() const { return shape_; }
    // The nearest Rigidbody on this object or an ancestor, or null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the volume as it is now.
    Bounds bounds() const;

    void VisitFields(FieldVisitor& v) override;
    void Awake() final;
    void OnDisable() final;

protected:
    explicit Collider(Shape s) : shape_(s) {}

private:
    friend class PhysicsWorld;
    Shape shape_;
    uint64_t order_ = 0;      // registration order, for the order of calls
    uint64_t liveStep_ = 0;   // the last step that found it live
    uint32_t epoch_ = 0;      // bumped each time it is switched off
    bool registered_ = false;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    Vector3 center{};          // local
    Vector3 size{1, 1, 1};     // local; rotation and lossy scale apply
    void VisitFields(FieldVisitor& v) override;
    void CheckRules(RuleChecker& r) const override;
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    Vector3 center{};
    float radius = 0.5f;  // scaled by the largest axis of the lossy scale
    void VisitFields(FieldVisitor& v) override;
    void CheckRules(RuleChecker& r) const override;
};

// Marks a moving body: its volumes are swept and meet the others.
class Rigidbody final : public Component {
public:
    bool isKinematic = true;  // moved by code, not by forces (the only kind here)
    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    friend class PhysicsWorld;
    uint64_t order_ = 0;
    bool registered_ = false;
};

// The contact service of one world.
class PhysicsWorld final : public Service {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnFixedStep(float dt) override;
    void OnComponentDestroyed(Component& c) override;

    // One contact pass, as a fixed step runs it.
    void Simulate();
    // Whether the two volumes are in contact after the last step.
    bool IsTouching(const Collider& a, const Collider& b) const;
    size_t contactCount() const;
    // The volumes of this object and its children are tested where they are
    // at the next step, not swept from where they were: use it after placing
    // an object somewhere new.
    void ResetSweep(GameObject& root);

    // Called by the components themselves.
    void Add(Collider& c);
    void Add(Rigidbody& b);
    void SwitchedOff(Collider& c);

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Static facade over the current world's contact service; each call does
// nothing (or answers false) when no service is installed.
class Physics {
public:
    static PhysicsWorld* service();
    static void ResetSweep(GameObject* root);
    static bool IsTouching(const Collider* a, const Collider* b);
};

// Adds the contact service to a world (once) and takes in the volumes and
// bodies that already exist in it.
void InstallPhysics(World& world);
// Registers BoxCollider, SphereCollider, Rigidbody, PathCreator and
// PathFollower for scene files.
void RegisterPhysicsComponents();

}  // namespace eng

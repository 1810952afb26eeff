/*
 * Implements game objects and the components they own: activation down the hierarchy, attaching,
 * and calling operations and routines by name. A change of active state is compared with the state
 * before it, then passed to the world for the object's components and on to its children. Names
 * are resolved through the registry info a component receives in Attach, while timers and routines
 * are forwarded to the world's scheduler.
 */
#include "platform/object.h"

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace eng {

GameObject::GameObject(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

// An object is active when its own switch is on and its parent, if any, is active in the
// hierarchy. The epoch stored with the result records which state of the hierarchy it was computed
// for.
void GameObject::RefreshActiveCache() const {
    const Transform* parent = transform_.parent();
    activeCache_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
    activeCacheEpoch_ = hierarchyEpoch_;
}

// For Root/Arm/Hand the size is 4 + 3 + 4 plus 2 slashes, 13; Hand is written at 9, Arm at 5 and
// Root at 0.
std::string GameObject::Path() const {
    // Sized first and filled from the end: one allocation, however deep.
    size_t size = name_.size();
    for (const Transform* t = transform_.parent(); t; t = t->parent()) size += t->gameObject()->name_.size() + 1;
    std::string p(size, '/');
    size_t end = size;
    const GameObject* g = this;
    for (;;) {
        end -= g->name_.size();
        p.replace(end, g->name_.size(), g->name_);
        const Transform* up = g->transform_.parent();
        if (!up) break;
        --end;  // the '/' already there
        g = up->gameObject();
    }
    return p;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Must be read before the switch changes. Under an inactive parent the state is false before
    // and after, so only the switch is stored and no hook runs.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    HierarchyChanged();
    PropagateActivation(was);
}

void GameObject::PropagateActivation(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive || loading_) return;
    // Components first, then children in order, the way a tree is walked.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (now) world_->ActivateComponent(*c);
        else world_->DeactivateComponent(*c);
        // A hook may have changed our state again; stop following this change.
        if (activeInHierarchy() != now) return;
    }
    auto children = transform_.children();  // hooks may reparent
    for (Transform* child : children) {
        GameObject* g = child->gameObject();
        // Children switched off themselves were inactive before and stay so; one that a hook has
        // moved to another parent no longer follows this object.
        if (!g->activeSelf_ || child->parent() != &transform_) continue;
        // A child with its own switch on shared this object's previous state, which is the
        // opposite of `now`.
        g->PropagateActivation(!now);
    }
}

// Takes ownership; the returned pointer stays valid because the component itself does not move.
// Owner and info are set before the world hears of it, and activation waits if the object is
// loading or inactive.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    if (!raw->info_) raw->info_ = Registry::instance().Find(typeid(*raw));
    components_.push_back(std::move(c));
    world_->OnComponentAttached(*raw);
    if (!loading_ && activeInHierarchy()) world_->ActivateComponent(*raw);
    return raw;
}

Component::~Component() = default;

std::string Component::TypeName() const {
    return info_ ? info_->name : std::string(typeid(*this).name());
}

void Component::SetEnabled(bool e) {
    if (e == enabled_) return;
    // Stored before the world is told, so the world sees the new value.
    enabled_ = e;
    world().ComponentEnabledChanged(*this);
}

void Component::Invoke(std::string_view op, float delay) { world().scheduler().Invoke(*this, op, delay); }
void Component::InvokeRepeating(std::string_view op, float delay, float repeat) {
    world().scheduler().Invoke(*this, op, delay, repeat);
}
void Component::CancelInvoke() { world().scheduler().CancelInvoke(*this); }
void Component::CancelInvoke(std::string_view op) { world().scheduler().CancelInvoke(*this, op); }
bool Component::IsInvoking() const { return world().scheduler().IsInvoking(*this); }
bool Component::IsInvoking(std::string_view op) const { return world().scheduler().IsInvoking(*this, op); }

// Returns 0 when nothing was started, as does the overload that takes a name.
RoutineId Component::StartCoroutine(Routine routine) {
    if (!gameObject_->activeInHierarchy()) {
        log::Warning("Routine not started: " + gameObject_->Path() + " is inactive");
        return 0;
    }
    return world().scheduler().Start(*this, std::move(routine));
}

RoutineId Component::StartCoroutine(std::string_view name) {
    auto* fn = info_ ? info_->FindRoutine(name) : nullptr;
    if (!fn) {
        log::Error("No routine named " + std::string(name) + " on " + TypeName());
        return 0;
    }
    return StartCoroutine((*fn)(*this));
}

void Component::StopCoroutine(RoutineId id) { world().scheduler().Stop(id); }
void Component::StopAllCoroutines() { world().scheduler().StopAll(*this); }

// Passes a default argument and reports an unknown operation just by returning false; Call::Invoke
// logs an error for it.
bool Component::CallOperation(std::string_view op) {
    auto* fn = info_ ? info_->FindOperation(op) : nullptr;
    if (!fn) return false;
    (*fn)(*this, OpArg{});
    return true;
}

bool Call::Invoke() const {
    Component* c = target.get();
    // A null target is skipped without a log entry.
    if (!c) return false;
    auto* fn = c->info() ? c->info()->FindOperation(op) : nullptr;
    if (!fn) {
        log::Error("No operation " + op + " on " + c->TypeName() + " of " + c->gameObject()->Path());
        return false;
    }
    (*fn)(*c, arg);
    return true;
}

}  // namespace eng

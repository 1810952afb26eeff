#pragma once
// Game objects and their components: the engine's object model.
//
// A GameObject has a name, a tag, an active flag, a Transform and components.
// Objects are owned by the World; game code holds Ref<T> handles, which read
// as null once the object is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/transform.h"

namespace eng {

class Collider;
class Component;
class Registry;
class FieldVisitor;
class RuleChecker;
class SceneLoader;
struct LoaderAccess;
class World;
struct ComponentInfo;

// `c` as a T, or null: dynamic_cast, with the answer for each (T, dynamic
// type) pair remembered, since GetComponent runs a cast per component and
// GCC's dynamic_cast compares type names as strings.
template <class T>
T* ComponentAs(Component* c);
template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<T>(const_cast<Component*>(c));
}

class GameObject final : public Object {
public:
    GameObject(World* world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    // Cached: every phase asks it of every component, and walking up the
    // parents each time was most of a frame's cost.
    bool activeInHierarchy() const {
        if (activeCacheEpoch_ != hierarchyEpoch_) RefreshActiveCache();
        return activeCache_;
    }
    // Any change of an active flag or of a parent invalidates every cache.
    static void HierarchyChanged() { ++hierarchyEpoch_; }
    // Grows with every such change: a cache of what is active may compare it.
    static uint64_t hierarchyEpoch() { return hierarchyEpoch_; }
    // Activation runs Awake/OnEnable (or OnDisable) on every component of the
    // subtree whose active-in-hierarchy state changes.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    // "/"-separated names from the root, for messages and scene references.
    std::string Path() const;

    // Adds a component with the full lifecycle: Awake and OnEnable at once
    // when the object is active (or as soon as it first becomes active),
    // Start before its first update.
    template <class T>
    T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyPending() const { return destroyPending_; }
    bool persistent() const { return persistent_; }

private:
    friend class World;
    friend class Transform;
    friend class SceneLoader;
    friend struct LoaderAccess;
struct LoaderAccess;
    Component* Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject()->CollectInChildren(out, includeInactive);
    }
    // Brings every component of the subtree in line with its new
    // active-in-hierarchy state.
    void PropagateActivation(bool wasActive);

    void RefreshActiveCache() const;
    static inline uint64_t hierarchyEpoch_ = 1;
    mutable uint64_t activeCacheEpoch_ = 0;
    mutable bool activeCache_ = false;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool dead_ = false;  // destroyed; freed at the world's next sweep
    bool persistent_ = false;
    bool loading_ = false;  // built by the scene loader; lifecycle waits for the whole tree
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Base of all behaviour. Lifecycle hooks are virtual and empty by default.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    World& world() const { return gameObject_->world(); }
    const ComponentInfo* info() const { return info_; }
    // The registered type name, or the C++ name for unregistered types.
    std::string TypeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }
    bool destroyPending() const { return destroyPending_ || gameObject_->destroyPending(); }

    template <class T>
    T* GetComponent() const { return gameObject_->GetComponent<T>(); }

    // Editor fields, declared once: the scene loader, the validator and the
    // developer console all go through this.
    virtual void VisitFields(FieldVisitor&) {}
    // Data rules the content must keep; the validator reports each breach.
    virtual void CheckRules(RuleChecker&) const {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // Deferred calls of a named operation; they belong to this component and
    // die with it. They keep running while the object is inactive.
    void Invoke(std::string_view op, float delaySeconds);
    void InvokeRepeating(std::string_view op, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view op);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view op) const;

    // Stepped routines; they stop when the object is deactivated or destroyed.
    RoutineId StartCoroutine(Routine routine);
    RoutineId StartCoroutine(std::string_view name);  // a routine declared by name
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Calls an operation declared for this component's type; false when the
    // type has no operation of that name.
    bool CallOperation(std::string_view op);

    // The stepped phases a component takes part in: only the ones its type
    // overrides, so that the frame visits just the components with work in
    // a phase (most have none in any).
    enum Phase : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };
    uint8_t phases() const { return phases_; }

private:
    friend class GameObject;
    friend class World;
    friend class Registry;
    friend struct LoaderAccess;
    template <class T>
    friend struct PhasesOf;
    GameObject* gameObject_ = nullptr;
    const ComponentInfo* info_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // between OnEnable and OnDisable
    bool destroyPending_ = false;
    bool startQueued_ = false;
    bool dead_ = false;  // destroyed; freed at the world's next sweep
    uint64_t sequence_ = 0;  // creation order, for stable phase order
    uint8_t phases_ = kAllPhases;  // a type unknown at creation is stepped in every phase
};

// The phases type T overrides. `&T::Update` names Component::Update exactly
// when neither T nor a base between them declares one; a declaration this
// cannot see (private, overloaded) counts as an override.
template <class T>
struct PhasesOf {
    template <class F>
    static constexpr bool Inherited(F) { return false; }
    static constexpr bool Inherited(void (Component::*)()) { return true; }
    static constexpr uint8_t value() {
        uint8_t m = 0;
        if constexpr (requires { &T::FixedUpdate; }) {
            if (!Inherited(&T::FixedUpdate)) m |= Component::kFixedUpdate;
        } else {
            m |= Component::kFixedUpdate;
        }
        if constexpr (requires { &T::Update; }) {
            if (!Inherited(&T::Update)) m |= Component::kUpdate;
        } else {
            m |= Component::kUpdate;
        }
        if constexpr (requires { &T::LateUpdate; }) {
            if (!Inherited(&T::LateUpdate)) m |= Component::kLateUpdate;
        } else {
            m |= Component::kLateUpdate;
        }
        return m;
    }
    static void Mark(Component& c) { c.phases_ = value(); }
};

template <class T>
T* ComponentAs(Component* c) {
    if (!c) return nullptr;
    struct Known {
        const std::type_info* type;
        bool is;
    };
    // One list per T of the dynamic types seen so far; a handful each.
    static std::vector<Known> known;
    const std::type_info* type = &typeid(*c);
    for (const Known& k : known)
        if (k.type == type) {
            if (!k.is) return nullptr;
            if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
            else return dynamic_cast<T*>(c);
        }
    T* t = dynamic_cast<T*>(c);
    known.push_back({type, t != nullptr});
    return t;
}

template <class T>
T* GameObject::AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    PhasesOf<T>::Mark(*raw);
    Attach(std::move(c));
    return raw;
}

}  // namespace eng

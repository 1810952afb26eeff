/*
 * Runs a game world frame by frame: it owns the objects, calls the component hooks in order and
 * lets the services in between. An activated component waits in the start queue, moves to added_
 * when started, and is merged into the phase lists that Step walks. Destroy only queues; the hooks
 * run after the phases, in FlushDestroyed. Death itself has two stages: flags and a released
 * handle first, then Sweep frees the memory once no phase is running. Scene loads and restarts
 * wait for that same point at the end of the frame.
 */
#include "platform/world.h"

#include <algorithm>
#include <atomic>
#include <iterator>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene_loader.h"

namespace eng {

World* World::current_ = nullptr;

size_t World::NextServiceId() {
    // One counter serves all worlds, and it is atomic, so callers on different threads still get
    // different numbers.
    static std::atomic<size_t> next{0};
    return next++;
}

// Worlds nest: the new one becomes current and remembers the one before it, which the destructor
// puts back.
World::World() : previous_(current_) { current_ = this; }

World::~World() {
    // From here ActivateComponent does nothing, so objects made by an OnDestroy hook never wake up
    // in a dying world.
    tearingDown_ = true;
    World* outer = current_;
    current_ = this;  // OnDestroy hooks talk to this world
    for (auto* root : roots()) DestroyNow(root);
    componentGraveyard_.clear();
    objects_.clear();
    // Services go last because DestroyNow still reports components and objects to them.
    services_.clear();
    // Goes back to the previous world only if this one was current; another world that was current
    // stays so.
    current_ = outer == this ? previous_ : outer;
}

void World::DestroyImmediate(GameObject* obj) {
    if (!obj || obj->dead_) return;
    // The hooks run before this call returns. Inside a frame the Sweep below does nothing, so the
    // memory lasts until the frame ends.
    DestroyNow(obj);
    Sweep();
}

size_t World::objectCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->dead_; }));
}


// ---- objects ------------------------------------------------------------------

GameObject* World::AdoptObject(std::unique_ptr<GameObject> obj) {
    // The vector owns objects through pointers, so the address handed out stays valid when the
    // vector grows.
    objects_.push_back(std::move(obj));
    return objects_.back().get();
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    GameObject* g = AdoptObject(std::make_unique<GameObject>(this, std::move(name)));
    if (parent) g->transform().SetParent(parent, false);
    return g;
}

GameObject* World::Instantiate(const Template& tmpl, Transform* parent) {
    if (!tmpl) {
        log::Error("Instantiate: empty template");
        return nullptr;
    }
    return SceneLoader::Instantiate(*this, tmpl, parent);
}

GameObject* World::Instantiate(const Template& tmpl, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!tmpl) {
        log::Error("Instantiate: empty template");
        return nullptr;
    }
    return SceneLoader::Instantiate(*this, tmpl, parent, &position, &rotation);
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->destroyPending_) return;
    // The flag keeps an object from being queued twice. Until FlushDestroyed reaches it, the
    // object is still in the tree and its OnDestroy has not run.
    obj->destroyPending_ = true;
    destroyQueue_.push_back(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    componentDestroyQueue_.push_back(c);
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Transform* root = &obj->transform();
    while (root->parent()) root = root->parent();
    // Only the root is marked because LoadSceneNow looks at roots alone, so the whole tree around
    // obj survives a load.
    root->gameObject()->persistent_ = true;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->dead_ && !o->transform().parent()) out.push_back(o.get());
    return out;
}

GameObject* World::Find(std::string_view path) const {
    // For "A/B/C", first is "A" and rest is "B/C": a root named A is sought and the rest is looked
    // up below it. A name without a slash matches an object at any depth.
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    bool isPath = path.find('/') != std::string_view::npos;
    // Names first: asking every object whether it is active would refresh
    // each one's cached state after any activation change.
    for (auto& o : objects_) {
        GameObject* g = o.get();
        if (g->dead_) continue;
        if (!isPath) {
            if (g->name() == path && g->activeInHierarchy()) return g;
        } else if (!g->transform().parent() && g->name() == first && g->activeInHierarchy()) {
            Transform* t = g->transform().Find(rest);
            // An inactive match does not end the search; a later root of the same name may still
            // hold an active one.
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->dead_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->dead_ && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// ---- component lifecycle -------------------------------------------------------

void World::OnComponentAttached(Component& c) {
    // The rising number breaks ties between components of equal execution order, so the earlier
    // attached one runs first.
    c.sequence_ = nextSequence_++;
}

void World::ActivateComponent(Component& c) {
    if (c.destroyPending_ || tearingDown_) return;
    if (!c.awoken_) {
        // Each flag is set before its hook runs, so a hook that leads back here does not run a
        // second time. Awake comes once in a component's life, even for a disabled one; OnEnable
        // comes again after each OnDisable.
        c.awoken_ = true;
        c.Awake();
        // Awake may have deactivated the object or disabled the component.
        if (!c.gameObject()->activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.onEnableCalled_) {
        c.onEnableCalled_ = true;
        c.OnEnable();
        // Start is queued on the first enabling only; startQueued_ prevents a second entry when
        // the component is switched off and on before its Start.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    }
}

void World::DeactivateComponent(Component& c) {
    if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
    // Deactivating an object stops its routines; deferred calls and tweens go on.
    scheduler_.StopAll(c);
}

void World::ComponentEnabledChanged(Component& c) {
    // Nothing is lost by returning here: the later activation reads enabled_ itself. Unlike
    // deactivating the object, disabling a component leaves its routines running.
    if (!c.gameObject()->activeInHierarchy() || c.gameObject()->loading_) return;
    if (c.enabled_) {
        ActivateComponent(c);
    } else if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
}

void World::ActivateLoadedTree(const std::vector<GameObject*>& objs) {
    std::vector<Component*> comps;
    for (GameObject* g : objs) {
        // Until this is cleared, ComponentEnabledChanged ignores the object, so setting fields
        // during loading fires no hooks.
        g->loading_ = false;
        for (auto& c : g->components_) comps.push_back(c.get());
    }
    // The sort is stable, so components of equal execution order wake in the order of objs and of
    // their place on the object.
    std::stable_sort(comps.begin(), comps.end(), [](const Component* a, const Component* b) {
        int oa = a->info_ ? a->info_->executionOrder : 0;
        int ob = b->info_ ? b->info_->executionOrder : 0;
        return oa < ob;
    });
    for (Component* c : comps) {
        Ref<Component> alive(c);
        if (alive && c->gameObject()->activeInHierarchy()) ActivateComponent(*c);
    }
}

void World::RunPendingStarts() {
    // Starts run in execution order, then creation order; a Start that adds
    // components queues more, which run in this same pass.
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        // The batch is taken out first, so a Start that queues more fills the empty queue and the
        // outer loop picks it up.
        batch.swap(startQueue_);
        std::vector<Ref<Component>> refs;
        refs.reserve(batch.size());
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            int oa = a->info_ ? a->info_->executionOrder : 0;
            int ob = b->info_ ? b->info_->executionOrder : 0;
            return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
        });
        // Handles are taken before the first Start of the batch, so a component destroyed by an
        // earlier Start reads as null below.
        for (Component* c : batch) refs.emplace_back(c);
        for (auto& r : refs) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared even when Start is skipped, so that a component disabled meanwhile is queued
            // again when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || c->destroyPending() || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            // Only started components are stepped: objects that never
            // became active (a level's unrevealed cars) cost the phases nothing.
            added_.push_back(c);
            c->Start();
        }
    }
}

void World::MergeAdded() {
    if (added_.empty()) return;
    auto key = [](const Component* x) {
        return std::pair<int, uint64_t>(x->info_ ? x->info_->executionOrder : 0, x->sequence_);
    };
    auto insert = [&](std::vector<Component*>& list, Component* c) {
        // Keeps the list sorted by execution order, then sequence. With keys (0,3), (0,8) and
        // (5,1), a new (0,6) goes in before (0,8), the first greater key.
        auto pos = std::upper_bound(list.begin(), list.end(), c,
                                    [&](const Component* a, const Component* b) { return key(a) < key(b); });
        list.insert(pos, c);
    };
    for (Component* c : added_) {
        if (c->phases_ & Component::kFixedUpdate) insert(fixedUpdates_, c);
        if (c->phases_ & Component::kUpdate) insert(updates_, c);
        if (c->phases_ & Component::kLateUpdate) insert(lateUpdates_, c);
    }
    added_.clear();
}

// A snapshot of every component, safe to take in the middle of a phase
// (pausing for an ad can happen inside an Update).
std::vector<Ref<Component>> World::LiveComponents() const {
    std::vector<Component*> all;
    for (auto& o : objects_)
        if (!o->dead_)
            for (auto& c : o->components_)
                if (!c->dead_) all.push_back(c.get());
    std::stable_sort(all.begin(), all.end(), [](const Component* a, const Component* b) {
        int oa = a->info_ ? a->info_->executionOrder : 0;
        int ob = b->info_ ? b->info_->executionOrder : 0;
        return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    });
    // Inactive, disabled and not yet awoken components are included, so a caller that minds must
    // filter, as Quit does with awoken_.
    return std::vector<Ref<Component>>(all.begin(), all.end());
}

template <class F>
void World::ForEachLive(std::vector<Component*>& list, F&& f) {
    MergeAdded();
    // Components added during the phase are merged at the next phase; the
    // ones destroyed are only flagged until the end of the frame.
    const size_t count = list.size();
    // No entry is erased during the loop because Sweep holds back while inFrame_ is set, so the
    // indexes and pointers stay good.
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || c->destroyPending_ || !c->started_ || !c->enabled_) continue;
        if (!c->gameObject()->activeInHierarchy()) continue;
        f(*c);
    }
}

// ---- destruction -------------------------------------------------------------

void World::DestroyComponentNow(Component* c) {
    if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
    }
    // A component that never woke gets no OnDestroy. The handle is released only further down, so
    // hooks and services can still reach the component through it.
    if (c->awoken_) c->OnDestroy();
    scheduler_.StopAll(*c);
    scheduler_.CancelInvoke(*c);
    for (auto& s : services_) s->OnComponentDestroyed(*c);
    // Phases skip it from now on; the sweep takes it out of the lists.
    c->destroyPending_ = true;
    c->dead_ = true;
    c->ReleaseHandle();
    sweepNeeded_ = true;
}

void World::DestroyNow(GameObject* obj) {
    // Children first so that a parent's OnDestroy still sees a whole tree
    // being taken down from the leaves.
    auto children = obj->transform().children();
    for (Transform* child : children) DestroyNow(child->gameObject());
    for (auto& c : obj->components_) DestroyComponentNow(c.get());
    for (auto& s : services_) s->OnObjectDestroyed(*obj);
    obj->transform().DetachFromParent();
    obj->destroyPending_ = true;
    obj->dead_ = true;
    obj->ReleaseHandle();
    sweepNeeded_ = true;
}

void World::Sweep() {
    // Running phases still walk these lists and hold plain pointers. sweepNeeded_ stays set, so
    // the call at the end of the frame does the work.
    if (inFrame_ || !sweepNeeded_) return;
    sweepNeeded_ = false;
    auto dead = [](const Component* c) { return !c || c->dead_; };
    // The lists are cleaned before anything is freed, because the test reads dead_ through the
    // pointer.
    std::erase_if(fixedUpdates_, dead);
    std::erase_if(updates_, dead);
    std::erase_if(lateUpdates_, dead);
    std::erase_if(added_, dead);
    std::erase_if(startQueue_, dead);
    // Dead objects are moved aside first, so objects_ holds only live ones by the time their
    // destructors run.
    std::vector<std::unique_ptr<GameObject>> doomed;
    auto keep = std::stable_partition(objects_.begin(), objects_.end(), [](auto& o) { return !o->dead_; });
    std::move(keep, objects_.end(), std::back_inserter(doomed));
    objects_.erase(keep, objects_.end());
    componentGraveyard_.clear();
    doomed.clear();
}

void World::FlushDestroyed() {
    // OnDestroy hooks may call Destroy again. Both queues are emptied into locals and the loop
    // repeats until no new requests appear.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            Ref<Component> alive(c);
            if (!alive || c->gameObject()->destroyPending_) continue;
            GameObject* g = c->gameObject();
            DestroyComponentNow(c);
            auto& list = g->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                // The component leaves its object now but keeps its memory until Sweep has taken
                // it out of the phase lists.
                componentGraveyard_.push_back(std::move(*it));
                list.erase(it);
            }
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<Ref<GameObject>> refs(objs.begin(), objs.end());
        for (auto& r : refs)
            if (GameObject* g = r.get()) DestroyNow(g);
    }
    Sweep();
}

// ---- scenes ----------------------------------------------------------------------

bool World::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) {
        log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    // A bad index has returned by now with the old scene untouched. From here the old scene is
    // gone, even if loading the new one fails.
    for (auto* root : roots())
        if (!root->persistent_) DestroyNow(root);
    Sweep();
    activeScene_ = buildIndex;
    std::string error;
    if (!SceneLoader::LoadScene(*this, buildScenes_[static_cast<size_t>(buildIndex)], &error)) {
        log::Error(error);
        return false;
    }
    return true;
}

void World::RequestRestart() {
    // A handler takes over the restart entirely; without one, Step carries it out at the end of a
    // frame.
    if (restartHandler_) restartHandler_();
    else restartPending_ = true;
}

// ---- frame -----------------------------------------------------------------------

void World::Step(float unscaledDt) {
    current_ = this;
    inFrame_ = true;
    Time& t = time_;
    t.frameCount++;
    t.realtimeSinceStartup += unscaledDt;
    const bool isPaused = paused();
    // Real time above runs on during a pause, while these deltas drop to zero. With a step of 0.02
    // and a timeScale of 0.5, deltaTime is 0.01.
    t.unscaledDeltaTime = isPaused ? 0.0f : unscaledDt;
    t.deltaTime = isPaused ? 0.0f : unscaledDt * t.timeScale;
    t.unscaledTime += t.unscaledDeltaTime;
    t.time += t.deltaTime;

    // Runs during a pause too, so services can go on with work that must not wait, such as cutting
    // off overdue web requests.
    for (auto& s : services_) s->OnInput();

    if (!isPaused) {
        RunPendingStarts();
        // Fixed steps, at most a third of a second's worth per frame so that
        // a long stall does not spiral.
        fixedAccumulator_ = std::min(fixedAccumulator_ + t.deltaTime, 0.34);
        // The tolerance lets a step run when rounding leaves the sum a hair short; the small debt
        // carries over to the next frame. With a fixedDeltaTime of 0.02, the cap allows about 17
        // steps.
        while (fixedAccumulator_ + kStepTolerance >= t.fixedDeltaTime) {
            fixedAccumulator_ -= t.fixedDeltaTime;
            t.fixedTime += t.fixedDeltaTime;
            t.inFixedStep = true;
            ForEachLive(fixedUpdates_, [](Component& c) { c.FixedUpdate(); });
            for (auto& s : services_) s->OnFixedStep(t.fixedDeltaTime);
            scheduler_.RunFixedStepRoutines();
            t.inFixedStep = false;
        }
        // Components activated during the fixed steps get their Start here, before their first
        // Update. Those activated in Update or later wait for the next frame.
        RunPendingStarts();
        ForEachLive(updates_, [](Component& c) { c.Update(); });
        scheduler_.RunDeferred();
        scheduler_.RunRoutines();
        for (auto& s : services_) s->OnAfterRoutines();
        ForEachLive(lateUpdates_, [](Component& c) { c.LateUpdate(); });
    }
    for (auto& s : services_) s->OnRender();

    // Must be cleared before FlushDestroyed, whose Sweep would otherwise free nothing.
    inFrame_ = false;
    FlushDestroyed();
    if (restartPending_) {
        restartPending_ = false;
        // A restart overrides a scene load requested in the same frame.
        pendingScene_ = -1;
        ++restarts_;
        // Persistent roots go as well, unlike in an ordinary scene load.
        for (auto* root : roots()) DestroyNow(root);
        Sweep();
        time_.timeScale = 1;
        if (!LoadSceneNow(0)) sceneLoadFailed_ = true;
        return;
    }
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Cleared before loading, so a scene requested while this one loads is kept for the next
        // Step.
        pendingScene_ = -1;
        if (!LoadSceneNow(index)) sceneLoadFailed_ = true;
    }
}

void World::SetPaused(PauseReason reason, bool on) {
    bool before = paused();
    // Each reason has its own bits in the mask, so ending one leaves the others in force. Hooks
    // hear only of a change in the overall state.
    if (on) pauseMask_ |= static_cast<unsigned>(reason);
    else pauseMask_ &= ~static_cast<unsigned>(reason);
    bool after = paused();
    if (before == after) return;
    for (auto& s : services_) s->OnPause(after);
    // Handles are used because one component's hook may destroy another that is still to be told.
    std::vector<Ref<Component>> refs = LiveComponents();
    for (auto& r : refs)
        if (Component* c = r.get()) c->OnApplicationPause(after);
}

void World::Quit() {
    if (quitDelivered_) return;
    // Set before the hooks, so a hook that calls Quit again does not start a second round.
    quitDelivered_ = true;
    std::vector<Ref<Component>> refs = LiveComponents();
    for (auto& r : refs)
        if (Component* c = r.get(); c && c->awoken_) c->OnApplicationQuit();
    // Services hear of it after the components, whose quit hooks can therefore still use them.
    for (auto& s : services_) s->OnQuit();
}

}  // namespace eng

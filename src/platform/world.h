#pragma once
// The world: owns every game object, runs the frame, loads scenes and
// templates, and hosts the engine services (tweens, physics, input ...).
//
// Frame order: input -> fixed steps (0.02 s accumulator) with trigger
// contacts -> Update -> deferred calls and routines -> tweens -> LateUpdate
// -> render -> end-of-frame destruction and scene loads.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/object.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "platform/template.h"
#include "platform/time.h"

namespace eng {

class World;

// An engine service hooked into the frame. Services are stepped in the order
// they were added.
class Service {
public:
    virtual ~Service() = default;
    virtual void OnInput() {}                  // frame start; also while paused
    virtual void OnFixedStep(float /*dt*/) {}  // after FixedUpdate: contacts
    virtual void OnAfterRoutines() {}          // tweens
    virtual void OnRender() {}                 // also while paused
    virtual void OnObjectDestroyed(GameObject&) {}  // before it is freed
    virtual void OnComponentDestroyed(Component&) {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}
};

// FullScreenAd: the channel SDK's ad; MediationAd: the mediation SDK's
// interstitial. Each SDK lifts only its own.
enum class PauseReason : unsigned { Focus = 1, Minimised = 2, FullScreenAd = 4, MediationAd = 8 };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that game code and the static engine facades talk to.
    static World* current() { return current_; }
    static void SetCurrent(World* w) { current_ = w; }

    Time& time() { return time_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }

    // ---- objects ----------------------------------------------------------
    // A new, active object; lifecycle of its components runs as they are added.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Builds a live copy of a template: Awake/OnEnable at once, Start before
    // its first update.
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Takes effect at the end of the frame.
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* obj);
    // Destroys at once; for the loader's failed builds and for teardown.
    void DestroyImmediate(GameObject* obj);

    // Active objects only: by name or "/"-separated path from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto* root : roots())
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* root : roots())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    // Grows with every component added anywhere in the world.
    uint64_t componentSerial() const { return nextSequence_; }
    // Root objects in creation order.
    std::vector<GameObject*> roots() const;
    size_t objectCount() const;

    // ---- scenes -------------------------------------------------------------
    // Scene files by build index (0 is the loader scene, 1 the main scene).
    void SetBuildScenes(std::vector<std::string> assetPaths) { buildScenes_ = std::move(assetPaths); }
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }
    // Loads now: destroys every object not marked to survive scene loads,
    // then builds the scene. False (with a logged error) on a bad file.
    bool LoadSceneNow(int buildIndex);
    // Loads at the end of the current frame.
    void LoadScene(int buildIndex) { pendingScene_ = buildIndex; }
    void LoadSceneAsync(int buildIndex) { LoadScene(buildIndex); }
    int activeSceneIndex() const { return activeScene_; }
    // A scene load queued by LoadScene failed (the error was logged).
    bool sceneLoadFailed() const { return sceneLoadFailed_; }

    // ---- frame ----------------------------------------------------------------
    // Runs one frame of the given real length.
    void Step(float unscaledDt);
    void SetPaused(PauseReason reason, bool on);
    bool paused() const { return pauseMask_ != 0; }
    // The game asked to quit (window closed, exit panel, signal ...).
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Delivers OnApplicationQuit to every live component, once.
    void Quit();
    // Starts the game afresh (the developer console's restart). With a
    // restart handler installed (the desktop re-executes the process), that
    // runs at once; otherwise, at the end of the frame, every object goes
    // (those that survive scene loads too), the time scale returns to 1 and
    // the loader scene loads again.
    void RequestRestart();
    void SetRestartHandler(std::function<void()> handler) { restartHandler_ = std::move(handler); }
    int restarts() const { return restarts_; }

    // ---- services -----------------------------------------------------------------
    template <class T, class... Args>
    T& AddService(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        const size_t id = ServiceId<T>();
        if (serviceSlots_.size() <= id) serviceSlots_.resize(id + 1, nullptr);
        serviceSlots_[id] = s.get();
        services_.push_back(std::move(s));
        return ref;
    }
    // An array lookup: game code asks for services every frame.
    template <class T>
    T* GetService() const {
        const size_t id = ServiceId<T>();
        return id < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[id]) : nullptr;
    }

    // ---- used by GameObject, Component and the scene loader ---------------
    void OnComponentAttached(Component& c);
    void ActivateComponent(Component& c);    // the object became active
    void DeactivateComponent(Component& c);  // the object became inactive
    void ComponentEnabledChanged(Component& c);
    GameObject* AdoptObject(std::unique_ptr<GameObject> obj);
    // Runs Awake/OnEnable for a freshly loaded tree, all Awakes in execution
    // order and file order before any Start.
    void ActivateLoadedTree(const std::vector<GameObject*>& objectsInFileOrder);

private:
    void RunPendingStarts();
    void MergeAdded();
    std::vector<Ref<Component>> LiveComponents() const;
    template <class F>
    void ForEachLive(std::vector<Component*>& list, F&& f);
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void FlushDestroyed();
    // Frees destroyed objects and components in one pass over the lists;
    // deferred while a frame is running so that no phase's iteration shifts.
    void Sweep();

    static World* current_;
    World* previous_;  // the world that was current before this one
    Time time_;
    Random random_;
    Scheduler scheduler_{time_};

    std::vector<std::unique_ptr<GameObject>> objects_;
    // Started components of each stepped phase, only those whose type
    // overrides it, sorted by (execution order, creation).
    std::vector<Component*> fixedUpdates_, updates_, lateUpdates_;
    std::vector<Component*> added_;   // merged into the phase lists at phase starts
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;  // freed at the sweep
    bool inFrame_ = false;
    bool sweepNeeded_ = false;
    uint64_t nextSequence_ = 0;

    std::vector<std::unique_ptr<Service>> services_;
    // By service type's number (ServiceId), null where none was added.
    std::vector<Service*> serviceSlots_;
    static size_t NextServiceId();
    template <class T>
    static size_t ServiceId() {
        static const size_t id = NextServiceId();
        return id;
    }

    std::vector<std::string> buildScenes_{"scenes/loader.json", "scenes/main.json"};
    int activeScene_ = -1;
    int pendingScene_ = -1;
    double fixedAccumulator_ = 0;
    unsigned pauseMask_ = 0;
    bool quitRequested_ = false;
    bool restartPending_ = false;
    int restarts_ = 0;
    std::function<void()> restartHandler_;
    bool sceneLoadFailed_ = false;
    bool quitDelivered_ = false;
    bool tearingDown_ = false;
};

}  // namespace eng

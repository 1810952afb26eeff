#pragma once
// Media state: audio sources, animators, particle systems, video players,
// cameras, renderers, materials, sky and fog, haptics. Headless, all of it is
// state that tests read; the desktop backend draws and plays the same state.
//
// The kinds live in their own headers (audio.h, animator.h, particles.h,
// video.h, camera.h, render.h, haptics.h). This one registers them and
// installs the service that moves them on every frame:
//
//   animators   scaled time (or unscaled, per animator)
//   audio       unscaled time: a sound is not slowed by the game's time scale
//   particles   scaled time (or unscaled, per system)
//   video       unscaled time
//
// They advance in the frame's service phase after routines (with the tweens),
// so LateUpdate sees this frame's animated pose. A paused world advances none
// of them. The frame in which something starts does not count toward its
// length, as for every timed step of the engine.
#include <algorithm>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/world.h"

namespace eng {

// Registers AudioSource, Animator, ParticleSystem, VideoPlayer, Camera,
// MeshRenderer, SpriteRenderer and Light under those names.
void RegisterMediaComponents();

// Adds the media service to a world (once; later calls do nothing) and starts
// the process-wide media state afresh for a new game world: the material
// library is re-read from its data, render settings and haptics go back to
// their defaults. Audio clip lengths are kept (a backend may have filled
// them).
void InstallMedia(World& world);

class MediaService final : public Service {
public:
    explicit MediaService(World& world) : world_(world) {}
    void OnAfterRoutines() override;

private:
    World& world_;
};

namespace detail {

// Every live component of one media kind, in creation order, across worlds.
// Components join in their constructor and leave in their destructor; the
// service walks a snapshot of handles so that hooks run during the walk
// (animation events) may create or destroy anything.
template <class T>
class LiveList {
public:
    static void Add(T* t) { items().push_back(t); }
    static void Remove(T* t) {
        auto& v = items();
        if (auto it = std::find(v.begin(), v.end(), t); it != v.end()) v.erase(it);
    }
    // Handles to the members that belong to `world`.
    static void Collect(const World& world, std::vector<Ref<T>>& out) {
        out.clear();
        for (T* t : items())
            if (t->gameObject() && &t->gameObject()->world() == &world) out.emplace_back(t);
    }
    static const std::vector<T*>& all() { return items(); }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> v;
        return v;
    }
};

}  // namespace detail

}  // namespace eng

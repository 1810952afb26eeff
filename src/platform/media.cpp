#include "platform/media.h"

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/haptics.h"
#include "platform/particles.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/video.h"

namespace eng {

void RegisterMediaComponents() {
    auto& r = Registry::instance();
    r.Register<AudioSource>("AudioSource");
    r.Register<Animator>("Animator");
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<VideoPlayer>("VideoPlayer");
    r.Register<Camera>("Camera");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<SpriteRenderer>("SpriteRenderer");
    r.Register<Light>("Light");
}

void InstallMedia(World& world) {
    if (world.GetService<MediaService>()) return;
    world.AddService<MediaService>(world);
    Materials::Reload();
    RenderSettings::Reset();
    Haptics::Reset();
}

void MediaService::OnAfterRoutines() {
    // Animators first: sounds and effects started by their events move from
    // the next frame on, like everything started in this frame.
    Animator::StepAll(world_);
    AudioSource::StepAll(world_);
    ParticleSystem::StepAll(world_);
    VideoPlayer::StepAll(world_);
}

}  // namespace eng

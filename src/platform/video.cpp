/*
 * Keeps each player's playback clock. Players enter a live list on construction and leave it on
 * destruction, and StepAll walks that list to advance those that are running. A paused player
 * still counts as playing internally: paused_ is set only while playing_ is, and both are cleared
 * together.
 */
#include "platform/video.h"

#include <vector>

#include "platform/media.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace eng {

using Players = detail::LiveList<VideoPlayer>;

VideoPlayer::VideoPlayer() { Players::Add(this); }
VideoPlayer::~VideoPlayer() { Players::Remove(this); }

void VideoPlayer::SetClip(std::string clip) {
    // Setting the same clip again does not rewind it.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    time_ = 0;
    if (clip_.empty()) playing_ = paused_ = false;
    else if (playing_) startFrame_ = gameObject() ? world().time().frameCount : 0;
}

void VideoPlayer::Play() {
    if (clip_.empty()) return;
    // Resuming keeps time_, so playback continues where it was paused.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    startFrame_ = gameObject() ? world().time().frameCount : 0;
}

void VideoPlayer::Pause() {
    if (playing_) paused_ = true;
}

void VideoPlayer::Stop() {
    playing_ = paused_ = false;
    time_ = 0;
}

void VideoPlayer::VisitFields(FieldVisitor& v) {
    eng::Field(v, "clip", clip_);
    eng::Field(v, "loop", loop_);
    eng::Field(v, "playOnAwake", playOnAwake_);
    eng::Field(v, "mute", mute_);
}

void VideoPlayer::OnEnable() {
    if (playOnAwake_) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Declare(ComponentType<VideoPlayer>& t) {
    t.Op("Play", &VideoPlayer::Play).Op("Pause", &VideoPlayer::Pause).Op("Stop", &VideoPlayer::Stop);
}

void VideoPlayer::StepAll(World& world) {
    static std::vector<Ref<VideoPlayer>> snapshot;
    Players::Collect(world, snapshot);
    const Time& t = world.time();
    for (auto& ref : snapshot) {
        VideoPlayer* p = ref.get();
        // The frame in which playback started is skipped, so time_ stays 0 until a later frame.
        // Refs whose player is gone yield null and are passed over.
        if (!p || !p->isPlaying() || !p->isActiveAndEnabled() || p->startFrame_ == t.frameCount) continue;
        p->time_ += t.unscaledDeltaTime;
    }
}

}  // namespace eng

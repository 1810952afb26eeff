#pragma once
// Video players. A player holds a clip by name and its playing state; the
// desktop backend decodes and shows it. Headless a clip has no known
// length: it plays (its time advancing with unscaled time) until stopped,
// looping or not.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {

template <class T>
class ComponentType;

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    const std::string& clip() const { return clip_; }
    // A new clip starts from its beginning, playing if the player was.
    void SetClip(std::string clip);
    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool p) { playOnAwake_ = p; }
    bool mute() const { return mute_; }
    void SetMute(bool m) { mute_ = m; }

    // Plays the clip (a paused player resumes); nothing without a clip.
    void Play();
    void Pause();
    // Stops and goes back to the clip's start.
    void Stop();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    double time() const { return time_; }

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    static void Declare(ComponentType<VideoPlayer>& t);

    static void StepAll(World& world);

private:
    std::string clip_;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    uint64_t startFrame_ = 0;
};

}  // namespace eng

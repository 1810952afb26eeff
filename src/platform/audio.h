#pragma once
// Sound: clips by name and the audio sources that play them.
//
// A clip is a named asset. Its length comes from the clip table, which the
// desktop backend fills from the sounds it loads or makes; headless the table
// is read from assets/audio/clips.json when that file exists,
//
//   { "clips": { "success": 0.45, "bg_music": 32.0 } }     (seconds)
//
// and a clip it does not name lasts 1 s.
//
// A source plays one clip at a time (Play) plus any number of one-shots on
// top (PlayOneShot). Playback advances with unscaled time, pitch times as
// fast: a clip of length L at pitch p ends after L / p seconds, and then the
// source stops by itself unless it loops. A pitch of 0 or below holds the
// sound where it is.
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {

class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool valid() const { return !name_.empty(); }
    explicit operator bool() const { return valid(); }
    // Seconds, from the clip table.
    float length() const;
    bool operator==(const AudioClip&) const = default;

private:
    friend void Field(FieldVisitor&, const char*, AudioClip&);
    std::string name_;
};

// Editor fields hold a clip by its name.
inline void Field(FieldVisitor& v, const char* name, AudioClip& clip) { v.String(name, clip.name_); }

// The clip table.
class AudioClips {
public:
    static constexpr float kDefaultLength = 1.0f;
    // Sets a clip's length (the backend, when it loads a sound).
    static void Register(std::string name, float lengthSeconds);
    // The registered length, or kDefaultLength.
    static float Length(std::string_view name);
    static bool Known(std::string_view name);
    // Forgets every length and reads assets/audio/clips.json again when it
    // exists; a bad file is logged and leaves the table empty.
    static void Reload();
    // Adds the lengths of a clip table file's text; a bad file adds nothing
    // and returns false with the problems in `error`.
    static bool LoadFromString(std::string_view json, std::string* error, std::string_view fileName = "<string>");
};

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    // One sound being played, for the backend.
    struct Voice {
        AudioClip clip;
        float volume = 1;  // the source's volume times the one-shot's scale
        double time = 0;   // seconds into the clip
        bool loop = false;
        bool oneShot = false;
    };

    const AudioClip& clip() const { return clip_; }
    // Changing the clip stops what the source was playing with Play.
    void SetClip(AudioClip clip);
    float volume() const { return volume_; }
    void SetVolume(float v);  // kept within [0, 1]
    float pitch() const { return pitch_; }
    void SetPitch(float p) { pitch_ = p; }
    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    // A muted source goes on playing, silently.
    bool mute() const { return mute_; }
    void SetMute(bool m) { mute_ = m; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool p) { playOnAwake_ = p; }

    // Plays the clip from its start, cutting what Play started before.
    // Refused (with a warning) while the source is disabled or inactive.
    void Play();
    // Plays `clip` once on top of everything else, at volume x volumeScale.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    // Stops everything, one-shots included.
    void Stop();
    void Pause();
    void UnPause();
    // Anything sounding: the clip from Play (not paused) or a one-shot.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip that Play started.
    float time() const { return static_cast<float>(main_.time); }
    void SetTime(float seconds);
    // The clip from Play first when it plays, then the one-shots.
    std::vector<Voice> voices() const;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Moves every playing source of the world on by its unscaled frame time.
    static void StepAll(World& world);

private:
    struct Playing {
        AudioClip clip;
        float scale = 1;
        double time = 0;
        uint64_t startFrame = 0;
        bool active = false;
    };
    bool CanPlay(const char* what) const;
    // Moves one voice; false once a non-looping voice has reached its end.
    bool Advance(Playing& p, double dt, bool looping, uint64_t frame) const;

    AudioClip clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool paused_ = false;
    Playing main_;
    std::vector<Playing> oneShots_;
};

}  // namespace eng

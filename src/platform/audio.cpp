/*
 * Keeps one table of clip lengths for the whole process and moves the voices of audio sources
 * through time against it; no sound is made here. The table fills itself from an optional JSON
 * file on first use. Play and PlayOneShot put voices into a source, StepAll advances them by the
 * unscaled frame time, and voices() hands out a copy of what should be heard. Lengths are looked
 * up again at each step, so a change to the table also affects sounds already running.
 */
#include "platform/audio.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/media.h"
#include "platform/scene_loader.h"
#include "platform/scheduler.h"
#include "platform/world.h"

namespace eng {

// ---- the clip table ---------------------------------------------------------------

namespace {

constexpr const char* kClipTable = "audio/clips.json";

struct ClipTable {
    // The std::less<> comparator lets find and count take a string_view without building a
    // std::string.
    std::map<std::string, float, std::less<>> lengths;
    bool loaded = false;
};

ClipTable& table() {
    static ClipTable t;
    return t;
}

void EnsureLoaded() {
    ClipTable& t = table();
    if (t.loaded) return;
    // Set before loading because LoadFromString calls EnsureLoaded itself; set afterwards, the two
    // would recurse without end. It also means a bad file is tried and logged once, until Reload.
    t.loaded = true;
    std::string error, text;
    std::string path = SceneLoader::ResolveAssetPath(kClipTable, &error);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return;  // the table is optional
    if (!SceneLoader::ReadAssetText(kClipTable, &text, &error) || !AudioClips::LoadFromString(text, &error, kClipTable))
        log::Error(error);
}

}  // namespace

float AudioClip::length() const { return AudioClips::Length(name_); }

void AudioClips::Register(std::string name, float lengthSeconds) {
    EnsureLoaded();
    // The file has been loaded by now, so a length registered here replaces the file's. A negative
    // length is stored as 0.
    table().lengths.insert_or_assign(std::move(name), std::max(0.0f, lengthSeconds));
}

float AudioClips::Length(std::string_view name) {
    EnsureLoaded();
    auto& l = table().lengths;
    auto it = l.find(name);
    return it == l.end() ? kDefaultLength : it->second;
}

bool AudioClips::Known(std::string_view name) {
    EnsureLoaded();
    return table().lengths.count(name) != 0;
}

void AudioClips::Reload() {
    table().lengths.clear();
    table().loaded = false;
    EnsureLoaded();
}

bool AudioClips::LoadFromString(std::string_view text, std::string* error, std::string_view fileName) {
    const std::string file(fileName);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number past double
        *error = file + ": malformed JSON: " + e.what();
        return false;
    }
    if (!doc.is_object() || doc.size() != 1 || !doc.contains("clips") || !doc["clips"].is_object()) {
        *error = file + ": a clip table holds {\"clips\": {\"name\": seconds, ...}}";
        return false;
    }
    std::string problems;
    // Checks the whole table before storing anything, and gathers the problems one per line so
    // they can be reported together.
    for (auto& [name, len] : doc["clips"].items())
        if (!len.is_number() || len.get<double>() < 0)
            problems += (problems.empty() ? "" : "\n") + file + ": clips." + name + ": expected a length in seconds (0 or more)";
    if (!problems.empty()) {
        *error = problems;
        return false;
    }
    // For a direct caller this loads the asset file first, so the entries below override it.
    // Within EnsureLoaded's own call it returns at once.
    EnsureLoaded();
    for (auto& [name, len] : doc["clips"].items()) table().lengths.insert_or_assign(name, len.get<float>());
    return true;
}

// ---- sources ------------------------------------------------------------------

using Sources = detail::LiveList<AudioSource>;

AudioSource::AudioSource() { Sources::Add(this); }
AudioSource::~AudioSource() { Sources::Remove(this); }

void AudioSource::SetClip(AudioClip clip) {
    // Setting the same clip again leaves playback alone. A different one also lifts a pause, so
    // one-shots that were held go on.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    main_.active = false;
    main_.time = 0;
    paused_ = false;
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    log::Warning(std::string("AudioSource.") + what + ": the source on " + gameObject()->Path() +
                 " is disabled or inactive");
    return false;
}

static uint64_t CurrentFrame(const Component& c) { return c.world().time().frameCount; }

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    paused_ = false;
    if (!clip_) {
        main_.active = false;
        return;
    }
    // The voice keeps its own copy of the clip, at scale 1 and time 0. The frame stamp stops
    // StepAll from advancing it during the frame it starts in.
    main_ = {clip_, 1, 0, CurrentFrame(*this), true};
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!clip || !CanPlay("PlayOneShot")) return;
    // The scale has no upper limit: volume 0.5 with scale 3 gives a voice volume of 1.5.
    oneShots_.push_back({clip, std::max(0.0f, volumeScale), 0, CurrentFrame(*this), true});
}

void AudioSource::Stop() {
    main_.active = false;
    main_.time = 0;
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    // Ignored when nothing plays, so a one-shot started later is not held by an old pause.
    if (isPlaying()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    return main_.active || !oneShots_.empty();
}

void AudioSource::SetTime(float seconds) {
    const double len = clip_ ? clip_.length() : 0.0;
    // Without a clip the position is 0. Play starts again from 0, so a position set before it is
    // lost.
    main_.time = std::clamp(static_cast<double>(seconds), 0.0, len);
}

std::vector<AudioSource::Voice> AudioSource::voices() const {
    std::vector<Voice> out;
    if (paused_) return out;
    // A muted source still lists its voices, at volume 0, while a paused one lists none.
    const float base = mute_ ? 0.0f : volume_;
    if (main_.active) out.push_back({main_.clip, base, main_.time, loop_, false});
    for (const Playing& p : oneShots_) out.push_back({p.clip, base * p.scale, p.time, false, true});
    return out;
}

void AudioSource::VisitFields(FieldVisitor& v) {
    eng::Field(v, "clip", clip_);
    eng::Field(v, "volume", volume_);
    eng::Field(v, "pitch", pitch_);
    eng::Field(v, "loop", loop_);
    eng::Field(v, "mute", mute_);
    eng::Field(v, "playOnAwake", playOnAwake_);
    // The visitor is given volume_ itself, not SetVolume, so the range is restored here.
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

// A source that is switched off falls silent.
void AudioSource::OnDisable() { Stop(); }

bool AudioSource::Advance(Playing& p, double dt, bool looping, uint64_t frame) const {
    if (p.startFrame == frame) return true;  // the frame it started in does not count
    if (pitch_ > 0) p.time += dt * pitch_;
    const double len = p.clip.length();
    // Compare in real seconds so that the engine's step tolerance means the
    // same at any pitch.
    const double speed = pitch_ > 0 ? pitch_ : 1.0;
    // At pitch 2, 0.01 s of clip left is 0.005 s of real time; the voice has ended once what is
    // left is within kStepTolerance.
    if ((p.time - len) / speed + kStepTolerance < 0) return true;
    if (!looping) {
        p.time = 0;
        return false;
    }
    // Keeps the overshoot so that a long frame does not shift the loop: time 5 in a 2 s clip
    // becomes 1. A looping clip of length 0 stays at 0.
    p.time = len > 0 ? std::fmod(std::max(0.0, p.time), len) : 0.0;
    // A time just short of the end passes through fmod unchanged; moving it to 0 keeps the next
    // step from meeting the same end again.
    if (len - p.time < kStepTolerance * speed) p.time = 0;
    return true;
}

void AudioSource::StepAll(World& world) {
    // The buffer is shared between calls, so StepAll must not run on two threads at once.
    static std::vector<Ref<AudioSource>> snapshot;
    Sources::Collect(world, snapshot);
    const double dt = world.time().unscaledDeltaTime;
    const uint64_t frame = world.time().frameCount;
    for (auto& ref : snapshot) {
        AudioSource* s = ref.get();
        if (!s || s->paused_ || !s->isActiveAndEnabled()) continue;
        if (s->main_.active && !s->Advance(s->main_, dt, s->loop_, frame)) s->main_.active = false;
        // The predicate runs once for each one-shot, so testing it also moves it by exactly one
        // step.
        std::erase_if(s->oneShots_, [&](Playing& p) { return !s->Advance(p, dt, false, frame); });
    }
}

}  // namespace eng

/*
 * Turns the voices that audio sources report into SDL_mixer channels. Open settles the device's
 * rate and channel count, and SoundFor then synthesises a clip on first use and caches it in that
 * layout, so Open must come before Prepare or Sync. Sync runs once per frame, pairs the reported
 * voices with those it started earlier, and calls Start or Stop for the difference. The mixer
 * chunks point into the cached samples or into a voice's own rotated copy, so these buffers must
 * stay in place while a chunk exists.
 */
#include "platform/desktop/audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "platform/audio.h"
#include "platform/desktop/sound_synth.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/world.h"

namespace eng::desktop {

namespace {
constexpr int kMixerChannels = 32;
}  // namespace

// Scans the text with regular expressions instead of parsing the JSON, and returns the names
// sorted and without duplicates. A root that does not exist sets ec and gives an empty list.
std::vector<std::string> ClipNamesInAssets(const std::string& assetsRoot) {
    std::set<std::string> names;
    // "fooClip": "name"   and   "clips": ["a", "b"]
    static const std::regex field(R"re("([A-Za-z0-9_]*(?:[Cc]lip|[Ss]ound|[Mm]usic|[Ss]fx)[A-Za-z0-9_]*)"\s*:\s*("(?:[^"\\]|\\.)*"|\[[^\]]*\]))re");
    static const std::regex item(R"re("((?:[^"\\]|\\.)*)")re");
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(assetsRoot, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (auto m = std::sregex_iterator(s.begin(), s.end(), field); m != std::sregex_iterator(); ++m) {
            // Needs a named string: the inner iterator keeps pointing into it while it walks the
            // quoted items, as the outer one does with s.
            const std::string value = (*m)[2];
            for (auto v = std::sregex_iterator(value.begin(), value.end(), item); v != std::sregex_iterator(); ++v) {
                const std::string name = (*v)[1];
                if (!name.empty() && name.size() < 200) names.insert(name);
            }
        }
    }
    return {names.begin(), names.end()};
}

// Channels are halted before their chunks are freed, and the sample buffers go last, as members,
// after the device is closed.
AudioOutput::~AudioOutput() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [id, s] : sources_)
        for (Voice& v : s.voices)
            if (v.chunk) Mix_FreeChunk(v.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Each failure undoes the steps that succeeded before it, so open_ is true only with a working
// device, and the destructor has nothing to close after a failed call.
bool AudioOutput::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        *error = std::string("cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, chans = 0;
    Uint16 format = 0;
    // The device may settle on another rate or channel count than asked for, so both are read
    // back. Only the sample format must match, since the samples are made as 16-bit integers.
    Mix_QuerySpec(&freq, &format, &chans);
    if (format != AUDIO_S16SYS) {
        *error = "the audio device does not take 16-bit samples";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = freq > 0 ? freq : 44100;
    channels_ = std::max(1, chans);
    Mix_AllocateChannels(kMixerChannels);
    open_ = true;
    if (const char* mute = std::getenv("SR_MUTE"); mute && std::string(mute) == "1") master_ = 0;
    return true;
}

// The returned reference stays valid because map nodes do not move when other clips are added.
// Chunks rely on this as well, as they point into pcm.
AudioOutput::Sound& AudioOutput::SoundFor(const std::string& clip) {
    auto it = sounds_.find(clip);
    if (it != sounds_.end()) return it->second;
    // The clip table's length when it has one, so the sound ends when the
    // game thinks it does; otherwise the kind's own, which the table learns.
    const bool known = AudioClips::Known(clip);
    SynthSound synth = SynthesiseClip(clip, known ? AudioClips::Length(clip) : 0.0f, rate_);
    if (!known) AudioClips::Register(clip, static_cast<float>(synth.samples.size()) / static_cast<float>(synth.sampleRate));
    Sound s;
    s.loops = synth.loops;
    s.frames = static_cast<int>(synth.samples.size());
    s.pcm.resize(synth.samples.size() * static_cast<size_t>(channels_));
    for (size_t i = 0; i < synth.samples.size(); ++i) {
        // Full scale becomes 32000, a little below the 16-bit limit of 32767. The one synthesised
        // signal is copied to each device channel, so a stereo frame holds the same value twice.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(synth.samples[i], -1.0f, 1.0f) * 32000.0f));
        for (int c = 0; c < channels_; ++c) s.pcm[i * static_cast<size_t>(channels_) + static_cast<size_t>(c)] = v;
    }
    return sounds_.emplace(clip, std::move(s)).first->second;
}

// Fills the cache ahead of time; a clip missing from the list is still made when a voice first
// needs it.
void AudioOutput::Prepare(const std::vector<std::string>& clipNames) {
    for (const std::string& name : clipNames) SoundFor(name);
}

// Only stores the value. Voices already playing take it up at the next Sync, which sets the volume
// of those it keeps. A value that is not finite becomes full volume.
void AudioOutput::SetMasterVolume(float v) { master_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

int AudioOutput::voicesPlaying() const { return open_ ? Mix_Playing(-1) : 0; }

void AudioOutput::SetVolume(const Voice& v, float volume) const {
    // A channel whose sound has ended can be given to another voice, so the chunk is compared
    // before the volume is touched.
    if (v.channel < 0 || Mix_GetChunk(v.channel) != v.chunk) return;
    // A source at 0.5 under a master of 0.5 gives 0.25, which is 32 on the mixer's scale of 128.
    Mix_Volume(v.channel, static_cast<int>(std::lround(std::clamp(volume * master_, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

// Starts the voice at v.time and leaves v.chunk null on failure. Sync does not keep a voice that
// failed, so while the source still reports it, the next Sync tries again from its newer time.
bool AudioOutput::Start(Voice& v, float volume) {
    Sound& s = SoundFor(v.clip);
    if (s.frames <= 0) return false;
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels_);
    size_t offset = static_cast<size_t>(std::max(0.0, v.time) * rate_);
    if (v.loop) {
        // At 44100 frames a second, 2.5 seconds into a one-second loop is frame 110250, which
        // wraps to 22050.
        offset %= static_cast<size_t>(s.frames);
    } else if (offset >= static_cast<size_t>(s.frames)) {
        return false;  // already over
    }
    Uint8* data = reinterpret_cast<Uint8*>(s.pcm.data());
    Uint32 bytes = static_cast<Uint32>(s.pcm.size() * sizeof(int16_t));
    if (v.loop && offset > 0) {
        // A loop picked up mid-way repeats from there: play a turned copy.
        const size_t split = offset * static_cast<size_t>(channels_);
        // For a loop of 100 frames picked up at 30, the copy holds frames 30 to 99 and then 0 to
        // 29. It lives in the voice because the chunk points into it; moving the voice keeps the
        // vector's buffer in place.
        v.rotated.assign(s.pcm.begin() + static_cast<std::ptrdiff_t>(split), s.pcm.end());
        v.rotated.insert(v.rotated.end(), s.pcm.begin(), s.pcm.begin() + static_cast<std::ptrdiff_t>(split));
        data = reinterpret_cast<Uint8*>(v.rotated.data());
    } else if (offset > 0) {
        data += offset * frameBytes;
        bytes -= static_cast<Uint32>(offset * frameBytes);
    }
    // The chunk refers to the samples without copying them, and freeing it leaves them alone, so
    // many voices can share one cached sound.
    v.chunk = Mix_QuickLoad_RAW(data, bytes);
    if (!v.chunk) return false;
    v.channel = Mix_PlayChannel(-1, v.chunk, v.loop ? -1 : 0);
    if (v.channel < 0) {
        Mix_FreeChunk(v.chunk);
        v.chunk = nullptr;
        return false;
    }
    SetVolume(v, volume);
    return true;
}

// Halts the channel only while it still holds this voice's chunk, and resets both fields so that a
// second call does nothing.
void AudioOutput::Stop(Voice& v) {
    if (v.channel >= 0 && Mix_GetChunk(v.channel) == v.chunk && Mix_Playing(v.channel)) Mix_HaltChannel(v.channel);
    if (v.chunk) Mix_FreeChunk(v.chunk);
    v.chunk = nullptr;
    v.channel = -1;
}

void AudioOutput::Sync(World& world) {
    if (!open_) return;
    if (world.paused() != paused_) {
        paused_ = world.paused();
        if (paused_) Mix_Pause(-1);
        else Mix_Resume(-1);
    }
    for (auto& [id, s] : sources_) s.seen = false;

    static std::vector<Ref<AudioSource>> live;
    detail::LiveList<AudioSource>::Collect(world, live);
    for (const Ref<AudioSource>& ref : live) {
        AudioSource* src = ref.get();
        if (!src) continue;
        SourceVoices& state = sources_[src->handleIndex()];
        // A handle index can be reused by a new source. Without this comparison the newcomer would
        // inherit the voices of the old one.
        if (!(state.source == RefBase(src))) {
            for (Voice& v : state.voices) Stop(v);
            state.voices.clear();
            state.source = RefBase(src);
        }
        state.seen = true;
        const std::vector<AudioSource::Voice> now = src->voices();
        std::vector<Voice> next;
        std::vector<bool> kept(state.voices.size(), false);
        // Match each voice of the source with one already playing: the same
        // clip, and (unless it loops) a time that has not gone back.
        size_t cursor = 0;
        for (const AudioSource::Voice& want : now) {
            std::optional<size_t> match;
            // One-shots are matched in order, each search starting after the last match, so two
            // copies of a clip cannot swap places.
            for (size_t i = want.oneShot ? cursor : 0; i < state.voices.size(); ++i) {
                const Voice& have = state.voices[i];
                if (kept[i] || have.oneShot != want.oneShot || have.clip != want.clip.name()) continue;
                // If two shots of a clip stood at 0.9 and 0.1 and the source now reports one at
                // 0.12, the first is passed over, since its time would have gone back, and the
                // second matches. The first is then stopped below.
                if (!want.loop && want.time + 1e-3 < have.time) continue;
                match = i;
                break;
            }
            if (match) {
                kept[*match] = true;
                if (want.oneShot) cursor = *match + 1;
                Voice v = std::move(state.voices[*match]);
                // Moving a voice copies its raw chunk pointer, so the old slot is cleared to leave
                // a single owner.
                state.voices[*match].chunk = nullptr;
                v.time = want.time;
                v.loop = want.loop;
                SetVolume(v, want.volume);
                next.push_back(std::move(v));
            } else {
                Voice v;
                v.clip = want.clip.name();
                v.time = want.time;
                v.loop = want.loop;
                v.oneShot = want.oneShot;
                if (Start(v, want.volume)) next.push_back(std::move(v));
                else if (v.chunk) Stop(v);
            }
        }
        for (size_t i = 0; i < state.voices.size(); ++i)
            if (!kept[i]) Stop(state.voices[i]);
        state.voices = std::move(next);
    }
    for (auto it = sources_.begin(); it != sources_.end();) {
        // Covers sources that were not collected this frame as well as destroyed ones; their
        // sounds would otherwise play on with nothing to stop them.
        if (!it->second.seen || !it->second.source.GetObject()) {
            for (Voice& v : it->second.voices) Stop(v);
            it = sources_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::desktop

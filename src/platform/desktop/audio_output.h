#pragma once
// Sound through SDL_mixer: the backend plays what the audio sources say
// they play (platform/audio.h), with sounds synthesised from clip names
// (sound_synth.h). Each frame it matches every source's voices with the
// mixer channels it started: a new voice starts where its time says, a
// voice that ended or was stopped is cut, volumes follow the sources (a
// muted source plays silently). Everything pauses while the game is paused.
// Pitch is not applied: the mixer plays every sound at its own speed.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/handle.h"

struct Mix_Chunk;

namespace eng {
class World;
}

namespace eng::desktop {

// Clip names given in the asset files: the string values of fields whose
// name holds "clip", "sound", "music" or "sfx" (and the strings of lists
// under such fields), in every .json file below `assetsRoot`.
std::vector<std::string> ClipNamesInAssets(const std::string& assetsRoot);

class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the audio device. False (with the reason) when there is none;
    // the game then runs silent.
    bool Open(std::string* error);
    bool open() const { return open_; }
    // Makes the sound of each clip now, and gives the clip table the length
    // of every clip it does not know yet.
    void Prepare(const std::vector<std::string>& clipNames);
    // Brings the mixer in line with the world's audio sources.
    void Sync(World& world);

    // The volume of everything, in [0, 1]; SR_MUTE=1 in the environment starts muted.
    void SetMasterVolume(float v);
    float masterVolume() const { return master_; }
    int voicesPlaying() const;

private:
    struct Sound {
        std::vector<int16_t> pcm;  // in the device's channel layout
        int frames = 0;            // sample frames
        bool loops = false;
    };
    struct Voice {
        std::string clip;
        double time = 0;
        bool loop = false;
        bool oneShot = false;
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        std::vector<int16_t> rotated;  // a loop restarted mid-way plays from this copy
    };
    struct SourceVoices {
        RefBase source;
        std::vector<Voice> voices;
        bool seen = false;
    };
    Sound& SoundFor(const std::string& clip);
    bool Start(Voice& v, float volume);
    void Stop(Voice& v);
    void SetVolume(const Voice& v, float volume) const;

    bool open_ = false;
    bool paused_ = false;
    int rate_ = 44100;
    int channels_ = 2;
    float master_ = 1;
    std::map<std::string, Sound> sounds_;
    std::unordered_map<uint32_t, SourceVoices> sources_;
};

}  // namespace eng::desktop

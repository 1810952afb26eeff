#pragma once
// Sounds made in code: every clip the game names is synthesised from its
// name, so the game ships no audio files. Keywords in the name pick the
// kind of sound; the clip table's length (when it has one) sets how long
// it lasts.
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng::desktop {

enum class SoundKind { Coin, Gate, Crash, Whoosh, Click, Engine, Music, Success, Blip };

// Keywords (see name_keywords.h), first match wins: engine, motor, rev,
// drive, idle -> Engine; music, bgm, bg, theme, song, loop -> Music; coin,
// money, cash, collect, pickup, gold -> Coin; crash, hit, bump, fail, lose,
// wrong, explode, obstacle -> Crash; gate, pass, bonus, multiply, upgrade
// -> Gate; whoosh, swipe, swoosh, jump, dash, wind -> Whoosh; win, success,
// complete, victory, levelup, reward, cheer, unlock, finish -> Success;
// click, tap, button, ui, pop, select -> Click; anything else a short blip.
SoundKind SoundKindFor(std::string_view clipName);
// The engine hum and the music are loops; the others play once.
bool SoundKindLoops(SoundKind kind);
// The length a kind has when the clip table does not say (seconds).
float SoundKindLength(SoundKind kind);

struct SynthSound {
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, in [-1, 1]
    bool loops = false;
};

// The sound for a clip. `lengthSeconds` <= 0 (or not finite) takes the
// kind's own length; lengths are held within [0.02, 120] s. A loop ends
// where it begins, so it repeats without a click; a one-shot fades in and
// out to silence.
SynthSound SynthesiseClip(std::string_view clipName, float lengthSeconds, int sampleRate = 44100);

}  // namespace eng::desktop

/*
 * Turns a clip name into a mono buffer of samples. SynthesiseClip picks a kind from the name,
 * settles the length, allocates a silent buffer and lets that kind's generator add its sound;
 * Finish then scales the result and fades one-shots. The generators mix by adding, so the buffer
 * must start at zero, and they take their duration from its size, which keeps loops aligned to the
 * real sample count. Volumes inside a generator only set the balance between its parts, because
 * Finish rescales the whole.
 */
#include "platform/desktop/sound_synth.h"

#include "platform/desktop/name_keywords.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace eng::desktop {

namespace {

constexpr double kTau = 6.283185307179586;


// A small deterministic noise source, so a clip sounds the same every run.
struct Noise {
    // Each instance starts from this fixed seed, so each sound that makes its own Noise gets the
    // same sequence.
    uint32_t state = 0x9e3779b9u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat quickly in this kind of generator. The 24 bits left
        // fit a float exactly and map to [-1, 1).
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// An attack-decay envelope: rises over `attack`, then falls exponentially.
double Env(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // Starts from 1, where the attack ends, so the curve has no jump. After `decay` seconds about
    // 37% is left.
    return std::exp(-(t - attack) / decay);
}

// Adds a note: a soft tone of a few harmonics under an envelope, ended by
// a short release so that it never stops on a click.
void Note(std::vector<float>& out, int rate, double start, double length, double freq, double volume,
          double decay, double brightness, double loopLength = 0) {
    const double release = 0.03;
    const size_t n = out.size();
    const int64_t first = static_cast<int64_t>(start * rate);
    // The release comes on top of `length`: a note of 0.07 s sounds for 0.10 s.
    const int64_t count = static_cast<int64_t>((length + release) * rate);
    for (int64_t i = 0; i < count; ++i) {
        int64_t idx = first + i;
        // A positive loopLength only turns wrapping on; the wrap itself uses the buffer size. A
        // tail that runs past the end then continues at the start of the loop.
        if (loopLength > 0) idx %= static_cast<int64_t>(n);
        // Without wrapping, whatever falls outside the buffer is dropped, so a short clip cuts its
        // notes off.
        if (idx < 0 || idx >= static_cast<int64_t>(n)) continue;
        const double t = static_cast<double>(i) / rate;
        double env = Env(t, 0.005, decay);
        if (t > length) env *= std::max(0.0, 1 - (t - length) / release);
        const double ph = kTau * freq * t;
        // Brightness scales the second and third harmonics; at 0 the tone is a pure sine.
        const double tone = std::sin(ph) + brightness * 0.5 * std::sin(2 * ph) + brightness * 0.25 * std::sin(3 * ph);
        out[static_cast<size_t>(idx)] += static_cast<float>(volume * env * tone);
    }
}

void Coin(std::vector<float>& s, int rate) {
    // Two quick rising notes, the classic pick-up.
    Note(s, rate, 0.0, 0.07, Midi(88), 0.5, 0.08, 0.3);
    // Starts just as the first note enters its release, so the two overlap for 0.03 s.
    Note(s, rate, 0.07, 0.25, Midi(95), 0.5, 0.12, 0.3);
}

void Gate(std::vector<float>& s, int rate) {
    // A bright rising sweep with a sparkle on top.
    const double len = static_cast<double>(s.size()) / rate;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = 500 + 1300 * (t / len);
        // The phase is summed step by step because the frequency changes. Using sin(kTau * f * t)
        // instead would sweep twice as fast and end near 3100 Hz, not 1800.
        phase += kTau * f / rate;
        s[i] += static_cast<float>(0.35 * Env(t, 0.01, len * 0.35) * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
    }
    Note(s, rate, len * 0.25, len * 0.5, Midi(96), 0.2, 0.1, 0.0);
}

void Crash(std::vector<float>& s, int rate) {
    Noise noise;
    float low = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        low += 0.08f * (noise.Next() - low);  // a low-passed rumble under the hiss
        const double thump = std::sin(kTau * (90 - 50 * std::min(1.0, t * 4)) * t);
        // The low-pass takes away much of the noise's strength, hence the larger weight on `low`
        // than on the hiss.
        s[i] += static_cast<float>(Env(t, 0.002, 0.12) * (0.5 * noise.Next() + 1.6 * low) + 0.6 * Env(t, 0.002, 0.08) * thump);
    }
}

void Whoosh(std::vector<float>& s, int rate) {
    Noise noise;
    const double len = static_cast<double>(s.size()) / rate;
    float lp = 0, bp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double x = t / len;
        // Noise through a filter whose opening rises and falls.
        const float cut = static_cast<float>(0.02 + 0.25 * std::sin(x * 3.14159265));
        lp += cut * (noise.Next() - lp);
        bp += cut * (lp - bp);
        // The difference of the two filter stages keeps a band of the noise. The sine brings the
        // volume up from zero and back down.
        s[i] += static_cast<float>(2.2 * std::sin(x * 3.14159265) * (lp - bp));
    }
}

void Click(std::vector<float>& s, int rate) {
    Note(s, rate, 0.0, 0.02, 1400, 0.5, 0.015, 0.6);
    Note(s, rate, 0.0, 0.03, 700, 0.3, 0.02, 0.0);
}

void Blip(std::vector<float>& s, int rate) { Note(s, rate, 0.0, 0.1, Midi(81), 0.4, 0.07, 0.2); }

void Success(std::vector<float>& s, int rate) {
    // A rising major arpeggio that lands on a held chord.
    const double len = static_cast<double>(s.size()) / rate;
    // Caps the step at an eighth of the clip, so the four notes take at most half of it and leave
    // room for the chord. At 1.2 s the step is 0.11 and the chord starts at 0.44.
    const double step = std::min(0.11, len / 8);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Note(s, rate, step * i, step * 1.5, Midi(notes[i]), 0.3, 0.2, 0.4);
    for (int n : {72, 76, 79, 84})
        Note(s, rate, step * 4, std::max(0.05, len - step * 4 - 0.05), Midi(n), 0.15, len * 0.4, 0.3);
}

void Engine(std::vector<float>& s, int rate) {
    // A hum whose every partial fits the loop a whole number of times.
    const double len = static_cast<double>(s.size()) / rate;
    // Rounds to whole cycles per loop, at least one: 2 s holds 96 cycles at 48 Hz, while 0.33 s
    // holds 16 at about 48.5 Hz. A fraction of a cycle would click at the seam.
    const double base = std::max(1.0, std::round(48 * len)) / len;
    const double wobble = std::max(1.0, std::round(6 * len)) / len;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        // Adding h shifts the partials' phases against each other, so they do not all rise from
        // zero together.
        for (int h = 1; h <= 6; ++h) v += std::sin(kTau * base * h * t + h) / h;
        v *= 0.8 + 0.2 * std::sin(kTau * wobble * t);
        s[i] += static_cast<float>(0.35 * v);
    }
}

void Music(std::vector<float>& s, int rate) {
    // An easy pop loop: I - V - vi - IV, bass, arpeggio and a soft beat, at
    // a tempo that fits a whole number of bars into the loop.
    const double len = static_cast<double>(s.size()) / rate;
    // Aims at bars of about 2 s: 16 s gives 8 bars, and 7 s gives 4 bars of 1.75 s. Very short
    // loops still get one.
    const int bars = std::max(1, static_cast<int>(std::round(len / 2.0)));
    const double bar = len / bars;
    const double beat = bar / 4;
    const int roots[] = {48, 55, 57, 53};  // C, G, A, F
    // Semitones from root to third: 4 is major, 3 makes the A chord minor.
    const int third[] = {4, 4, 3, 4};
    for (int b = 0; b < bars; ++b) {
        const int root = roots[b % 4];
        const double t0 = b * bar;
        for (int k = 0; k < 4; ++k) Note(s, rate, t0 + k * beat, beat * 0.8, Midi(root - 12), 0.22, 0.25, 0.6, len);
        // Root, third, fifth and octave, an octave above `root`: for C these are notes 60, 64, 67
        // and 72. The index (k * 3) % 4 below plays them in the order 0, 3, 2, 1, twice a bar. In
        // a 1 s loop the last of these notes rings until 1.005 s, and passing `len` wraps those 5
        // ms round.
        const int chord[] = {root + 12, root + 12 + third[b % 4], root + 19, root + 24};
        for (int k = 0; k < 8; ++k)
            Note(s, rate, t0 + k * beat / 2, beat * 0.4, Midi(chord[(k * 3) % 4]), 0.09, 0.12, 0.2, len);
        // Kick on every beat, a hat between.
        for (int k = 0; k < 4; ++k) {
            Note(s, rate, t0 + k * beat, 0.08, 55, 0.35, 0.06, 0.0, len);
        }
    }
    // One generator serves all the hats, so they differ slightly from each other.
    Noise noise;
    const size_t hatLen = static_cast<size_t>(0.03 * rate);
    for (int k = 0; k < bars * 4; ++k) {
        const size_t start = static_cast<size_t>((k * beat + beat / 2) * rate);
        for (size_t i = 0; i < hatLen && start + i < s.size(); ++i)
            s[start + i] += static_cast<float>(0.05 * noise.Next() * Env(static_cast<double>(i) / rate, 0.001, 0.01));
    }
}

// Fits the sound into [-peak, peak] and, for a one-shot, fades both ends.
void Finish(SynthSound& out, float peak) {
    float m = 0;
    for (float v : out.samples) m = std::max(m, std::fabs(v));
    // A silent buffer stays as it is; dividing by its zero peak would fill it with invalid values.
    if (m > 0) {
        const float k = peak / m;
        for (float& v : out.samples) v *= k;
    }
    // Fading a loop would leave a dip at each repeat.
    if (out.loops) return;
    // 5 ms at each end, 220 samples at 44100 Hz, but at most a quarter of the clip, so the two
    // fades cannot overlap.
    const size_t fade = std::min(out.samples.size() / 4, static_cast<size_t>(out.sampleRate / 200));
    for (size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        out.samples[i] *= g;
        out.samples[out.samples.size() - 1 - i] *= g;
    }
}

}  // namespace

SoundKind SoundKindFor(std::string_view clipName) {
    // The order of the tests decides names that match several groups: one matching both engine and
    // loop is an Engine, one matching both coin and bonus a Coin. Moving a line changes such
    // clips.
    const NameKeywords n(clipName);
    if (n.Any({"engine", "motor", "rev", "drive", "idle"})) return SoundKind::Engine;
    if (n.Any({"music", "bgm", "bg", "theme", "song", "loop", "soundtrack"})) return SoundKind::Music;
    if (n.Any({"coin", "money", "cash", "collect", "pickup", "gold"})) return SoundKind::Coin;
    if (n.Any({"crash", "hit", "bump", "fail", "lose", "wrong", "explode", "explosion", "obstacle"}))
        return SoundKind::Crash;
    if (n.Any({"gate", "pass", "bonus", "multiply", "upgrade"})) return SoundKind::Gate;
    if (n.Any({"whoosh", "swipe", "swoosh", "jump", "dash", "wind", "woosh"})) return SoundKind::Whoosh;
    if (n.Any({"win", "success", "complete", "victory", "levelup", "reward", "cheer", "unlock", "finish"}))
        return SoundKind::Success;
    if (n.Any({"click", "tap", "button", "ui", "pop", "select"})) return SoundKind::Click;
    return SoundKind::Blip;
}

bool SoundKindLoops(SoundKind kind) { return kind == SoundKind::Engine || kind == SoundKind::Music; }

float SoundKindLength(SoundKind kind) {
    switch (kind) {
        case SoundKind::Coin: return 0.35f;
        case SoundKind::Gate: return 0.45f;
        case SoundKind::Crash: return 0.6f;
        case SoundKind::Whoosh: return 0.4f;
        case SoundKind::Click: return 0.08f;
        case SoundKind::Engine: return 2.0f;
        case SoundKind::Music: return 16.0f;
        case SoundKind::Success: return 1.2f;
        case SoundKind::Blip: return 0.15f;
    }
    return 0.2f;
}

SynthSound SynthesiseClip(std::string_view clipName, float lengthSeconds, int sampleRate) {
    const SoundKind kind = SoundKindFor(clipName);
    // The negated comparison also catches NaN, which std::clamp below would let through.
    if (!(lengthSeconds > 0) || !std::isfinite(lengthSeconds)) lengthSeconds = SoundKindLength(kind);
    lengthSeconds = std::clamp(lengthSeconds, 0.02f, 120.0f);
    SynthSound out;
    out.sampleRate = sampleRate > 0 ? sampleRate : 44100;
    out.loops = SoundKindLoops(kind);
    out.samples.assign(static_cast<size_t>(static_cast<double>(lengthSeconds) * out.sampleRate), 0.0f);
    auto& s = out.samples;
    const int rate = out.sampleRate;
    switch (kind) {
        case SoundKind::Coin: Coin(s, rate); break;
        case SoundKind::Gate: Gate(s, rate); break;
        case SoundKind::Crash: Crash(s, rate); break;
        case SoundKind::Whoosh: Whoosh(s, rate); break;
        case SoundKind::Click: Click(s, rate); break;
        case SoundKind::Engine: Engine(s, rate); break;
        case SoundKind::Music: Music(s, rate); break;
        case SoundKind::Success: Success(s, rate); break;
        case SoundKind::Blip: Blip(s, rate); break;
    }
    // These peaks set the loudness of the kinds against each other: loops stay under the
    // one-shots, the engine lowest.
    Finish(out, kind == SoundKind::Music ? 0.5f : kind == SoundKind::Engine ? 0.35f : 0.7f);
    return out;
}

}  // namespace eng::desktop

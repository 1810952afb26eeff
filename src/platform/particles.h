#pragma once
// Particle systems. Headless a system is its playing state and the settings
// the renderer emits from: a cycle of `duration` seconds that repeats while
// it loops, an emission rate, a burst at the start of each cycle, and the
// start colour, size, speed and lifetime of each particle.
//
// A system that does not loop stops by itself when its cycle ends. Play,
// Stop and Clear act on the systems of the whole subtree, as effects are made
// of several systems under one object (inactive ones are left alone). A
// system on an inactive object does not play. One that plays on awake starts
// each time its object becomes active; deactivating it stops and clears it.
#include <cstdint>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {

template <class T>
class ComponentType;

class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Starts a cycle unless one is already playing (a paused one resumes).
    void Play();
    void Play(bool withChildren);
    // Stops emitting; particles in flight live out their lifetime.
    void Stop();
    void Stop(bool withChildren);
    // Removes the particles in flight.
    void Clear();
    void Clear(bool withChildren);
    void Pause();

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(time_); }
    // Cycles started by Play, and Clear calls: the renderer restarts or
    // empties its simulation when these change.
    uint64_t playCount() const { return playCount_; }
    uint64_t clearCount() const { return clearCount_; }

    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    float duration() const { return duration_; }
    void SetDuration(float d) { duration_ = d > 0 ? d : 0.0f; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool p) { playOnAwake_ = p; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    float startLifetime() const { return startLifetime_; }
    void SetStartLifetime(float s) { startLifetime_ = s; }
    float startSpeed() const { return startSpeed_; }
    void SetStartSpeed(float s) { startSpeed_ = s; }
    float startSize() const { return startSize_; }
    void SetStartSize(float s) { startSize_ = s; }
    // Particles per second while playing, and particles at each cycle start.
    float emissionRate() const { return emissionRate_; }
    void SetEmissionRate(float r) { emissionRate_ = r < 0 ? 0.0f : r; }
    int burstCount() const { return burstCount_; }
    void SetBurstCount(int n) { burstCount_ = n < 0 ? 0 : n; }
    int maxParticles() const { return maxParticles_; }
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool u) { unscaledTime_ = u; }

    void VisitFields(FieldVisitor& v) override;
    void CheckRules(RuleChecker& r) const override;
    void OnEnable() override;
    void OnDisable() override;
    static void Declare(ComponentType<ParticleSystem>& t);

    // Moves every playing system of the world on by one frame.
    static void StepAll(World& world);

private:
    void PlaySelf();
    void StopSelf();
    void ClearSelf() { ++clearCount_; }

    bool loop_ = true;
    float duration_ = 5;
    bool playOnAwake_ = true;
    Color startColor_;
    float startLifetime_ = 5;
    float startSpeed_ = 5;
    float startSize_ = 1;
    float emissionRate_ = 10;
    int burstCount_ = 0;
    int maxParticles_ = 1000;
    bool unscaledTime_ = false;

    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    uint64_t startFrame_ = 0;
    uint64_t playCount_ = 0;
    uint64_t clearCount_ = 0;
};

}  // namespace eng

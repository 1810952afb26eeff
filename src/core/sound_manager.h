#pragma once
// The game's music and short effects. Effects play on a small pool of audio
// sources: the first idle one, or the first of the pool when all are busy
// (its sound is cut). While the hub's `muted` flag is set, every effect and
// the music start are skipped.
#include <vector>

#include "platform/audio.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
}

class SoundManager : public eng::Component {
public:
    std::vector<eng::Ref<eng::AudioSource>> audioSourceList;  // pool for effects
    eng::Ref<eng::AudioSource> bgMusicSource;                  // music
    eng::AudioClip success, fail, moneyCollect, levelEndSuccess, colorDoor, coatingDoor, evolve, carLeave,
        bgMusic;

    // Effect volumes.
    static constexpr float kGatePassSuccessVolume = 0.2f;
    static constexpr float kGatePassFailVolume = 0.4f;
    static constexpr float kMoneyCollectVolume = 0.3f;
    static constexpr float kLevelEndSuccessVolume = 0.2f;
    static constexpr float kEvolveVolume = 1.0f;
    static constexpr float kColorDoorVolume = 0.3f;
    static constexpr float kCoatingDoorVolume = 0.7f;
    static constexpr float kCarLeaveVolume = 0.1f;
    static constexpr float kMusicVolume = 0.2f;

    void Play_GatePassSuccess();
    void Play_GatePassFail();
    void Play_MoneyCollect();
    void Play_LevelEndSuccess();
    void Play_Evolve();
    void Play_ColorDoor();
    void Play_CoatingDoor();
    void Play_CarLeave();

    // Starts the music, looping, unless muted. Called once when the UI starts.
    void Play_BgMusic2();
    // Kept for the callers that still name them; they do nothing.
    void Play_BgMusic() {}
    void Stop_BGMusic() {}

    // The first source of the pool that is not playing; the first source
    // when all are (null only for an empty pool).
    eng::AudioSource* GetIdleAudioSource() const;

    // The sound switch: the hub's `muted` flag (false while there is no hub).
    static bool IsMuted();

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<SoundManager>& t);

private:
    void PlayEffect(const eng::AudioClip& clip, float volume);
};

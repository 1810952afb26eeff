/*
 * Plays effects on a shared pool of audio sources and the music on a source of its own. Every Play
 * method except the empty Play_BgMusic checks the hub's mute flag first. The effect methods only
 * pair a clip with a volume and leave the rest to PlayEffect, which takes a source from
 * GetIdleAudioSource and sets it up afresh. A missing source leads to a warning and silence, not a
 * failure.
 */
#include "core/sound_manager.h"

#include "core/game_manager.h"
#include "platform/log.h"
#include "platform/registry.h"

void SoundManager::Declare(eng::ComponentType<SoundManager>& t) {
    t.Order(-940);
    t.Op("Play_GatePassSuccess", &SoundManager::Play_GatePassSuccess);
    t.Op("Play_GatePassFail", &SoundManager::Play_GatePassFail);
    t.Op("Play_MoneyCollect", &SoundManager::Play_MoneyCollect);
    t.Op("Play_LevelEndSuccess", &SoundManager::Play_LevelEndSuccess);
    t.Op("Play_Evolve", &SoundManager::Play_Evolve);
    t.Op("Play_ColorDoor", &SoundManager::Play_ColorDoor);
    t.Op("Play_CoatingDoor", &SoundManager::Play_CoatingDoor);
    t.Op("Play_CarLeave", &SoundManager::Play_CarLeave);
    t.Op("Play_BgMusic2", &SoundManager::Play_BgMusic2);
    t.Op("Play_BgMusic", &SoundManager::Play_BgMusic);
    t.Op("Stop_BGMusic", &SoundManager::Stop_BGMusic);
}

void SoundManager::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "audioSourceList", audioSourceList);
    eng::Field(v, "bgMusicSource", bgMusicSource);
    eng::Field(v, "success", success);
    eng::Field(v, "fail", fail);
    eng::Field(v, "moneyCollect", moneyCollect);
    eng::Field(v, "levelEndSuccess", levelEndSuccess);
    eng::Field(v, "colorDoor", colorDoor);
    eng::Field(v, "coatingDoor", coatingDoor);
    eng::Field(v, "evolve", evolve);
    eng::Field(v, "carLeave", carLeave);
    eng::Field(v, "bgMusic", bgMusic);
}

// An empty pool fails the first rule and skips the loop. The playing code still copes with null
// sources, because a source can disappear at run time.
void SoundManager::CheckRules(eng::RuleChecker& r) const {
    r.NotEmpty(audioSourceList, "audioSourceList");
    for (const auto& source : audioSourceList)
        r.Require(static_cast<bool>(source), "audioSourceList", "every entry must name an audio source");
    r.Require(static_cast<bool>(bgMusicSource), "bgMusicSource", "must name an audio source");
}

bool SoundManager::IsMuted() {
    const GameManager* hub = GameManager::instance.get();
    return hub && hub->muted;
}

// With three live sources and the first two busy, this returns the third; with all three busy, the
// first. The result is also null when every entry's source is gone, so callers must check it.
eng::AudioSource* SoundManager::GetIdleAudioSource() const {
    eng::AudioSource* first = nullptr;
    for (const auto& ref : audioSourceList) {
        eng::AudioSource* source = ref.get();
        if (!source) continue;  // a source destroyed with its object
        if (!first) first = source;
        if (!source->isPlaying()) return source;
    }
    return first;
}

void SoundManager::PlayEffect(const eng::AudioClip& clip, float volume) {
    // Mute is tested only when an effect starts; a sound that is already playing is not touched
    // here.
    if (IsMuted()) return;
    eng::AudioSource* source = GetIdleAudioSource();
    if (!source) {
        eng::log::Warning("SoundManager: no audio source in the pool; '" + clip.name() + "' not played");
        return;
    }
    // The source may still carry the settings of the effect it played before, so volume, loop and
    // clip are all set before Play.
    source->SetVolume(volume);
    source->SetLoop(false);
    source->SetClip(clip);
    source->Play();
}

void SoundManager::Play_GatePassSuccess() { PlayEffect(success, kGatePassSuccessVolume); }
void SoundManager::Play_GatePassFail() { PlayEffect(fail, kGatePassFailVolume); }
void SoundManager::Play_MoneyCollect() { PlayEffect(moneyCollect, kMoneyCollectVolume); }
void SoundManager::Play_LevelEndSuccess() { PlayEffect(levelEndSuccess, kLevelEndSuccessVolume); }
void SoundManager::Play_Evolve() { PlayEffect(evolve, kEvolveVolume); }
void SoundManager::Play_ColorDoor() { PlayEffect(colorDoor, kColorDoorVolume); }
void SoundManager::Play_CoatingDoor() { PlayEffect(coatingDoor, kCoatingDoorVolume); }
void SoundManager::Play_CarLeave() { PlayEffect(carLeave, kCarLeaveVolume); }

void SoundManager::Play_BgMusic2() {
    // This is the only place in the class that starts the music, so a call skipped by mute needs
    // another call later.
    if (IsMuted()) return;
    // Effects cannot cut the music as long as this source is not also listed in audioSourceList.
    eng::AudioSource* source = bgMusicSource.get();
    if (!source) {
        eng::log::Warning("SoundManager: no music source; the music does not start");
        return;
    }
    source->SetClip(bgMusic);
    source->SetLoop(true);
    source->SetVolume(kMusicVolume);
    source->Play();
}

/*
 * Keeps the vibration and sound switches in step with their buttons, the live engine state and the
 * stored values. Start wires the buttons and then loads both settings; after that each click
 * handler applies the new state and stores it itself, without loading again. The button named for
 * a state is the one visible in that state, so tapping it moves to the opposite one, and the Off
 * handlers therefore switch things on. Sound lives in two places, the hub's muted flag and the
 * music source, and both are set together.
 */
#include "core/haptic_manager.h"

#include "channel/ad.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "core/sound_manager.h"
#include "platform/audio.h"
#include "platform/channel_sdk.h"
#include "platform/haptics.h"
#include "platform/registry.h"

namespace {

// Switches the button's whole object, not just its ability to be tapped; an unset reference is
// skipped.
void Show(const eng::Ref<eng::Button>& button, bool shown) {
    if (eng::Button* b = button.get()) b->gameObject()->SetActive(shown);
}

void Wire(const eng::Ref<eng::Button>& button, std::function<void()> fn) {
    if (eng::Button* b = button.get()) b->AddListener(std::move(fn));
}

// The hub's music source, when there is a hub with a sound manager.
eng::AudioSource* MusicSource() {
    const GameManager* hub = GameManager::instance.get();
    const SoundManager* sound = hub ? hub->soundManager.get() : nullptr;
    return sound ? sound->bgMusicSource.get() : nullptr;
}

void MuteMusic(bool muted) {
    if (eng::AudioSource* music = MusicSource()) music->SetMute(muted);
}

// A setting is on unless it is stored as 0; a missing one is stored as on.
bool LoadSwitch(const char* key) {
    if (!PrefStore::HasKey(key)) {
        PrefStore::SetInt(key, 1);
        return true;
    }
    // A stored 0 gives false, while 1 or any other number gives true.
    return PrefStore::GetInt(key, 1) != 0;
}

}  // namespace

void HapticManager::Declare(eng::ComponentType<HapticManager>& t) {
    // Right after the hub: the sound setting is known before anything starts
    // the music.
    t.Order(-950);
    // These names are plain strings, so the compiler won't notice one that drifts from its method;
    // the triple t here matches the method's own spelling.
    t.Op("LoadHapticSetttings", &HapticManager::LoadHapticSetttings);
    t.Op("HapticOffButtonClicked", &HapticManager::HapticOffButtonClicked);
    t.Op("HapticOnButtonClicked", &HapticManager::HapticOnButtonClicked);
    t.Op("SoundOffButtonClicked", &HapticManager::SoundOffButtonClicked);
    t.Op("SoundOnButtonClicked", &HapticManager::SoundOnButtonClicked);
    t.Op("TapDebugButtonClicked", &HapticManager::TapDebugButtonClicked);
    t.Op("SetPanelActive", &HapticManager::SetPanelActive);
}

void HapticManager::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "HapticsOnButton", HapticsOnButton);
    eng::Field(v, "HapticsOffButton", HapticsOffButton);
    eng::Field(v, "soundOnButton", soundOnButton);
    eng::Field(v, "soundOffButton", soundOffButton);
    eng::Field(v, "CloseBtn", CloseBtn);
    eng::Field(v, "ButtonYSZC", ButtonYSZC);
    eng::Field(v, "ButtonYHXY", ButtonYHXY);
    eng::Field(v, "ButtonTapDebug", ButtonTapDebug);
}

void HapticManager::CheckRules(eng::RuleChecker& r) const {
    const std::pair<const char*, const eng::Ref<eng::Button>*> buttons[] = {
        {"HapticsOnButton", &HapticsOnButton}, {"HapticsOffButton", &HapticsOffButton},
        {"soundOnButton", &soundOnButton},     {"soundOffButton", &soundOffButton},
        {"CloseBtn", &CloseBtn},               {"ButtonYSZC", &ButtonYSZC},
        {"ButtonYHXY", &ButtonYHXY},           {"ButtonTapDebug", &ButtonTapDebug},
    };
    // Pairing each name with its reference lets the check report exactly which button is unset; at
    // run time such a button is silently skipped.
    for (const auto& [name, ref] : buttons) r.Require(static_cast<bool>(*ref), name, "must name a button");
}

// Taps add up only within one opening of the panel: seven taps, a close, then three after
// reopening leave the count at 3, and the dialog stays shut.
void HapticManager::OnEnable() { isClickTapDebug = 0; }

void HapticManager::Start() {
    Wire(CloseBtn, [] { AD::ShowHutui(); });
    Wire(ButtonTapDebug, [this] { TapDebugButtonClicked(); });
    InitializeHapticFeedback();
}

// Called from Start and not from OnEnable, so reopening the panel does not register the listeners
// again.
void HapticManager::InitializeHapticFeedback() {
    Wire(HapticsOnButton, [this] { HapticOnButtonClicked(); });
    Wire(HapticsOffButton, [this] { HapticOffButtonClicked(); });
    Wire(soundOnButton, [this] { SoundOnButtonClicked(); });
    Wire(soundOffButton, [this] { SoundOffButtonClicked(); });
    LoadHapticSetttings();
    Wire(ButtonYHXY, [] { eng::ChannelSdk::Get().OpenUserAgreement(); });
    Wire(ButtonYSZC, [] { eng::ChannelSdk::Get().OpenPrivacyPolicy(); });
}

// Applies the stored values outwards and writes nothing except a missing key. On a first run both
// keys are absent, so both become 1: the two On buttons show, vibration is enabled and muted is
// false.
void HapticManager::LoadHapticSetttings() {
    const bool hapticOn = LoadSwitch(kHapticKey);
    ShowHapticState(hapticOn);
    eng::Haptics::SetEnabled(hapticOn);

    const bool soundOn = LoadSwitch(kSoundKey);
    ShowSoundState(soundOn);
    // The store holds "on" while the hub and the music source hold "muted", hence the negation: a
    // stored 0 makes soundOn false and mutes both.
    SetMuted(!soundOn);
    MuteMusic(!soundOn);
}

void HapticManager::HapticOffButtonClicked() {
    ShowHapticState(true);
    eng::Haptics::SetEnabled(true);
    PrefStore::SetInt(kHapticKey, 1);
}

void HapticManager::HapticOnButtonClicked() {
    ShowHapticState(false);
    eng::Haptics::SetEnabled(false);
    PrefStore::SetInt(kHapticKey, 0);
}

void HapticManager::SoundOffButtonClicked() {
    ShowSoundState(true);
    SetMuted(false);
    PrefStore::SetInt(kSoundKey, 1);
    MuteMusic(false);
}

void HapticManager::SoundOnButtonClicked() {
    ShowSoundState(false);
    SetMuted(true);
    PrefStore::SetInt(kSoundKey, 0);
    MuteMusic(true);
}

void HapticManager::TapDebugButtonClicked() {
    ++isClickTapDebug;
    // The tenth tap raises the count to 10, opens the dialog and resets to 0, so another ten taps
    // are needed to open it again.
    if (isClickTapDebug >= kDebugTaps) {
        eng::ChannelSdk::Get().ShowDebugDialog();
        isClickTapDebug = 0;
    }
}

void HapticManager::SetPanelActive(bool shown) { gameObject()->SetActive(shown); }

// Both buttons are set every time, so exactly one of the pair ends up visible whatever the scene
// had active before.
void HapticManager::ShowHapticState(bool on) {
    Show(HapticsOffButton, !on);
    Show(HapticsOnButton, on);
}

void HapticManager::ShowSoundState(bool on) {
    Show(soundOffButton, !on);
    Show(soundOnButton, on);
}

// Without a hub the flag has nowhere to go and MuteMusic finds no source; a click then changes
// only the buttons and the store.
void HapticManager::SetMuted(bool muted) {
    if (GameManager* hub = GameManager::instance.get()) hub->muted = muted;
}

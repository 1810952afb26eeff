#pragma once
// The settings panel: switches vibration and sound on or off and remembers
// both in the store ("Haptic" and "Sound": 1 on, 0 off, written as 1 when
// missing), links to the channel's user agreement and privacy policy, and
// hides a debug button that opens the channel SDK's debug dialog after ten
// taps.
//
// Loading the settings sets the hub's `muted` flag and the music source's
// mute, so the panel must start before anything plays music: its execution
// order comes right after the hub's.
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace eng {
template <class T>
class ComponentType;
}

class HapticManager : public eng::Component {
public:
    static constexpr const char* kHapticKey = "Haptic";
    static constexpr const char* kSoundKey = "Sound";
    // Taps on the hidden button that open the debug dialog.
    static constexpr int kDebugTaps = 10;

    eng::Ref<eng::Button> HapticsOnButton;   // shown while vibration is on
    eng::Ref<eng::Button> HapticsOffButton;  // shown while vibration is off
    eng::Ref<eng::Button> soundOnButton;     // shown while sound is on
    eng::Ref<eng::Button> soundOffButton;    // shown while sound is off
    eng::Ref<eng::Button> CloseBtn;          // closing the panel itself is wired in the scene
    eng::Ref<eng::Button> ButtonYSZC;        // opens the privacy policy
    eng::Ref<eng::Button> ButtonYHXY;        // opens the user agreement
    eng::Ref<eng::Button> ButtonTapDebug;    // hidden; ten taps open the debug dialog
    int isClickTapDebug = 0;                 // taps since the panel was enabled

    void OnEnable() override;
    void Start() override;

    // Wires the switch and link buttons and loads the settings.
    void InitializeHapticFeedback();
    void LoadHapticSetttings();

    void HapticOffButtonClicked();  // vibration on
    void HapticOnButtonClicked();   // vibration off
    void SoundOffButtonClicked();   // sound on
    void SoundOnButtonClicked();    // sound off
    // One tap on the hidden debug button.
    void TapDebugButtonClicked();
    // Shows or hides the whole panel: what the close button is wired to in
    // the scene, and what opens the panel.
    void SetPanelActive(bool shown);

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<HapticManager>& t);

private:
    void ShowHapticState(bool on);
    void ShowSoundState(bool on);
    static void SetMuted(bool muted);
};

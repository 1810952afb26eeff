#pragma once
// The developer console's game entries (UI opacity, time scale, sky and fog
// colours, the runner camera pose, the player's speeds, the ad switches,
// worth and money, level jumps, wiping the saved game, restart), and the
// tuned speeds and camera pose that every new runner player receives.
//
// The entries are registered with the engine console (platform/console.h)
// on start; it opens and answers only in a development run. Every runner
// player controller registers itself here at the end of its start
// (SetPlayerControllerReference): the first one gives the selected values,
// later ones receive them, so tuning survives level loads for the run.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
}

#include "runner/player_controller.h"

class QuilConsoleController : public eng::Component {
public:
    static constexpr float kReapplyDelay = 0.8f;  // after a console level jump

    // Whether this is a development run (--dev): the console and the debug
    // shortcuts work only then.
    static bool IsDevelopmentRun();
    static void SetDevelopmentRun(bool on);

    eng::MaterialPtr defaultRegularLevelSkyMaterial;
    eng::Ref<eng::CanvasGroup> uiCanvasGroup;
    eng::Vector3 defaultCameraPosition;
    eng::Vector3 defaultCameraRotation;
    float defaultPlayerSpeed = 0;
    float defaultSideMovementSpeed = 0;
    float defaultRotationSpeed = 0;
    eng::Vector3 selectedCameraPosition;
    eng::Vector3 selectedCameraRotation;
    float selectedPlayerSpeed = 0;
    float selectedSideMovementSpeed = 0;
    float selectedRotationSpeed = 0;
    bool firstTimeCharReference = true;
    eng::Color skyTopColor, skyMiddleColor, skyBottomColor;
    eng::Color defaultFogColor;
    eng::Ref<eng::GameObject> clouds;  // "Cloud Objects"
    int selectedLevel = 1;
    int selectedBonusLevel = 1;

    void Start() override;
    void OnDestroy() override;

    PlayerController* playerControllerReference() const { return _playerControllerReference.get(); }
    // A runner player finished its start: capture its defaults (and on the
    // first registration the selected values), then give it the selected ones.
    void SetPlayerControllerReference(PlayerController* player);
    // The selected speeds and camera pose into the current player.
    void InitPlayerPropertiesAfterLoad();

    // ---- console members ----------------------------------------------------
    float UIAlpha() const;
    void SetUIAlpha(float a);
    void SetCameraAxis(int axis, float value);  // 0 x, 1 y, 2 z
    void ResetCamera();
    void ResetToDefaultColor();
    void SetMovementSpeed(float v);
    void SetHorizontalSpeed(float v);
    void SetWheelRotationSensitivity(float v);
    void SetPriceTagShown(bool shown);
    bool PriceTagShown() const;
    void Add100M();
    void AddValue(float amount);
    void LoadSelectedLevel();
    void LoadSelectedBonusLevel();
    // Deletes every saved value, then restarts.
    void ClearGameData();
    // Starts the game afresh: the desktop re-executes the process, headless
    // the loader scene loads again.
    void RestartAndroid();

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<QuilConsoleController>& t);

private:
    void RegisterEntries();
    eng::GameObject* Camera() const;

    eng::Ref<PlayerController> _playerControllerReference;
};

#pragma once
// The runner's avatar: a pair of gloved hands holding a small car model in
// front of the runner camera. The held model follows the car's worth (each
// worth band names a held model, an interior-coating overlay and the car the
// level end reveals); every change pops the new model in, snaps the fingers
// and flies the amount up as text with a short reaction word. Interior
// coatings picked up on the road show as overlays on the held model, the
// gloves wear the chosen skin, and the runner camera sits at the remote zoom
// distance from the hands.
//
// One avatar lives in each level object, beside its PlayerController, and
// starts afresh with every level. Its data rules ask for the full set of
// held models (kMinHeldModels) and coating overlays (kMinCoatingOverlays)
// and at least one glove mesh per hand, so a scene that builds an avatar
// (a test scene included) lists that many objects; every index the code
// reads at run time is range-checked all the same.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
class Animator;
class Text;
}  // namespace eng

class PlayerController;

class AvatarController : public eng::Component {
public:
    // Held-model indexes the worth bands name (0 ... 25) and coating-overlay
    // indexes (0 ... 11).
    static constexpr size_t kMinHeldModels = 26;
    static constexpr size_t kMinCoatingOverlays = 12;
    static constexpr int kNoCoating = -1;

    // One worth band: worth in [low, high) times the value scale.
    struct Band {
        float low;
        int heldModel;
        int carModel;
        int coatingOverlay;  // kNoCoating: none
    };
    // The 30 bands, lowest first; a band ends where the next begins, the
    // last has no end.
    static const std::vector<Band>& Bands();
    // The band of a worth under value scale s: the first whose range holds
    // it, else the last. A worth that is not a number counts as 0.
    static const Band& BandFor(float worth, int scale);
    // The coating overlay SelectCoating shows on a held model; kNoCoating
    // for the models that show none.
    static int CoatingOverlayForHeldModel(int heldModel);

    // ---- fields, in the editor's order ----
    eng::Ref<PlayerController> playerController;  // set by the player controller at its start
    eng::Ref<eng::GameObject> wheelAndCamera;     // pivot of the hands and camera rig
    eng::Ref<eng::GameObject> wheelParent;        // parent of the held models
    eng::Ref<eng::GameObject> cameraReference;    // the runner camera
    // The camera's end pose inside the revealed car; the level end takes it
    // over together with the rig.
    eng::Ref<eng::GameObject> cameraLastPosition;
    eng::Ref<eng::Animator> leftHandAnimator;
    eng::Ref<eng::Animator> rightHandAnimator;
    std::string idleTrigger = "Idle";
    std::string releaseTrigger = "Release";
    std::string releaseSuccessTrigger = "ReleaseSuccess";
    std::vector<eng::Ref<eng::GameObject>> wheelModels;  // held models by held-model index
    bool testEnabled = false;  // start with model testValue instead of 0
    int testValue = 0;
    std::vector<eng::Ref<eng::GameObject>> coatingModels;  // interior-coating overlays
    eng::Ref<eng::GameObject> selectedCoatingModel;        // the overlay in use
    int selectedCoatingModelIndex = kNoCoating;            // overlay of the current worth band
    std::vector<std::string> textureList;                  // interior coating textures by coating index
    int currentModelIndex = 0;     // held model shown
    int currentCarModelIndex = 0;  // car of the current worth band (0 ... 29); the level end reveals it
    int _selectedModelIndex = 0;   // held model being switched to
    int _selectedMaterialIndex = kNoCoating;  // interior coating chosen on the road
    eng::Ref<eng::Text> flyingText;    // the flying amount
    eng::Ref<eng::Text> reactionText;  // the reaction word
    eng::Color positiveColor{0.25f, 0.95f, 0.35f, 1};
    eng::Color negativeColor{0.95f, 0.25f, 0.25f, 1};
    float flyTime = 0.6f;                 // rise time of the flying texts
    eng::Vector3 flyTextInitialPosition;  // the flying text's local start position
    std::vector<std::string> positiveReactions;
    std::vector<std::string> negativeReactions;
    eng::SequenceHandle flyTextSequence;
    eng::SequenceHandle reactionTextSequence;
    float value = 0;  // the last worth change (set by the player controller)
    std::vector<eng::Ref<eng::GameObject>> leftHandGlovesList;   // glove meshes by skin index
    std::vector<eng::Ref<eng::GameObject>> rightHandGlovesList;
    eng::Vector3 initialCamRotation;  // camera local Euler angles at start
    eng::Vector3 targetCamRotation;   // camera local Euler angles during glove selection
    bool disableFromStart = false;    // the running switch is the first one
    int previousModelIndex = 0;       // held model being hidden
    eng::SequenceHandle tweenSequence;   // model pop-in
    eng::SequenceHandle tweenSequence2;  // coating pop-in

    // Timings of the switch and the texts.
    static constexpr float kOverlayShrinkTime = 0.1f;
    static constexpr float kModelShrinkTime = 0.05f;
    static constexpr float kPopGrowTime = 0.05f;
    static constexpr float kPopPunchTime = 0.8f;
    static constexpr float kTextFadeTime = 0.5f;
    static constexpr float kHandIdleDelay = 0.8f;
    static constexpr float kGloveCameraTime = 0.5f;

    // Start: texts hidden, models and overlays shrunk, the first model
    // popped in, the text flights built, the saved glove put on and the
    // camera placed at the remote zoom.
    void Start() override;

    // Chooses the band of the worth (the value scale read anew), stores its
    // overlay and car, switches the held model when it changes and saves
    // "ModelIndex".
    void SelectModelIndex(float totalWorth);
    // Switches the held model (the coating argument is not used).
    void ChangeModelTriggered(int modelIndex, int coatingIndex);
    // Snaps or releases the hands, shrinks the overlays and the current
    // model, then pops the selected model in.
    void DisableAllModels(bool fromStart);
    void ActivateNewModel();
    // Shows interior coating c as the overlay of the held model.
    void SelectCoating(int coatingIndex);
    // Haptics, the amount and a reaction word flying up in the colour of the
    // change's sign.
    void InitAndActivateFlyText(float price);
    // Glove meshes 0 and g on both hands, every other one off.
    void ActivateGlove(int selectedGlove);
    // Turns the camera to targetCamRotation, or back to initialCamRotation,
    // in 0.5 s.
    void ActivateGloveSelectionCamera();
    void DeactivateGloveSelectionCamera();

    // Hand animations.
    void ReleaseHands();
    void ReleaseHandsSuccess();
    void RandomSnapFinger();
    void IdleHands();
    void LateCallHandIdle();  // IdleHands after 0.8 s
    void ResetAllTriggers();

    // Activates or deactivates the runner camera.
    void SetCameraOnOff(bool isOn);
    void Initialize(PlayerController* pc);

    // The flying worth text: "+1.5K", "-800", "0".
    static std::string MoneyString(float famount);

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<AvatarController>& t);

private:
    eng::GameObject* HeldModel(int index) const;
    eng::GameObject* CoatingOverlay(int index) const;
    // Scale 0, then grow to 1 with a turn punch; hands to idle and the
    // noted rotation back at the end. A pop still running in `slot` is
    // completed first.
    void PopIn(eng::GameObject& obj, eng::SequenceHandle& slot);
    void BuildTextFlights();
    void ApplyCameraZoom();
    void SetTriggerOnBoth(const std::string& left, const std::string& right);
};

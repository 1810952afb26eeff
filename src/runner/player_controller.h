#pragma once
// The runner player of one level. A touch that is not over the UI starts the
// run: the path follower gets its forward speed, and horizontal finger
// movement (in inches, so that steering feels the same on every screen)
// shifts the player sideways between the borders and tilts the held car.
// Every gate, obstacle or reward the player's trigger volume meets (see
// PlayerCollider) changes the car's worth, which shows on a price tag above
// the hands with a sound, a flying amount and a coloured punch of the tag.
// At the finish the run stops and the level end reveals the car for the
// worth.
//
// Every level template carries its own player; it registers with the hub
// when it starts and all its run state starts fresh with each level. Run
// states: waiting -> running (gameStarted) -> ended (gameEnded); touches
// after the end still set gameStarted, but no run restarts.
#include <array>
#include <string>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
class ParticleSystem;
class PathFollower;
class Renderer;
class Text;
}  // namespace eng

struct TouchInput;
class AvatarController;
class LevelEndController;

class PlayerController : public eng::Component {
public:
    // What selectedColorIndex holds while no paint was picked up.
    static constexpr int kNoColor = -999;
    // Plain colours expected before the coatings in a colour number, used
    // when no showroom colour list is at hand.
    static constexpr int kPlainColorCount = 6;
    // The fixed worth each reward slot of a slot machine leads to (not
    // scaled by the remote value scale).
    static constexpr std::array<float, 7> kSlotRewards{14000, 34000, 56000, 63000, 72000, 82000, 110000};
    // The channel's video position of the slot-machine reward.
    static constexpr const char* kSlotVideoPosition = "gift_mfzs";
    // Steering input below this (inches) does not tilt the car.
    static constexpr float kTiltDeadZone = 0.005f;
    static constexpr float kMaxTiltDegrees = 180;
    // Price-tag punch and camera shake.
    static constexpr float kPunchDuration = 0.5f;
    static constexpr int kPunchVibrato = 9;
    static constexpr float kPunchElasticity = 1;
    static constexpr float kShakeDuration = 0.2f;
    static constexpr float kShakeStrength = 0.25f;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 90;
    // Share of the worth an obstacle takes.
    static constexpr float kObstacleLoss = 0.1f;

    // ---- fields, in the editor's order (runtime ones are not in files) ----
    eng::Ref<eng::PathFollower> splineFollower;  // follow speed = forward speed, lateral offset = side position
    eng::Ref<LevelEndController> levelEndController;
    float movementSpeed = 10;       // forward speed while running
    float sideMovementSpeed = 10;   // lateral speed per inch of finger movement
    float _rotateSpeed = 0.1f;      // tilt responsiveness
    float leftBorder = -3;          // lateral limits of the side offset
    float rightBorder = 3;
    float _horizontalMovementInput = 0;      // inches gathered since the last frame
    float rotateTouchInput = 0;              // inches summed over the run (kept, not used further)
    float _lastHorizontalMovementInput = 0;  // inches of the latest move; 0 once the finger lifts
    eng::Ref<eng::ParticleSystem> colorParticleMain;  // paint burst
    eng::Ref<eng::ParticleSystem> colorParticleSecondary;
    eng::Ref<AvatarController> avatarReference;
    eng::Ref<eng::GameObject> rotatingObject;  // tilted about its forward axis by the steering
    eng::Ref<eng::GameObject> priceTagObject;
    eng::Ref<eng::Renderer> priceTagRenderer;  // taken from priceTagObject at start
    eng::Color positiveColor{0.20f, 0.85f, 0.30f, 1};
    eng::Color negativeColor{0.95f, 0.20f, 0.20f, 1};
    eng::Color defaultColor{1, 1, 1, 1};
    eng::Vector3 priceTagDefaultScale{1, 1, 1};  // the price tag's scale at start
    eng::Ref<eng::Text> totalWorthText;          // the worth on the price tag
    eng::Ref<eng::ParticleSystem> warpParticle;  // speed lines
    eng::Ref<eng::ParticleSystem> keyCollectParticle;
    eng::Vector3 targetEuler;  // only z is used: the current tilt, degrees
    float currentLeftBorder = 0;   // lateral limits in force
    float currentRightBorder = 0;
    bool gameStarted = false;
    bool gameEnded = false;
    bool movementLocked = false;  // forward and side movement are not updated
    float defaultMovementSpeed = 0;
    int selectedColorIndex = kNoColor;  // colour number picked up on the road
    float totalWorth = 0;
    eng::SequenceHandle shakeSequence;  // camera shake, replayed on obstacles
    int slotIndex = 0;                  // reward slot of the slot machine being passed

    // The limits in force start as the editor's borders.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- worth changes ----
    // Adds money (never below 0), with the gate-pass sound of its sign.
    void GatePassed(float price);
    // Applies a factor; the change is worth * f - worth.
    void MultiplyGatePassed(float multiplication);
    // Loses a tenth of the worth and shakes the camera.
    void ObstaclePassed();

    // ---- paint and coatings ----
    void ColorGatePassed(int colorIndex);
    // Coatings are numbered after the plain colours.
    void CarCoatingGatePassed(int carCoatingIndex);
    // Interior coating on the avatar.
    void CoatingGatePassed(int coatingIndex);

    // ---- slot machine ----
    // Stores the slot and opens the reward video; the run goes on. The
    // reward is bound to this player: one that arrives after the run has
    // ended, or once the level is gone, changes nothing.
    void SlotMachineRewardPassed(int _slotIndex);
    // The worth becomes the slot's fixed value (through GatePassed, so it
    // may go down); a slot outside the table changes nothing.
    void SlotRewardGained();
    // The fixed worth of a slot, or none (a negative number) outside the table.
    static float SlotReward(int slot);

    // ---- speed lines ----
    void SpeedUpColliderPassed();
    void SlowDownColliderPassed();

    // End of the run: the level end reveals the car for the worth.
    void FinishOperations();
    // Starts the run without the touch checks (the doubled-worth start).
    void StartGame();

    // ---- worth texts and price tag ----
    void UpdateValueImmidiate();
    void UpdateWorth(float currentWorth);
    void UpdateTotalWorthText(float price);  // the argument is ignored
    static std::string FormatString(float amount);
    void PunchScalePriceTag(float price);
    void SetToDefaultColor();

    // ---- movement ----
    void SetOffsetValues(float leftOffset, float rightOffset);
    void ResetOffsetValues();
    // Clears the pending side input, unlocks movement and sets the forward speed.
    void ReleaseMovement();
    void KeyCollected();

    // Whether a touch-blocking UI element lies under the first touch.
    bool IsPointerOverUIObject() const;

    // Touch handlers, subscribed to the input handler's events at start.
    void OnTouchBegan(const TouchInput& touch);
    void OnTouchMoved(const TouchInput& touch);
    void OnTouchEnded(const TouchInput& touch);

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<PlayerController>& t);

private:
    // The part of a run start after the touch checks.
    void BeginRun();
    // Worth text, avatar, flying text and price-tag punch of one change.
    void ShowWorthChange(float change);
    void PlayGateSound(bool success) const;
    void SetPriceTagColor(eng::Color c);
    void BuildShake();

    eng::TweenHandle punch_;
    bool subscribed_ = false;
};

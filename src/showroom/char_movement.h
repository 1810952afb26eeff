#pragma once
// The walking showroom character: the floating joystick steers it over the
// hall's navigation mesh, it turns toward where it walks, and it may ride the
// segway for extra speed. It walks only while its movement is enabled (the
// hall views); then its follow camera, its joystick and its trigger volume
// are on, and the level text is hidden.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
class Animator;
class CanvasGroup;
class NavMeshAgent;
class ParticleSystem;
}  // namespace eng

class CamFollower;
class FloatingJoystick;

class CharMovement : public eng::Component {
public:
    static constexpr float kSegwayRaise = 0.33f;     // the segway stands this much higher than the feet
    static constexpr float kLeanDegrees = 15.0f;     // segway tilt at a full push
    static constexpr float kLeanRateMoving = 3.0f;
    static constexpr float kLeanRateStill = 8.0f;

    eng::Ref<eng::GameObject> characterCamera;  // the follow camera (a CamFollower)
    eng::Ref<FloatingJoystick> variableJoystick;
    eng::Ref<eng::CanvasGroup> joystickCanvasGroup;
    float DefaultRunSpeed = 4;
    float charInitialSpeed = 0;
    float ExtraSpeed = 7;
    float RunSpeed = 0;
    float rotSpeed = 8;
    eng::Vector3 direction;
    bool IsMoving = false;
    eng::Ref<eng::NavMeshAgent> navMeshAgent;
    eng::Ref<eng::Animator> animator;  // bool "Walk"
    bool movementEnabled = false;
    eng::Vector3 defaultCharPosition, defaultSegwayPosition, defaultSegwayRotation;
    eng::Ref<eng::GameObject> segwayRewardCanvas;
    eng::Ref<eng::GameObject> Segway;
    eng::Ref<eng::GameObject> WomanVisual;
    eng::Ref<eng::GameObject> WomanVisualOnSegway;
    eng::Ref<eng::GameObject> ShowRoomContainer;  // where the parked segway belongs
    eng::Ref<eng::ParticleSystem> RidingParticle;
    bool ridingSegway = false;
    eng::Ref<CamFollower> camFollowerReference;

    void Awake() override;
    void Update() override;

    // fromMain: the showroom is entered (start-screen button, walk-around
    // after a keep, forced walk-around): from the default spot, on foot.
    // Otherwise the character goes on where it stood, as it was.
    void EnableCharMovement(bool fromMain);
    void DisableCharMovement();
    void ResetPos();
    void RideSegway();
    void RewardedSegway();
    void LeanOnSegway();

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<CharMovement>& t);

private:
    void SetColliderEnabled(bool on);
    void ParkSegway();
    void ShowJoystick(bool show);
    void FindJoystick();
};

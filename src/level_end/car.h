#pragma once
// A car revealed at the level end. It runs its own ride: the hands-and-camera
// rig of the avatar is taken over, flies to the start of the car's path,
// follows it until the path's triggers open the door and lock the rig into
// the cabin, then the door closes and the screen blacks out. On the podium
// the car flashes its indicator lights; when kept it turns back and drives
// off with spinning tyres and smoke.
//
// A skip (the skip button) cancels whatever the ride still had pending:
// once skipped, the remaining ride steps do nothing, and the black-out (the
// opening of the level end) happens once per car whatever the timing.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/path.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
class ParticleSystem;
class Renderer;
}  // namespace eng

class AvatarController;

class Car : public eng::Component {
public:
    static constexpr const char* kRacingModelName = "F1 Master";  // never flashes
    static constexpr int kPlainColorCount = 6;   // paint numbers below are plain colours
    static constexpr int kUnpainted = -999;      // paint number of a car left as authored

    std::string carName;                 // display name on the ID card
    float percentage = 0;                // share of players said to own it, percent
    eng::Ref<eng::GameObject> carParent;  // body root: turns on the podium, drives away
    eng::Ref<eng::GameObject> driverDoor;
    eng::Ref<eng::GameObject> driverSeat;
    float doorRotateAngle = 0;
    eng::Vector3 seatLastPosition;        // seat local position once the driver is in
    eng::Ref<eng::GameObject> wheelTargetTransform;  // where the rig locks into the cabin
    eng::Ref<eng::GameObject> lookAtTransform;
    eng::Ref<eng::PathCreator> splineComputer;       // the rig's path to the seat
    eng::Ref<eng::GameObject> initialSplinePoint;    // its world rotation starts the path
    float followSpeed = 4;
    eng::Vector3 targetDoorRotation;      // door local Euler angles when open
    eng::Vector3 initialDoorRotation;     // when closed; captured by InitializeCar
    std::vector<eng::Ref<eng::Renderer>> paintables;
    eng::Ref<eng::GameObject> tyre1;
    eng::Ref<eng::GameObject> tyre2;
    eng::Ref<eng::ParticleSystem> wheelSmoke;
    std::vector<eng::Ref<eng::Renderer>> blinkerFarRenderers;
    std::vector<eng::Ref<eng::GameObject>> blinkerSemiSpheres;
    std::vector<eng::Ref<eng::GameObject>> blinkerPointLights;
    eng::Color blinkerDefaultColor;
    eng::Color blinkerLitColor;
    // Taken over from the avatar by InitializeCar.
    eng::Ref<eng::GameObject> wheelObjectReference;
    eng::Ref<eng::GameObject> cameraReference;
    eng::Ref<eng::GameObject> wheelAndCameraContainer;
    eng::Ref<eng::GameObject> cameraLastPos;
    // Where the camera watches the reveal from (a node under carParent).
    // With one, the camera leaves the rig for it, so the player sees the box
    // open, the car and the hands flying in rather than the inside of the
    // cabin; without one it keeps its place in the rig at cameraLastPos.
    eng::Ref<eng::GameObject> revealView;
    float pointDiff1 = 0;
    float pointDiff2 = 0;
    float movementSpeed = 8;
    eng::Ref<eng::PathFollower> follower;  // added to the rig once
    // The ride path's triggers (CarDoorOpen, LockWheelIn), authored with the
    // path and given to the follower when it is added.
    std::vector<eng::PathTrigger> pathTriggers;
    eng::Vector3 initialRotation;          // carParent local Euler angles at set-up
    bool blinkEnabled = false;             // may flash (on the podium)
    bool blinking = false;                 // the repeating flash runs

    void Start() override;
    void Update() override;  // starts the flash once armed

    // ---- the ride ----
    void InitializeCar(AvatarController* avatarRef);
    void SetCameraPosition();
    void GoSplineInitialPosition();
    void AddFollowerAndStart();
    void CarDoorOpen();
    void LockWheelIn();
    void CloseDriverDoor();
    void InsideTheCar();

    // ---- the skip ----
    void SkipAnimation();
    void LateSkipAll();
    bool skipped() const { return skipped_; }
    bool blackOutStarted() const { return blackOutStarted_; }

    // -999 leaves the car as authored; 0 ... 5 a plain colour; 6 and above
    // a coating (white colour, coating texture). Any other number is ignored.
    void PaintCar(int paintIndex);

    // ---- the lights ----
    void StartRotate();
    void StartBlinks();
    void StopBlinks();
    void EnableBlinkLights();
    void DisableBlinkLights();

    // ---- driving off and tyres ----
    void RotateToInitial();
    void LeavePodium();
    void RotateTyres();
    void RotateTyresRace();
    void StopRotateTyres();

    void VisitFields(eng::FieldVisitor& v) override;
    // A revealable car needs its body, cabin target and path, and a path
    // trigger that locks the rig in (without it the ride never ends).
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<Car>& t);

private:
    // Adds and starts the follower unless the rig has one; the skip uses it
    // directly, the ride through AddFollowerAndStart.
    void AttachFollower();
    void StopFollower();
    void SetHalosAndLights(bool on);

    bool skipped_ = false;          // the ride was skipped: its chain does nothing
    bool blackOutStarted_ = false;  // the level end was asked to open
};

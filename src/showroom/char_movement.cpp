/*
 * Steers the hall character each frame from the joystick, turns her toward her heading and tilts
 * the segway under her. EnableCharMovement and DisableCharMovement switch the walk as a whole:
 * colliders, joystick, follow camera and the movementEnabled flag that Update tests first. Awake
 * must run before either, because it records the base speed and the default poses that a fresh
 * entry restores. IsMoving and direction are set in Update and read by LeanOnSegway, while
 * ridingSegway carries a ride over from one walk to the next.
 */
#include "showroom/char_movement.h"

#include <cmath>

#include "ads_analytics/ad_manager.h"
#include "channel/collector_panel.h"
#include "core/dvr.h"
#include "core/game_manager.h"
#include "platform/animator.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/nav.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "runner/cam_follower.h"
#include "showroom/floating_joystick.h"
#include "showroom/showroom_controller.h"
#include "ui/ui_manager.h"

namespace {

UIManager* UI() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->uiManager.get() : nullptr;
}

eng::Quaternion LerpRotation(eng::Quaternion a, eng::Quaternion b, float t) {
    // The component-wise blend, taking the short way, then normalised.
    t = eng::math::Clamp01(t);
    // A quaternion and its negative are the same rotation; a negative dot product means b is the
    // far one of the pair, and blending toward it would turn the long way round.
    if (eng::math::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return eng::math::Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

}  // namespace

void CharMovement::FindJoystick() {
    // The joystick lives on the screen canvas, outside the hall: unless the
    // editor set it, it is the UI manager's joystick canvas.
    if (variableJoystick && joystickCanvasGroup) return;
    GameManager* hub = GameManager::instance.get();
    UIManager* ui = hub ? hub->uiManager.get() : nullptr;
    eng::GameObject* canvas = ui ? ui->joystickCanvas.get() : nullptr;
    if (!canvas) return;
    // Each reference is filled only if empty, so one set in the editor is kept. When the hub or
    // canvas is not there yet both stay as they are, and ShowJoystick tries again.
    if (!variableJoystick) variableJoystick = canvas->GetComponent<FloatingJoystick>();
    if (!joystickCanvasGroup) joystickCanvasGroup = canvas->GetComponent<eng::CanvasGroup>();
}

void CharMovement::Awake() {
    FindJoystick();
    if (eng::GameObject* camera = characterCamera.get()) camFollowerReference = camera->GetComponent<CamFollower>();
    if (CamFollower* follow = camFollowerReference.get()) {
        // The zoom is a percentage on the offset's height and depth, the sideways part staying as
        // it is: 20 multiplies both by 1.2. Before DVR is initialised the factor is 1.
        const float z = DVR::Initialised() ? static_cast<float>(DVR::META_CAMERA_ZOOM()) : 0.0f;
        follow->FollowOffset.y *= 1 + z / 100;
        follow->FollowOffset.z *= 1 + z / 100;
    }
    // Kept apart from DefaultRunSpeed, which EnableCharMovement overwrites, so that the percentage
    // increase has a fixed base.
    charInitialSpeed = DefaultRunSpeed;
    RunSpeed = DefaultRunSpeed;
    defaultCharPosition = transform().position();
    if (eng::GameObject* segway = Segway.get()) {
        defaultSegwayPosition = segway->transform().position();
        defaultSegwayRotation = segway->transform().localEulerAngles();
    }
}

void CharMovement::Update() {
    if (!movementEnabled) return;
    // Runs before this frame's input is read, so the animation follows the IsMoving of the
    // previous update.
    if (eng::Animator* a = animator.get()) a->SetBool("Walk", IsMoving);
    GameManager* hub = GameManager::instance.get();
    UIManager* ui = hub ? hub->uiManager.get() : nullptr;
    if (CollectorPanel* panel = ui ? ui->collectorPanel.get() : nullptr)
        if (panel->gameObject()->activeInHierarchy()) return;
    FloatingJoystick* stick = variableJoystick.get();
    eng::NavMeshAgent* agent = navMeshAgent.get();
    // Keys press no mouse button, so they have to be asked for separately or keyboard steering
    // would count as released.
    const bool held = eng::Input::GetMouseButton(0) || (stick && stick->KeysHeld());
    if (!held) {
        // The last destination lies one unit ahead of her; without this the agent could walk on
        // toward it after release.
        if (agent) agent->speed = 0;
        IsMoving = false;
        LeanOnSegway();
        return;
    }
    // The push is mapped to the world's forward and right axes, not to the camera's.
    eng::Vector3 d = eng::Vector3::forward() * (stick ? stick->Vertical() : 0.0f) +
                     eng::Vector3::right() * (stick ? stick->Horizontal() : 0.0f);
    // Normalising drops the strength of the push: half a push walks as fast as a full one, and a
    // diagonal is no faster than a straight line. The length test keeps a centred stick from being
    // divided by zero.
    d = d.Magnitude() > 0.00001f ? d.Normalized() : eng::Vector3::zero();
    direction = d;
    if (!(d == eng::Vector3::zero())) {
        IsMoving = true;
        const float dt = eng::time().deltaTime;
        if (agent) {
            // Scaled by frame time: at RunSpeed 4 and a frame of 0.02 s she moves 0.08 units.
            agent->Move(d * (dt * RunSpeed));
            agent->SetDestination(transform().position() + d);
        } else {
            transform().SetPosition(transform().position() + d * (dt * RunSpeed));
        }
        // d has length 1 here, so the blend is rotSpeed * dt: 8 * 0.02 turns her 0.16 of the way
        // this frame. LerpRotation clamps it, so a frame longer than 0.125 s lands exactly on the
        // heading and does not overshoot.
        transform().SetRotation(
            LerpRotation(transform().rotation(), eng::math::LookRotation(d), d.Magnitude() * rotSpeed * dt));
    } else {
        IsMoving = false;
    }
    LeanOnSegway();
}

// Runs on idle frames as well, which is how the segway comes upright again. It does nothing unless
// the riding visual is on, so a parked segway keeps its pose.
void CharMovement::LeanOnSegway() {
    eng::GameObject* riding = WomanVisualOnSegway.get();
    eng::GameObject* segway = Segway.get();
    if (!riding || !riding->activeSelf() || !segway) return;
    // direction keeps its last value after release, so IsMoving has to decide whether there is any
    // tilt.
    const float tilt = IsMoving ? direction.Magnitude() * kLeanDegrees : 0.0f;
    const float dt = eng::time().deltaTime;
    // The yaw of 90 is the one RideSegway sets; a different value here would swing the segway
    // round while it leans.
    const eng::Quaternion target = eng::math::Euler(0, 90, tilt);
    segway->transform().SetLocalRotation(eng::math::Slerp(segway->transform().localRotation(), target,
                                                         dt * (IsMoving ? kLeanRateMoving : kLeanRateStill)));
}

void CharMovement::SetColliderEnabled(bool on) {
    for (eng::Collider* c : gameObject()->GetComponents<eng::Collider>()) c->SetEnabled(on);
}

// Looks the joystick up again first, since Awake may have run before the UI manager's canvas could
// be found. Without a canvas group nothing is shown or hidden.
void CharMovement::ShowJoystick(bool show) {
    FindJoystick();
    eng::CanvasGroup* group = joystickCanvasGroup.get();
    if (!group) return;
    group->gameObject()->SetActive(show);
    group->SetInteractable(show);
    group->SetBlocksRaycasts(show);
}

void CharMovement::ParkSegway() {
    eng::GameObject* segway = Segway.get();
    if (!segway) return;
    // The parent is changed before the pose is set, because the angles are local and count
    // relative to the new parent.
    if (eng::GameObject* container = ShowRoomContainer.get()) segway->transform().SetParent(&container->transform());
    segway->transform().SetPosition(defaultSegwayPosition);
    segway->transform().SetLocalEulerAngles(defaultSegwayRotation);
}

void CharMovement::EnableCharMovement(bool fromMain) {
    // The walk always has its character: a view that hid her (a car's rim
    // view) may have been left by its close button rather than its back.
    gameObject()->SetActive(true);
    SetColliderEnabled(true);
    const int increase = DVR::SHOWROOM_WALK_SPEED_INCREASE();
    // Always worked out from charInitialSpeed, so repeated calls do not add up: base 4 with an
    // increase of 25 gives 5 every time. An increase below 1 leaves the speed alone. This has to
    // precede the fromMain branch, which copies the result into RunSpeed.
    if (increase >= 1) DefaultRunSpeed = static_cast<float>(increase + 100) * charInitialSpeed / 100.0f;
    if (fromMain) {
        // An agent holds its own position on the mesh, so it is warped there; the transform is set
        // directly only when there is no agent.
        if (eng::NavMeshAgent* agent = navMeshAgent.get()) agent->Warp(defaultCharPosition);
        else transform().SetPosition(defaultCharPosition);
        eng::Physics::ResetSweep(gameObject());
        if (eng::Animator* a = animator.get()) a->SetBool("Walk", false);
        IsMoving = false;
        if (eng::GameObject* riding = WomanVisualOnSegway.get()) riding->SetActive(false);
        RunSpeed = DefaultRunSpeed;
        // Undoes RideSegway: collider on again, segway back in the hall, offer visible.
        if (eng::GameObject* segway = Segway.get())
            if (eng::Collider* c = segway->GetComponent<eng::Collider>()) c->SetEnabled(true);
        ParkSegway();
        if (eng::GameObject* offer = segwayRewardCanvas.get()) offer->SetActive(true);
        ridingSegway = false;
        if (eng::GameObject* walking = WomanVisual.get()) walking->SetActive(true);
    } else if (ridingSegway) {
        // DisableCharMovement leaves ridingSegway alone, so a ride interrupted by another view
        // resumes here with its speed and visual. Only an entry with fromMain ends it.
        RunSpeed = ExtraSpeed;
        if (eng::GameObject* riding = WomanVisualOnSegway.get()) riding->SetActive(true);
        if (eng::GameObject* walking = WomanVisual.get()) walking->SetActive(false);
    } else {
        if (eng::GameObject* walking = WomanVisual.get()) walking->SetActive(true);
        if (eng::GameObject* riding = WomanVisualOnSegway.get()) riding->SetActive(false);
    }
    ShowJoystick(true);
    movementEnabled = true;
    // The walk camera takes over the hall: the close-up camera a keep or a
    // car view left on goes off, so exactly one camera shows the hall.
    if (GameManager* hub = GameManager::instance.get())
        if (ShowroomController* showroom = hub->showroomController.get())
            if (eng::GameObject* closeUp = showroom->showroomCamera.get()) closeUp->SetActive(false);
    if (eng::GameObject* camera = characterCamera.get()) {
        camera->SetActive(true);
        // Straight to its place: gliding in from where the last visit left
        // it would sweep the view across the hall.
        if (CamFollower* follow = camFollowerReference.get())
            if (fromMain) {
                camera->transform().SetPosition(transform().position() + follow->FollowOffset);
                follow->velocity = {};
            }
    }
    if (UIManager* ui = UI()) ui->DisableLevelText();
}

// Leaves the character object, her position and ridingSegway untouched; EnableCharMovement(false)
// relies on them to go on where she stood.
void CharMovement::DisableCharMovement() {
    GameManager* hub = GameManager::instance.get();
    if (AdManager* ads = hub ? hub->adManager.get() : nullptr) ads->isInShowroom = false;
    ShowJoystick(false);
    movementEnabled = false;
    IsMoving = false;
    if (eng::GameObject* camera = characterCamera.get()) camera->SetActive(false);
    if (UIManager* ui = UI()) ui->EnableAndSetLevelText();
    SetColliderEnabled(false);
}

void CharMovement::RideSegway() {
    if (eng::GameObject* offer = segwayRewardCanvas.get()) offer->SetActive(false);
    if (eng::ParticleSystem* particle = RidingParticle.get()) particle->Play();
    if (eng::GameObject* segway = Segway.get()) {
        // Off while it is ridden; a fresh entry through EnableCharMovement(true) turns it on
        // again.
        if (eng::Collider* c = segway->GetComponent<eng::Collider>()) c->SetEnabled(false);
        // Parented to the character so that it travels with her. The position is then set in world
        // space, 0.33 above her origin, and the angles relative to her.
        segway->transform().SetParent(&transform());
        segway->transform().SetPosition(transform().position() + eng::Vector3{0, kSegwayRaise, 0});
        segway->transform().SetLocalEulerAngles({0, 90, 0});
    }
    if (eng::GameObject* walking = WomanVisual.get()) walking->SetActive(false);
    if (eng::GameObject* riding = WomanVisualOnSegway.get()) riding->SetActive(true);
    RunSpeed = ExtraSpeed;
}

void CharMovement::RewardedSegway() {
    // RideSegway does not set this flag itself. EnableCharMovement reads it later to choose
    // between the riding and the walking visual.
    ridingSegway = true;
    RideSegway();
}

void CharMovement::ResetPos() {
    if (eng::NavMeshAgent* agent = navMeshAgent.get()) agent->Warp(defaultCharPosition);
    else transform().SetPosition(defaultCharPosition);
    eng::Physics::ResetSweep(gameObject());
    ParkSegway();
}

// RunSpeed, charInitialSpeed, the default poses and the camera follower are not visited, since
// Awake derives them from the fields and the scene.
void CharMovement::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "characterCamera", characterCamera);
    eng::Field(v, "variableJoystick", variableJoystick);
    eng::Field(v, "joystickCanvasGroup", joystickCanvasGroup);
    eng::Field(v, "DefaultRunSpeed", DefaultRunSpeed);
    eng::Field(v, "ExtraSpeed", ExtraSpeed);
    eng::Field(v, "rotSpeed", rotSpeed);
    eng::Field(v, "navMeshAgent", navMeshAgent);
    eng::Field(v, "animator", animator);
    eng::Field(v, "segwayRewardCanvas", segwayRewardCanvas);
    eng::Field(v, "Segway", Segway);
    eng::Field(v, "WomanVisual", WomanVisual);
    eng::Field(v, "WomanVisualOnSegway", WomanVisualOnSegway);
    eng::Field(v, "ShowRoomContainer", ShowRoomContainer);
    eng::Field(v, "RidingParticle", RidingParticle);
}

void CharMovement::Declare(eng::ComponentType<CharMovement>& t) {
    t.Op("ResetPos", &CharMovement::ResetPos)
        .Op("RideSegway", &CharMovement::RideSegway)
        .Op("RewardedSegway", &CharMovement::RewardedSegway)
        .Op("DisableCharMovement", &CharMovement::DisableCharMovement);
}

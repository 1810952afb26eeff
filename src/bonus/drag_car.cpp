/*
 * Moves the player's lane carrier by currentSpeed each frame, while a routine raises that speed
 * and tweens turn the dial's needle and the engine pitch. A shift closes a loop: GearUp judges the
 * needle's angle, RPMDown drops the needle, and the end of the drop calls RPMUp for the next
 * climb. The verdict also changes currentReachTime, which times both the acceleration and the
 * climb, so it must be set before either starts. InitializeDragCarToDefaults has to run before a
 * race, as it loads the first gear's speed and time.
 */
#include "bonus/drag_car.h"

#include <cmath>

#include "ads_analytics/quil_console_controller.h"
#include "bonus/drag_acceleration.h"
#include "bonus/drag_race_controller.h"
#include "level_end/car.h"
#include "core/game_manager.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace {

// The rise is added to flyTextInitialPosition.y, so the text ends 30 units above its start spot.
constexpr float kFlyRise = 30;        // the verdict rises this far
constexpr float kFlyRiseTime = 1.0f;  // over this long
constexpr float kFlyHold = 0.2f;      // then holds
constexpr float kFlyFadeTime = 0.5f;  // while it fades over this long

}  // namespace

// Brings any angle into (-360, 0] so that the verdict needs only two comparisons. fmod keeps the
// sign, so -10 becomes 350 and then -10 again, while 80 becomes -280. Without the rounding,
// 304.99997 would map to -55.00003 and miss the perfect range that 305 (-55) belongs to.
float DragCar::MappedAngle(float z) {
    // Read-back angles carry float noise (305 comes back as 304.99997);
    // a thousandth of a degree is far below what a finger can aim at.
    z = std::round(std::fmod(z, 360.0f) * 1000.0f) / 1000.0f;
    if (z < 0) z += 360;
    // fmod stays below 360, but the rounding can lift 359.9999 to exactly 360, which has to count
    // as 0.
    if (z >= 360) z -= 360;
    return z > 0 ? z - 360 : z;
}

// The lower edge of the perfect range is inclusive and the upper one is not: 305 maps to -55 and
// is perfect, 335 maps to -25 and is not. The first test catches both a needle still short of the
// top (-280 to -360) and one too far past it (-56 to -80).
DragCar::Verdict DragCar::VerdictFor(float z) {
    const float a = MappedAngle(z);
    if (a < -55) return {false, 30, 1.7f, 2};
    if (a < -25) return {true, 40, 1.3f, -1};
    return {false, 60, 2.0f, 2};
}

// The engine is silent until StartEngine sets its volume. midPitch is derived here, over any
// editor value: a maxPitch of 2.4 gives 1.4. Each accepted shift then replaces it with the
// verdict's pitch.
void DragCar::Start() {
    if (eng::AudioSource* engine = engineAudioSource.get()) engine->SetVolume(0);
    midPitch = maxPitch - 1;
}

void DragCar::Update() {
    // Development shortcuts: C shifts, S restarts the cursor's climb.
    if (QuilConsoleController::IsDevelopmentRun()) {
        // Read before the `moving` test, so the keys also work while the car stands.
        if (eng::Input::GetKeyDown(eng::Key::C)) GearUp();
        if (eng::Input::GetKeyDown(eng::Key::S)) RPMUp();
    }
    if (!moving) return;
    if (eng::Text* t = gearText.get()) t->SetText(std::to_string(currentGear + 1));
    if (eng::Text* t = speedText.get()) t->SetText(std::to_string(static_cast<long long>(std::lround(currentSpeed))));
    // Speed times frame time keeps the distance independent of the frame rate: at speed 30 a frame
    // of 0.02 s moves the carrier 0.6 units.
    transform().Translate(DriveDirection() * (currentSpeed * eng::time().deltaTime));
}

// Triggers the shift hint at most once per component, and not at all once the tutorial is
// completed.
void DragCar::FixedUpdate() {
    DragRaceController* race = dragRaceControllerReference.get();
    if (!moving || !race || race->dragTutorialCompleted || tutorialStarted) return;
    // During the climb the mapped angle runs from -280 to -360 and then jumps to 0 at the top, so
    // this first holds as the needle crosses the top, 25 degrees before the perfect range begins.
    if (MappedAngle(CursorZ()) > -55) {
        race->ShowDragTutorial();
        tutorialStarted = true;
    }
}

// Uses the same Euler angles that the race controller gives a car placed on the carrier, so the
// motion and the car's facing agree. Changing the angles in one place only would make the car
// slide sideways.
eng::Vector3 DragCar::DriveDirection() const {
    return transform().rotation() * (eng::math::Euler(DragRaceController::kCarOnCarrierEuler) * eng::Vector3::forward());
}

float DragCar::CursorZ() const {
    eng::GameObject* cursor = rpmCursor.get();
    // Without a needle the rest angle is reported, so a shift is judged at -280, which is not
    // perfect.
    return cursor ? cursor->transform().localEulerAngles().z : kCursorRestZ;
}

// Resets the dial, the displays and the gear, but neither stops a running acceleration nor kills
// the needle's sequences. StartDragRace counts on the latter: it starts the climb before
// StartMovingCar comes through here.
void DragCar::InitializeDragCarToDefaults() {
    if (eng::AudioSource* engine = engineAudioSource.get()) {
        engine->SetPitch(minPitch);
        if (engine->isActiveAndEnabled()) engine->Play();
    }
    finishedRace = false;
    // Kills the old sequence before the text is put back, so a rise still under way can't move it
    // off its start spot.
    BuildVerdictSequence();
    if (eng::Text* t = flyingText.get()) t->transform().SetLocalPosition(flyTextInitialPosition);
    if (eng::Text* t = gearText.get()) t->SetText("1");
    if (eng::Text* t = speedText.get()) t->SetText("0");
    currentSpeed = 0;
    currentGear = 0;
    // With an empty list the target is 0 and the car stays put; the 1 s fallback keeps a real
    // duration for the climb.
    currentMaxSpeed = gearMaxSpeedList.empty() ? 0 : gearMaxSpeedList[0];
    currentReachTime = gearReachTimeList.empty() ? 1 : gearReachTimeList[0];
    rpmTargetUp = {0, 0, kCursorTopZ};
    if (eng::GameObject* cursor = rpmCursor.get()) cursor->transform().SetLocalEulerAngles({0, 0, kCursorRestZ});
    moving = false;
}

void DragCar::BuildVerdictSequence() {
    flyTextSequence.Kill();
    eng::Text* text = flyingText.get();
    if (!text) return;
    text->gameObject()->SetActive(false);
    eng::Transform& t = text->transform();
    // Built once per reset, paused, and kept after it ends so that each shift can restart it. The
    // fade is inserted at 1.0 s, beside the hold rather than after it: the rise takes 0 to 1.0 s
    // and the fade 1.0 to 1.5 s.
    flyTextSequence = eng::Tween::Sequence(this)
                          .Append(eng::Tween::LocalMoveY(t, flyTextInitialPosition.y + kFlyRise, kFlyRiseTime))
                          .AppendInterval(kFlyHold)
                          .Insert(kFlyRiseTime, eng::UITween::Fade(*text, 0, kFlyFadeTime))
                          .SetAutoKill(false)
                          .Pause();
}

void DragCar::StartEngine() {
    eng::AudioSource* engine = engineAudioSource.get();
    if (!engine) return;
    // A fade from FadeOutEngine may still be running on this source and would pull the new volume
    // back down to 0.
    eng::Tween::Kill(engine);
    engine->SetVolume(kEngineVolume);
    engine->SetPitch(minPitch);
    if (engine->isActiveAndEnabled()) engine->Play();
    GameManager* hub = GameManager::instance.get();
    engine->SetMute(hub && hub->muted);
}

// Lowers the volume from its current value and does not stop the source, which is why StartEngine
// has to set the volume again.
void DragCar::FadeOutEngine() {
    eng::AudioSource* engine = engineAudioSource.get();
    if (!engine) return;
    eng::Tween::To(engine, [engine] { return engine->volume(); }, [engine](float v) { engine->SetVolume(v); }, 0.0f,
                   kEngineFadeTime);
}

// The order matters: the reset clears `moving` and sets the speed to 0 and the first gear's target
// and time, which the acceleration then takes over.
void DragCar::StartMovingCar() {
    InitializeDragCarToDefaults();
    moving = true;
    RestartAcceleration();
}

// currentSpeed keeps its last value; clearing `moving` is what ends the motion in Update.
void DragCar::StopCar() {
    StopAcceleration();
    moving = false;
}

void DragCar::StopAcceleration() {
    if (acceleration_) StopCoroutine(acceleration_);
    acceleration_ = 0;
}

// Two routines would both write currentSpeed, so the old one goes first. The new one begins at the
// present speed: from 40 to a target of 60 over 2 s, it reads 50 after 1 s.
void DragCar::RestartAcceleration() {
    StopAcceleration();
    acceleration_ = StartCoroutine(drag::Accelerate(&currentSpeed, currentMaxSpeed, currentReachTime));
}

void DragCar::GearUp() {
    currentGear += 1;
    // In the last gear, index 4, the press makes 5, is set back to 4 and leaves before the needle
    // is judged, so speed, pitch and verdict stay as they are.
    if (currentGear >= kGears) {
        currentGear = kGears - 1;
        return;
    }
    // The needle must be read before RPMDown moves it.
    const Verdict verdict = VerdictFor(CursorZ());
    targetRotation = {0, 0, verdict.dropZ};
    midPitch = verdict.midPitch;
    const size_t gear = static_cast<size_t>(currentGear);
    const float reach = gear < gearReachTimeList.size() ? gearReachTimeList[gear] : 1.0f;
    // A gear with a reach time of 3 s takes 2 s after a perfect shift and 5 s after any other.
    // RPMDown passes on targetRotation and midPitch, so those two are set before it as well.
    currentReachTime = reach + verdict.reachChange;
    RPMDown();
    if (gear < gearMaxSpeedList.size()) currentMaxSpeed = gearMaxSpeedList[gear];
    if (eng::Text* text = flyingText.get()) {
        text->SetText(verdict.perfect ? kPerfectText : kBadText);
        // Writes the whole colour, alpha included, so a text faded out by the previous shift shows
        // again.
        text->SetColor(verdict.perfect ? perfectColor : badColor);
        text->gameObject()->SetActive(true);
        flyTextSequence.Restart();
    }
    // Comes after the new target and time are stored, since both are passed to the routine by
    // value.
    RestartAcceleration();
}

// The needle and the pitch share currentReachTime, so the engine reaches maxPitch just as the
// needle reaches the end of the dial.
void DragCar::RPMUp() {
    cursorUpSequence.Kill();
    eng::GameObject* cursor = rpmCursor.get();
    if (!cursor) return;
    // The shortest way matters: from 80 to 280 it runs down through 0, 160 degrees across the top,
    // and not 200 degrees round the bottom.
    cursorUpSequence = eng::Tween::Sequence(this).Append(
        eng::Tween::LocalRotate(cursor->transform(), rpmTargetUp, currentReachTime, eng::RotateMode::Shortest));
    if (eng::AudioSource* engine = engineAudioSource.get())
        cursorUpSequence.Join(eng::Tween::To(engine, [engine] { return engine->pitch(); },
                                             [engine](float p) { engine->SetPitch(p); }, maxPitch, currentReachTime));
}

void DragCar::RPMDown() {
    // The climb would fight the drop for the needle.
    cursorUpSequence.Kill();
    // A second shift within the 0.15 s drop replaces the first drop.
    cursorDownSequence.Kill();
    eng::GameObject* cursor = rpmCursor.get();
    if (!cursor) return;
    eng::Ref<DragCar> self(this);
    cursorDownSequence = eng::Tween::Sequence(this).Append(
        eng::Tween::LocalRotate(cursor->transform(), targetRotation, kCursorDropTime, eng::RotateMode::Shortest));
    if (eng::AudioSource* engine = engineAudioSource.get())
        cursorDownSequence.Join(eng::Tween::To(engine, [engine] { return engine->pitch(); },
                                               [engine](float p) { engine->SetPitch(p); }, midPitch, kCursorDropTime));
    // The next climb waits for the drop. The reference is looked up again because the car may be
    // gone by then.
    cursorDownSequence.OnComplete([self] {
        if (DragCar* car = self.get()) car->RPMUp();
    });
}

// Speed, gear and needle state are left out, as InitializeDragCarToDefaults sets them before a
// race.
void DragCar::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "dragRaceControllerReference", dragRaceControllerReference);
    eng::Field(v, "gearMaxSpeedList", gearMaxSpeedList);
    eng::Field(v, "gearReachTimeList", gearReachTimeList);
    eng::Field(v, "maxRPM", maxRPM);
    eng::Field(v, "rpmCursor", rpmCursor);
    eng::Field(v, "gearText", gearText);
    eng::Field(v, "speedText", speedText);
    eng::Field(v, "assignedCarReference", assignedCarReference);
    eng::Field(v, "engineAudioSource", engineAudioSource);
    eng::Field(v, "minPitch", minPitch);
    eng::Field(v, "midPitch", midPitch);
    eng::Field(v, "maxPitch", maxPitch);
    eng::Field(v, "flyingText", flyingText);
    eng::Field(v, "badColor", badColor);
    eng::Field(v, "perfectColor", perfectColor);
    eng::Field(v, "flyTextInitialPosition", flyTextInitialPosition);
}

void DragCar::CheckRules(eng::RuleChecker& r) const {
    r.Require(gearMaxSpeedList.size() == kGears, "gearMaxSpeedList", "needs five entries, one per gear");
    r.Require(gearReachTimeList.size() == kGears, "gearReachTimeList", "needs five entries, one per gear");
    // A reach time of exactly 1 s would leave 0 s after a perfect shift, and Accelerate's loop
    // would then end without raising the speed.
    for (float t : gearReachTimeList)
        r.Require(t > 1, "gearReachTimeList", "needs reach times above 1 s, so that a perfect shift keeps a duration");
    r.Require(static_cast<bool>(rpmCursor), "rpmCursor", "must name the dial's needle");
}

void DragCar::Declare(eng::ComponentType<DragCar>& t) {
    t.Op("InitializeDragCarToDefaults", &DragCar::InitializeDragCarToDefaults)
        .Op("StartEngine", &DragCar::StartEngine)
        .Op("FadeOutEngine", &DragCar::FadeOutEngine)
        .Op("StartMovingCar", &DragCar::StartMovingCar)
        .Op("StopCar", &DragCar::StopCar)
        .Op("GearUp", &DragCar::GearUp)
        .Op("RPMUp", &DragCar::RPMUp)
        .Op("RPMDown", &DragCar::RPMDown);
}

/*
 * Runs the bonus drag race from placing the cars through countdown, race and result to the payout.
 * PlaceEnemyToPosition has to come before PlacePlayerToPosition, because the latter ends by
 * resetting the race and starting the countdown, which in turn starts both cars. While isRacing is
 * set, LateUpdate turns each car's distance to the finish into a pin position on the road slider.
 * WinCondition and LoseCondition show their screens after a delay, and the next button hands
 * control back to the UI manager. The race borrows the camera's parent and the global time scale,
 * so each way out has to restore them.
 */
#include "bonus/drag_race_controller.h"

#include <algorithm>

#include "bonus/drag_car.h"
#include "bonus/drag_race_finish_collider.h"
#include "bonus/enemy_drag_car.h"
#include "channel/ad.h"
#include "channel/net_serve.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "platform/haptics.h"
#include "platform/mediation_sdk.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "runner/player_controller.h"
#include "ui/ui_manager.h"
#include "ui/ui_access.h"

namespace {

using namespace ui_access;

UIManager* UI() { return FromHub(&GameManager::uiManager); }


// The pulse scales the hint between 1 and 1.3, so its resting size has to be 1, as
// ShowDragTutorial and EndSlowMotion set it.
constexpr float kHintPulse = 1.3f;       // the hint's pulse, times its size
constexpr float kHintPulseTime = 0.1f;
constexpr float kResultDelay = 1.0f;     // finish to result screen
constexpr float kButtonDelay = 1.0f;     // result screen or payment to the next button
constexpr float kTitlePopTime = 0.3f;

void SetText(const eng::Ref<eng::Text>& text, const std::string& s) {
    if (eng::Text* t = text.get()) t->SetText(s);
}

// A car goes onto a lane: at the start spot, under the carrier, facing the
// carrier's drive direction.
void PutCarOnLane(Car* car, eng::GameObject* start, eng::GameObject* carrier) {
    if (!car) return;
    eng::GameObject* obj = car->gameObject();
    obj->SetActive(true);
    if (start) obj->transform().SetPosition(start->transform().position());
    if (carrier) obj->transform().SetParent(&carrier->transform(), true);
    // These angles are local to the carrier, so they must be set after the parenting.
    // DragCar::DriveDirection uses the same constant, which keeps the car facing the way it moves.
    obj->transform().SetLocalEulerAngles(DragRaceController::kCarOnCarrierEuler);
}

// A carrier jumps back to its start spot; its volume must not sweep across
// the strip (and the finish) on the way.
void PutCarrierAt(eng::GameObject* carrier, eng::GameObject* start) {
    if (!carrier || !start) return;
    carrier->transform().SetPosition(start->transform().position());
    // Has to follow the move: the sweep must start again from the new position, not from the old
    // one.
    eng::Physics::ResetSweep(carrier);
}

void PopTitle(const eng::Ref<eng::GameObject>& title) {
    eng::GameObject* t = title.get();
    if (!t) return;
    t->SetActive(true);
    // The title is shrunk to nothing each time, since the last race left it at full size and there
    // would be no growth to see.
    t->transform().SetLocalScale({0, 0, 0});
    eng::Tween::Scale(t->transform(), 1.0f, kTitlePopTime).SetEase(eng::Ease::OutBounce);
}

}  // namespace

// Puts the race into its idle state, with its screens hidden and its camera off, takes the
// measurements the slider needs and connects the buttons once for all races.
void DragRaceController::Start() {
    SetObjectActive(dragTutorialHolder, false);
    // Signed width of the slider's track: from -200 to 200 it is 400. PinX takes its share of
    // this.
    pointDistance = endPointX - startPointX;
    if (eng::GameObject* carrier = playerCarParent.get())
        if (eng::GameObject* finish = finishTransform.get())
            roadLength = eng::Vector3::Distance(carrier->transform().position(), finish->transform().position());
    SetCameraToDefaultParentAndDeactivate();
    SetObjectActive(doubleRewardButton, false);
    SetObjectActive(nextButton, false);
    SetObjectActive(noThanksButton, false);
    SetObjectActive(roadSlider, false);
    eng::Ref<DragRaceController> self(this);
    // The listeners hold a reference and look it up at each click, so a click after the controller
    // is gone does nothing. Wiring belongs here and not in the per-race set-up, which would add a
    // further listener for each race and pay out more than once.
    auto wire = [&self](const eng::Ref<eng::Button>& button, void (DragRaceController::*op)()) {
        if (eng::Button* b = button.get())
            b->AddListener([self, op] {
                if (DragRaceController* race = self.get()) (race->*op)();
            });
    };
    wire(doubleRewardButton, &DragRaceController::OnRewardButtonClick);
    wire(noThanksButton, &DragRaceController::OnNoThanksButtonClick);
    wire(nextButton, &DragRaceController::OnNextButtonClick);
    wire(gearUpButton, &DragRaceController::OnGearUpButtonClicked);
    // Stays off until the countdown has ended, so no gear can be shifted on the start line.
    if (eng::Button* b = gearUpButton.get()) b->SetInteractable(false);
    SetObjectActive(redLightBlock, true);
    SetObjectActive(yellowLightBlock, true);
    SetObjectActive(greenLightBlock, true);
    SetObjectActive(raceEndCanvas, false);
    SetObjectActive(countDownText, false);
    SetObjectActive(rpmCanvas, false);
    // The hint was shown in an earlier session. With the flag set, DragCar::FixedUpdate never asks
    // for it.
    if (PrefStore::GetInt(kTutorialKey) == 1) dragTutorialCompleted = true;
}

// ---- set-up ------------------------------------------------------------------------------

void DragRaceController::InitializeDragScene() {
    // Clears what the last race left behind. It has to run before the two Place methods, or it
    // would destroy the cars they have just chosen.
    SetPinsToStart();
    SetObjectActive(roadSlider, true);
    eng::RenderSettings::SetFog(false);
    if (Car* enemy = selectedEnemyCar.get()) world().Destroy(enemy->gameObject());
    if (Car* player = selectedPlayerCar.get()) world().Destroy(player->gameObject());
    if (eng::GameObject* camera = dragCameraReference.get())
        if (eng::GameObject* home = dragCameraDefaultParent.get()) {
            // The camera may still ride on the player's carrier from the last race. Zeroing
            // position and angles after the parenting puts it exactly at its home.
            camera->transform().SetParent(&home->transform(), false);
            camera->transform().SetLocalPosition({0, 0, 0});
            camera->transform().SetLocalEulerAngles({0, 0, 0});
        }
}

void DragRaceController::PlaceEnemyToPosition() {
    // The carrier goes to the start before the car is attached, so the car is placed under a
    // carrier that is already in its lane.
    PutCarrierAt(enemyCarParent.get(), enemyStartPosition.get());
    SetObjectActive(rpmCanvas, true);
    SetObjectActive(roadSlider, true);
    SetPinsToStart();
    PlayerController* player = Player();
    LevelEndController* end = player ? player->levelEndController.get() : nullptr;
    // The opponent is the car the level end has enabled. Without a player or a level end the
    // reference becomes null, and the later steps skip the car while its carrier still races.
    selectedEnemyCar = end ? end->enabledDragCar.get() : nullptr;
    if (Car* car = selectedEnemyCar.get()) {
        car->DisableBlinkLights();
        PutCarOnLane(car, enemyStartPosition.get(), enemyCarParent.get());
    }
}

// Last step of the set-up: once the car and camera are in place, it resets the race and starts the
// countdown by itself, so the caller needs no further call.
void DragRaceController::PlacePlayerToPosition(eng::GameObject* playerCar) {
    PutCarrierAt(playerCarParent.get(), playerStartPosition.get());
    // An object without a Car component, or a null one, leaves the reference empty. The drive
    // model on the carrier still works, only with no car to show.
    selectedPlayerCar = playerCar ? playerCar->GetComponent<Car>() : nullptr;
    if (Car* car = selectedPlayerCar.get()) {
        // The podium's flashing stops for good: with `blinking` cleared, a
        // repetition left running would flash the lamps all race long.
        car->CancelInvoke("EnableBlinkLights");
        car->blinking = false;
        car->DisableBlinkLights();
    }
    SetObjectActive(dragCameraReference, true);
    PutCarOnLane(selectedPlayerCar.get(), playerStartPosition.get(), playerCarParent.get());
    // The camera is attached to the carrier that drives, not to the car on it. It follows the
    // race, and destroying the car doesn't take the camera along.
    if (eng::GameObject* camera = dragCameraReference.get())
        if (DragCar* drive = playerCarReference.get()) camera->transform().SetParent(&drive->transform(), true);
    // Needed although StartMovingCar resets the car again: StartDragRace calls RPMUp before that,
    // and RPMUp reads the reach time that is loaded here.
    if (DragCar* drive = playerCarReference.get()) drive->InitializeDragCarToDefaults();
    DragRaceSceneReady();
}

// Can be called again to restart a race that is staged or running.
void DragRaceController::DragRaceSceneReady() {
    ResetDragRace();
    // A countdown still under way would otherwise go on beside the new one and start the race a
    // second time.
    if (countDown_) StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
    if (DragCar* drive = playerCarReference.get()) drive->StartEngine();
}

// Returns both sides to standing still on the line but leaves the carriers where they are; moving
// them is up to the Place methods.
void DragRaceController::ResetDragRace() {
    if (eng::Button* b = gearUpButton.get()) b->SetInteractable(false);
    // Cleared before the pins are put back, as LateUpdate would move them again with the old
    // distances.
    isRacing = false;
    // The result of the last race must not decide this one.
    if (DragRaceFinishCollider* finish = finishColliderReference.get()) finish->enemyWon = false;
    SetPinsToStart();
    Car* player = selectedPlayerCar.get();
    Car* enemy = selectedEnemyCar.get();
    if (player) player->StopBlinks();
    if (enemy) enemy->StopBlinks();
    if (player) player->StopRotateTyres();
    else if (enemy) enemy->StopRotateTyres();
    if (DragCar* drive = playerCarReference.get()) drive->StopCar();
    if (EnemyDragCar* rival = enemyCarReference.get()) rival->InitializeDragCarToDefaults();
}

// Takes 3.7 s in all: 0.5 s of lead, three steps of 1 s and 0.2 s for "GO!". One light block goes
// off with each of "2", "1" and "GO!".
eng::Routine DragRaceController::CountDown() {
    SetObjectActive(countDownText, true);
    co_await eng::WaitForSeconds{0.5f};
    // The second start of the engine sound, after the one in DragRaceSceneReady; it sets volume
    // and pitch afresh before the numbers begin.
    if (DragCar* drive = playerCarReference.get()) drive->StartEngine();
    SetText(countDownText, "3");
    co_await eng::WaitForSeconds{1};
    SetText(countDownText, "2");
    SetObjectActive(redLightBlock, false);
    co_await eng::WaitForSeconds{1};
    SetText(countDownText, "1");
    SetObjectActive(yellowLightBlock, false);
    co_await eng::WaitForSeconds{1};
    SetText(countDownText, "GO!");
    SetObjectActive(greenLightBlock, false);
    co_await eng::WaitForSeconds{0.2f};
    SetObjectActive(countDownText, false);
    // Cleared before the race starts, so that a later reset or level load doesn't try to stop a
    // routine that is already finishing.
    countDown_ = 0;
    StartDragRace();
    // Comes after StartDragRace because StartMovingCar sets the gear back to the first: a shift
    // taken before it would be lost.
    if (eng::Button* b = gearUpButton.get()) b->SetInteractable(true);
}

// Starts the four motions of the race together: needle, player's carrier, rival's carrier and the
// tyres of both cars.
void DragRaceController::StartDragRace() {
    RecordDragAnalytics("DragRaceStarted");
    isRacing = true;
    if (DragCar* drive = playerCarReference.get()) {
        // The climb comes first. StartMovingCar then puts the needle at rest without killing the
        // climb, and both run for the first gear's reach time, so needle and speed reach their
        // ends together.
        drive->RPMUp();
        drive->StartMovingCar();
    }
    if (Car* car = selectedPlayerCar.get()) car->RotateTyresRace();
    if (EnemyDragCar* rival = enemyCarReference.get()) rival->StartMovingCar();
    if (Car* car = selectedEnemyCar.get()) car->RotateTyresRace();
}

// Only x changes; each pin keeps the height it was given in the scene.
void DragRaceController::SetPinsToStart() {
    for (eng::RectTransform* pin : {playerPin.get(), enemyPin.get()})
        if (pin) pin->SetAnchoredPosition({startPointX, pin->anchoredPosition().y});
}

// Maps a distance to the finish onto the slider. With a track from -200 to 200 and a road of 500,
// a car 125 away has covered 75 percent and its pin stands at -200 + 75 * 400 / 100 = 100. A road
// length of 0, when it was never measured, keeps the pin at the start instead of dividing by zero.
// A car farther away than the road length lands left of the start.
float DragRaceController::PinX(float distance) const {
    const float share = roadLength > 0 ? std::min(100.0f, 100.0f - distance / roadLength * 100.0f) : 0.0f;
    return startPointX + share * pointDistance / 100.0f;
}

// Updates the pins only during a race, so the positions set by SetPinsToStart hold through the
// countdown.
void DragRaceController::LateUpdate() {
    if (!isRacing) return;
    eng::GameObject* finish = finishTransform.get();
    if (!finish) return;
    const eng::Vector3 line = finish->transform().position();
    DragCar* drive = playerCarReference.get();
    EnemyDragCar* rival = enemyCarReference.get();
    // Distance has no sign, so past the line it would grow again and the pin would run backwards.
    // Once a car has finished, its last distance is kept and its pin stays put.
    if (drive && !drive->finishedRace)
        playerDistanceToFinish = eng::Vector3::Distance(drive->transform().position(), line);
    if (rival && !rival->finishedRace)
        enemyDistanceToFinish = eng::Vector3::Distance(rival->transform().position(), line);
    if (eng::RectTransform* pin = playerPin.get())
        pin->SetAnchoredPosition({PinX(playerDistanceToFinish), pin->anchoredPosition().y});
    if (eng::RectTransform* pin = enemyPin.get())
        pin->SetAnchoredPosition({PinX(enemyDistanceToFinish), pin->anchoredPosition().y});
}

// ---- the shift hint ------------------------------------------------------------------------

void DragRaceController::ShowDragTutorial() {
    if (eng::GameObject* hint = dragTutorialHolder.get()) {
        hint->SetActive(true);
        // A pulse left from an earlier call would fight the new one. The scale goes back to 1
        // because the yoyo swings between the current size and 1.3.
        eng::Tween::Kill(hint->transform());
        hint->transform().SetLocalScale({1, 1, 1});
        // Loops without end; the Kill in EndSlowMotion is what stops it.
        eng::Tween::Scale(hint->transform(), kHintPulse, kHintPulseTime).SetLoops(-1, eng::LoopType::Yoyo);
    }
    // Slows the game as a whole, not just the car. EndSlowMotion must follow on each path: it is
    // called on the first shift, on a win, on a loss and when a level load clears the race.
    eng::time().timeScale = kHintTimeScale;
    // Saved when the hint appears and not when it is obeyed, so a player who quits here isn't
    // shown it again.
    PrefStore::SetInt(kTutorialKey, 1);
}

// The shift is passed on before the tutorial is dealt with, so the press that answers the hint is
// itself judged as a shift.
void DragRaceController::OnGearUpButtonClicked() {
    eng::Haptics::Light();
    if (DragCar* drive = playerCarReference.get()) drive->GearUp();
    // Any first press completes the tutorial, even one made before the hint came up. The hint is
    // then never shown, since FixedUpdate tests this flag.
    if (!dragTutorialCompleted) {
        dragTutorialCompleted = true;
        EndSlowMotion();
        PrefStore::SetInt(kTutorialKey, 1);
    }
}

// Restores normal speed and hides the hint. It may also be called when no hint was shown: the time
// scale is then already 1 and the tutorial stays open for the next race.
void DragRaceController::EndSlowMotion() {
    // A hint that was shown has done its job, pressed or not.
    if (DragCar* drive = playerCarReference.get(); drive && drive->tutorialStarted) dragTutorialCompleted = true;
    if (eng::time().timeScale != 1.0f) eng::time().timeScale = 1.0f;
    if (eng::GameObject* hint = dragTutorialHolder.get()) {
        eng::Tween::Kill(hint->transform());
        hint->transform().SetLocalScale({1, 1, 1});
        hint->SetActive(false);
    }
}

// ---- results -------------------------------------------------------------------------------

void DragRaceController::DetachCamera() {
    // Lets the camera stand still while the cars roll on past the line. Unlike the way home after
    // the race, position and angles aren't zeroed here, so the view doesn't jump to the home spot.
    SetObjectActive(dragCameraDefaultParent, true);
    if (eng::GameObject* camera = dragCameraReference.get())
        if (eng::GameObject* home = dragCameraDefaultParent.get()) camera->transform().SetParent(&home->transform(), true);
}

// Begins the win sequence but pays nothing yet. The cars keep driving for the 1 s until
// LateActivateWinCanvas stops them.
void DragRaceController::WinCondition() {
    eng::Haptics::Medium();
    EndSlowMotion();
    SetObjectActive(rpmCanvas, false);
    // Fixed at this moment and kept: the text, the single payout and the doubled one all start
    // from this value.
    winMoney = TotalWorth() * kWinShare;
    SetText(winMoneyText, EconomyManager::FormatString(winMoney));
    DetachCamera();
    if (eng::ParticleSystem* fx = winParticle.get()) fx->Play();
    if (DragCar* drive = playerCarReference.get()) drive->FadeOutEngine();
    Invoke("LateActivateWinCanvas", kResultDelay);
}

// Same course as a win, without the particles and with a prize of 0.
void DragRaceController::LoseCondition() {
    eng::Haptics::Medium();
    EndSlowMotion();
    DetachCamera();
    SetObjectActive(rpmCanvas, false);
    // Clears the prize of an earlier win, as the controller is used for more than one race.
    winMoney = 0;
    SetText(winMoneyText, EconomyManager::FormatString(0));
    if (DragCar* drive = playerCarReference.get()) drive->FadeOutEngine();
    Invoke("LateActivateLoseCanvas", kResultDelay);
}

// Ends the motion of both lanes once the result screen is due. The engine sound isn't handled
// here; it has been fading since the result was decided.
void DragRaceController::StopBothCars() {
    if (Car* car = selectedPlayerCar.get()) car->StopRotateTyres();
    if (DragCar* drive = playerCarReference.get()) drive->StopCar();
    // The opponent stops too, or its carrier would drive on down the
    // strip for the rest of the session.
    if (EnemyDragCar* rival = enemyCarReference.get()) rival->StopMovingCar();
}

// Offers the doubled prize at once and the plain one 1 s later. The next button stays hidden until
// one of the two has been paid.
void DragRaceController::LateActivateWinCanvas() {
    RecordDragAnalytics("DragRaceWin");
    SetObjectActive(roadSlider, false);
    StopBothCars();
    SetObjectActive(raceEndCanvas, true);
    if (UIManager* ui = UI()) ui->ActivateMoneyCanvas(true);
    PopTitle(youWinText);
    // Both titles share the canvas, so the one from an earlier race has to be hidden.
    SetObjectActive(youLoseText, false);
    SetObjectActive(doubleRewardButton, true);
    Invoke("LateActivateNoThanksButton", kButtonDelay);
}

// With nothing to pay, the next button appears straight away instead of the two prize buttons.
void DragRaceController::LateActivateLoseCanvas() {
    RecordDragAnalytics("DragRaceLose");
    SetObjectActive(roadSlider, false);
    StopBothCars();
    SetObjectActive(raceEndCanvas, true);
    SetObjectActive(nextButton, true);
    // On this channel the ad call goes with the next button's appearance; on the others
    // OnNextButtonClick makes it. Keep the two conditions opposite, or a round would make the call
    // twice or not at all.
    if (NetServe::isOppoChanel) AD::OpenPlaque("activity_win");
    SetObjectActive(youWinText, false);
    PopTitle(youLoseText);
    if (UIManager* ui = UI()) ui->ActivateMoneyCanvas(true);
}

void DragRaceController::LateActivateNoThanksButton() { SetObjectActive(noThanksButton, true); }

// Only opens the video. The buttons stay up and no money moves until the callback arrives, so
// without a reward the player can still choose the plain prize.
void DragRaceController::OnRewardButtonClick() {
    eng::Haptics::Light();
    eng::Ref<DragRaceController> self(this);
    AD::OpenVideo(kDoubleVideo, [self] {
        // The video can outlast the controller, so the reference is looked up again before the
        // payout.
        if (DragRaceController* race = self.get()) race->OnRewarded();
    });
}

// Pays the doubled prize: with winMoney at 500 the text shows 1000 and 1000 is earned. winMoney
// itself stays at 500, so text and payout must both apply the factor.
void DragRaceController::OnRewarded() {
    SetObjectActive(doubleRewardButton, false);
    SetObjectActive(noThanksButton, false);
    // The no-thanks button may still be due: it must not come back.
    CancelInvoke("LateActivateNoThanksButton");
    SetText(winMoneyText, EconomyManager::FormatString(2 * winMoney));
    UIManager* ui = UI();
    if (ui) ui->BurstMoney();
    if (GameManager* hub = Hub())
        if (EconomyManager* economy = hub->economyManager.get()) economy->EarnMoney(2 * winMoney);
    // Leaves a second for the money burst before the player can move on.
    Invoke("LateActivateNextButton", kButtonDelay);
}

// Pays the prize once, undoubled.
void DragRaceController::OnNoThanksButtonClick() {
    AD::OpenPlaque("pause");
    eng::Haptics::Light();
    // Both buttons go before the payout, so neither a second press nor the video can add another
    // one.
    SetObjectActive(doubleRewardButton, false);
    SetObjectActive(noThanksButton, false);
    if (UIManager* ui = UI()) ui->BurstMoney();
    if (GameManager* hub = Hub())
        if (EconomyManager* economy = hub->economyManager.get()) economy->EarnMoney(winMoney);
    Invoke("LateActivateNextButton", kButtonDelay);
}

// Common end of both payouts.
void DragRaceController::LateActivateNextButton() {
    SetObjectActive(nextButton, true);
    if (NetServe::isOppoChanel) AD::OpenPlaque("activity_win");
}

// Closes the result screen and leaves the rest of the way out to AfterDragRaceOperations; the cars
// and the camera aren't touched here.
void DragRaceController::OnNextButtonClick() {
    if (!NetServe::isOppoChanel) AD::OpenPlaque("activity_win");
    SetObjectActive(raceEndCanvas, false);
    SetObjectActive(nextButton, false);
    eng::Haptics::Light();
    if (UIManager* ui = UI()) ui->AfterDragRaceOperations();
}

// ---- leaving -------------------------------------------------------------------------------

void DragRaceController::SetCameraToDefaultParentAndDeactivate() {
    // Undoes both the ride on the carrier and the detaching after the finish. The zeroed local
    // values make the home object alone decide where the camera stands.
    eng::GameObject* camera = dragCameraReference.get();
    if (!camera) return;
    if (eng::GameObject* home = dragCameraDefaultParent.get()) {
        camera->transform().SetParent(&home->transform(), false);
        camera->transform().SetLocalPosition({0, 0, 0});
        camera->transform().SetLocalEulerAngles({0, 0, 0});
    }
    // Reached without a home object too: the camera then keeps its parent but is still switched
    // off.
    camera->SetActive(false);
}

// Only switches the camera off and leaves it under its present parent; the method above also takes
// it home.
void DragRaceController::DisableDragCamera() { SetObjectActive(dragCameraReference, false); }

void DragRaceController::DisableCars() {
    if (Car* enemy = selectedEnemyCar.get()) world().Destroy(enemy->gameObject());
    if (Car* player = selectedPlayerCar.get()) world().Destroy(player->gameObject());
    // A level load while the race was up: the race stops, its screens go and
    // its camera goes home, so only the runner's camera and UI show the new
    // level.
    if (countDown_) StopCoroutine(countDown_);
    countDown_ = 0;
    isRacing = false;
    if (DragCar* drive = playerCarReference.get()) drive->StopCar();
    SetObjectActive(rpmCanvas, false);
    SetObjectActive(raceEndCanvas, false);
    SetCameraToDefaultParentAndDeactivate();
    // A level load can come while the hint has slowed time; without this the new level would run
    // in slow motion.
    EndSlowMotion();
}

// Builds an event name from the stage, the level's tag and the opponent's index, such as
// "DragRaceWin:level_1:3", with the total worth as its value. Without a level manager the tag
// falls back to "level_1"; without a level end the index is empty and the name ends in a colon.
void DragRaceController::RecordDragAnalytics(const std::string& initialString) {
    GameManager* hub = Hub();
    LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
    PlayerController* player = Player();
    LevelEndController* end = player ? player->levelEndController.get() : nullptr;
    const std::string tag = levels ? levels->LevelTag() : std::string("level_1");
    const std::string index = end ? std::to_string(end->carIndexInList) : std::string();
    eng::MediationSdk::Get().DesignEvent(initialString + ":" + tag + ":" + index, TotalWorth());
}

// ---- editor --------------------------------------------------------------------------------

void DragRaceController::VisitFields(eng::FieldVisitor& v) {
    // The names are the keys of the stored values, so renaming one cuts it off from its data.
    // pointDistance and roadLength are left out because Start computes them.
    eng::Field(v, "enemyStartPosition", enemyStartPosition);
    eng::Field(v, "playerStartPosition", playerStartPosition);
    eng::Field(v, "enemyCarParent", enemyCarParent);
    eng::Field(v, "playerCarParent", playerCarParent);
    eng::Field(v, "finishTransform", finishTransform);
    eng::Field(v, "dragCameraReference", dragCameraReference);
    eng::Field(v, "dragCameraDefaultParent", dragCameraDefaultParent);
    eng::Field(v, "dragCameraDefaultPosition", dragCameraDefaultPosition);
    eng::Field(v, "dragTutorialHolder", dragTutorialHolder);
    eng::Field(v, "rpmCanvas", rpmCanvas);
    eng::Field(v, "raceEndCanvas", raceEndCanvas);
    eng::Field(v, "youWinText", youWinText);
    eng::Field(v, "youLoseText", youLoseText);
    eng::Field(v, "winMoneyText", winMoneyText);
    eng::Field(v, "doubleRewardButton", doubleRewardButton);
    eng::Field(v, "nextButton", nextButton);
    eng::Field(v, "noThanksButton", noThanksButton);
    eng::Field(v, "playerCarReference", playerCarReference);
    eng::Field(v, "enemyCarReference", enemyCarReference);
    eng::Field(v, "countDownText", countDownText);
    eng::Field(v, "redLightBlock", redLightBlock);
    eng::Field(v, "yellowLightBlock", yellowLightBlock);
    eng::Field(v, "greenLightBlock", greenLightBlock);
    eng::Field(v, "roadSlider", roadSlider);
    eng::Field(v, "playerPin", playerPin);
    eng::Field(v, "enemyPin", enemyPin);
    eng::Field(v, "startPointX", startPointX);
    eng::Field(v, "endPointX", endPointX);
    eng::Field(v, "winParticle", winParticle);
    eng::Field(v, "opponentList", opponentList);
    eng::Field(v, "finishColliderReference", finishColliderReference);
    eng::Field(v, "gearUpButton", gearUpButton);
    eng::Field(v, "selectedOpponent", selectedOpponent);
}

// Covers the references a race can't do without. The pins, the money text and the win particles
// aren't demanded, as the code that uses them skips an empty reference.
void DragRaceController::CheckRules(eng::RuleChecker& r) const {
    r.Require(playerCarReference && enemyCarReference, "playerCarReference",
              "needs both drive models (playerCarReference, enemyCarReference)");
    r.Require(playerCarParent && enemyCarParent && playerStartPosition && enemyStartPosition, "playerCarParent",
              "needs both lane carriers and start spots");
    r.Require(static_cast<bool>(finishTransform), "finishTransform", "must name the finish line");
    // The home is needed as much as the camera: without it the camera could not leave the carrier
    // after the finish.
    r.Require(dragCameraReference && dragCameraDefaultParent, "dragCameraReference",
              "needs the race camera and its default parent");
    r.Require(static_cast<bool>(gearUpButton), "gearUpButton", "must name the shift button");
    r.Require(nextButton && doubleRewardButton && noThanksButton, "nextButton",
              "needs the next, double and no-thanks buttons");
}

// The delayed steps this class names as strings in Invoke and CancelInvoke are all listed here; a
// renamed method has to be changed in both places.
void DragRaceController::Declare(eng::ComponentType<DragRaceController>& t) {
    t.Op("InitializeDragScene", &DragRaceController::InitializeDragScene)
        .Op("PlaceEnemyToPosition", &DragRaceController::PlaceEnemyToPosition)
        .Op("DragRaceSceneReady", &DragRaceController::DragRaceSceneReady)
        .Op("ResetDragRace", &DragRaceController::ResetDragRace)
        .Op("StartDragRace", &DragRaceController::StartDragRace)
        .Op("ShowDragTutorial", &DragRaceController::ShowDragTutorial)
        .Op("OnGearUpButtonClicked", &DragRaceController::OnGearUpButtonClicked)
        .Op("WinCondition", &DragRaceController::WinCondition)
        .Op("LoseCondition", &DragRaceController::LoseCondition)
        .Op("LateActivateWinCanvas", &DragRaceController::LateActivateWinCanvas)
        .Op("LateActivateLoseCanvas", &DragRaceController::LateActivateLoseCanvas)
        .Op("LateActivateNoThanksButton", &DragRaceController::LateActivateNoThanksButton)
        .Op("OnRewardButtonClick", &DragRaceController::OnRewardButtonClick)
        .Op("OnRewarded", &DragRaceController::OnRewarded)
        .Op("OnNoThanksButtonClick", &DragRaceController::OnNoThanksButtonClick)
        .Op("LateActivateNextButton", &DragRaceController::LateActivateNextButton)
        .Op("OnNextButtonClick", &DragRaceController::OnNextButtonClick)
        .Op("SetCameraToDefaultParentAndDeactivate", &DragRaceController::SetCameraToDefaultParentAndDeactivate)
        .Op("DisableDragCamera", &DragRaceController::DisableDragCamera)
        .Op("DisableCars", &DragRaceController::DisableCars);
}

/*
 * Runs one player from the first accepted touch to the finish. Touch handlers only gather finger
 * movement, and Update turns it into side offset and tilt once per frame, then clears it. Gates,
 * obstacles and slot rewards change totalWorth first and then go through ShowWorthChange, which
 * refreshes the text, the avatar and the price tag from the new value. BeginRun sets gameStarted
 * and FinishOperations sets gameEnded; steering, the start block and late video rewards depend on
 * these flags. Start must run before a worth change, since it zeroes the worth and records the
 * tag's resting scale.
 */
#include "runner/player_controller.h"

#include <algorithm>
#include <cmath>

#include "ads_analytics/quil_console_controller.h"
#include "channel/ad.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sound_manager.h"
#include "customization/upgrade_controller.h"
#include "level_end/level_end_controller.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/mediation_sdk.h"
#include "platform/particles.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "runner/avatar_controller.h"
#include "runner/input_handler.h"
#include "runner/level.h"
#include "runner/money_format.h"
#include "showroom/showroom_controller.h"
#include "ui/ui_manager.h"

namespace {

// Gives null when there is no game manager, as in a test scene, so callers check the result before
// going on to a member.
GameManager* Hub() { return GameManager::instance.get(); }

UIManager* Ui() {
    GameManager* hub = Hub();
    return hub ? hub->uiManager.get() : nullptr;
}

ShowroomController* Showroom() {
    GameManager* hub = Hub();
    return hub ? hub->showroomController.get() : nullptr;
}

void SetStartColor(eng::ParticleSystem* p, eng::Color c) {
    if (p) p->SetStartColor(c);
}

}  // namespace

// Update clamps to the current borders, not the editor's. Without this copy both would still be 0
// and the car would be pinned to the middle of the path.
void PlayerController::Awake() {
    currentLeftBorder = leftBorder;
    currentRightBorder = rightBorder;
}

void PlayerController::Start() {
    if (eng::ParticleSystem* warp = warpParticle.get()) warp->SetLoop(false);
    if (eng::GameObject* tag = priceTagObject.get()) {
        if (!priceTagRenderer) priceTagRenderer = tag->GetComponentInChildren<eng::Renderer>(true);
        // Taken before a punch can run, because every punch starts from this scale and returns to
        // it.
        priceTagDefaultScale = tag->transform().localScale();
    }
    // Has to follow the renderer lookup above: without a renderer SetPriceTagColor does nothing.
    SetPriceTagColor(defaultColor);

    // Handlers bound to this player: they are dropped with it even if
    // OnDestroy never runs (an object destroyed before it started).
    Utilities::InputHandler::OnTouchBegan.Subscribe(this, [this](const TouchInput& t) { OnTouchBegan(t); });
    Utilities::InputHandler::OnTouchMoved.Subscribe(this, [this](const TouchInput& t) { OnTouchMoved(t); });
    Utilities::InputHandler::OnTouchEnded.Subscribe(this, [this](const TouchInput& t) { OnTouchEnded(t); });
    subscribed_ = true;

    // Holds the player still until BeginRun hands the follower its forward speed.
    if (eng::PathFollower* f = splineFollower.get()) f->SetSpeed(0);
    movementLocked = false;
    // Copied before the console is given this player further down, so it keeps the editor's speed
    // even if the console then tunes movementSpeed.
    defaultMovementSpeed = movementSpeed;
    if (AvatarController* avatar = avatarReference.get()) avatar->Initialize(this);
    // The worth is reset before the upgrade controller's UpdatePlayer call; the other way round,
    // the reset would wipe whatever worth that call sets. The hub reference is also in place by
    // then.
    totalWorth = 0;
    UpdateWorth(totalWorth);
    if (GameManager* hub = Hub()) {
        hub->playerControllerReference = this;
        if (UpgradeController* upgrades = hub->upgradeController.get()) upgrades->UpdatePlayer();
    }
    BuildShake();
    // The console hands every new player the speeds and camera pose tuned so far.
    if (GameManager* hub = Hub())
        if (QuilConsoleController* console = hub->quilConsoleController.get()) console->SetPlayerControllerReference(this);
}

// Undoes the three subscriptions of Start. The flag makes this a no-op for a player that never
// started, and for a second call.
void PlayerController::OnDestroy() {
    if (!subscribed_) return;
    Utilities::InputHandler::OnTouchBegan.UnsubscribeAll(this);
    Utilities::InputHandler::OnTouchMoved.UnsubscribeAll(this);
    Utilities::InputHandler::OnTouchEnded.UnsubscribeAll(this);
    subscribed_ = false;
}

// Builds the shake once and leaves it paused. Auto-kill is off so that the same sequence can be
// restarted for one obstacle after another. Without an avatar or a camera no sequence is built,
// which is why ObstaclePassed tests IsActive first.
void PlayerController::BuildShake() {
    AvatarController* avatar = avatarReference.get();
    eng::GameObject* camera = avatar ? avatar->cameraReference.get() : nullptr;
    if (!camera) return;
    shakeSequence = eng::Tween::Sequence(this)
                        .Append(eng::Tween::ShakePosition(camera->transform(), kShakeDuration, kShakeStrength,
                                                          kShakeVibrato, kShakeRandomness, false, true))
                        .SetAutoKill(false)
                        .Pause();
}

// ---- run start --------------------------------------------------------------------------

bool PlayerController::IsPointerOverUIObject() const {
    // With no touches the mouse position stands in for the finger. With several touches, one of
    // them over the UI is enough to return true, not just the first.
    const int n = eng::Input::touchCount();
    if (n == 0) return eng::UI::IsPointerOverUI(eng::Input::mousePosition());
    for (int i = 0; i < n; ++i)
        if (eng::UI::IsPointerOverUI(eng::Input::GetTouch(i).position)) return true;
    return false;
}

// Touches during a run come through here too and reach BeginRun again, which has its own guard for
// the parts that must happen once.
void PlayerController::OnTouchBegan(const TouchInput&) {
    if (UIManager* ui = Ui(); ui && ui->showroomTimeStarted) return;
    if (GameManager* hub = Hub(); hub && hub->interIsInProgress) return;
    if (IsPointerOverUIObject()) return;
    BeginRun();
}

void PlayerController::StartGame() { BeginRun(); }

// Can be called many times in one level. Closing the ad, fading the buttons and hiding the two
// canvases are repeated on each call, while the speed and the SDK start reports sit behind the
// state check, so they happen once per run.
void PlayerController::BeginRun() {
    AD::CloseHutui();
    UIManager* ui = Ui();
    if (ui) ui->FadeOutUpgradeButtons();
    if (!gameStarted && !gameEnded) {
        if (eng::PathFollower* f = splineFollower.get()) f->SetSpeed(movementSpeed);
        GameManager* hub = Hub();
        LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
        eng::MediationSdk& sdk = eng::MediationSdk::Get();
        sdk.GameplayStarted();
        sdk.LevelStarted(levels ? levels->LevelTag() : std::string("level_1"));
    }
    // Set after the check above, which reads it; set earlier, the run would never get its speed or
    // its start reports.
    gameStarted = true;
    if (ui) {
        if (eng::CanvasGroup* g = ui->moneyCanvas.get()) g->SetAlpha(0);
        if (eng::CanvasGroup* g = ui->networthCanvas.get()) g->SetAlpha(0);
    }
}

// ---- steering -----------------------------------------------------------------------------

void PlayerController::OnTouchMoved(const TouchInput& touch) {
    // Several moves can arrive between two frames, so they are summed for Update. The latest one
    // is also kept by itself, for the tilt's dead-zone test.
    const float dx = touch.DeltaInchSize().x;
    _horizontalMovementInput += dx;
    rotateTouchInput += dx;
    _lastHorizontalMovementInput = dx;
}

// A lifted finger falls inside the dead zone, so Update lets the car swing back upright.
void PlayerController::OnTouchEnded(const TouchInput&) { _lastHorizontalMovementInput = 0; }

namespace {
constexpr float kSteeringFrameTime = 1.0f / 60;
}  // namespace

void PlayerController::Update() {
    const float dt = eng::time().deltaTime;
    if (gameStarted && !gameEnded && !movementLocked) {
        if (eng::PathFollower* f = splineFollower.get()) {
            f->SetSpeed(movementSpeed);
            // The finger's movement of this frame, scaled by the frame time
            // the game is tuned for (60 frames a second) rather than this
            // frame's: a finger moved an inch moves the car the same way at
            // any frame rate, so a run plays the same at any --fixed-dt.
            const float offset = f->lateralOffset + _horizontalMovementInput * sideMovementSpeed * kSteeringFrameTime;
            // max-then-min keeps a reversed pair of borders from asserting.
            f->lateralOffset = std::min(std::max(offset, currentLeftBorder), currentRightBorder);
        }
    }

    // The dead zone looks at the latest move, the angle at the sum of this frame. With
    // _rotateSpeed 0.1, half an inch to the right gives 0.1 * (-180 * 0.5) = -9 degrees, and an
    // inch or more gives the limit of -18. The tilt runs outside the running check, so it also
    // settles back after the finish.
    float target = 0;
    if (std::abs(_lastHorizontalMovementInput) > kTiltDeadZone)
        target = _rotateSpeed * (-kMaxTiltDegrees * std::clamp(_horizontalMovementInput, -1.0f, 1.0f));
    // The upper limit of 1 makes a very long frame land on the target instead of swinging past it.
    const float t = std::clamp(_rotateSpeed * dt, 0.0f, 1.0f);
    targetEuler.z += (target - targetEuler.z) * t;
    if (eng::GameObject* tilt = rotatingObject.get()) {
        // The x and y angles are read back and written unchanged, so only the tilt axis is driven
        // from here.
        const eng::Vector3 e = tilt->transform().localEulerAngles();
        tilt->transform().SetLocalEulerAngles({e.x, e.y, targetEuler.z});
    }
    // Cleared even when the car was not steered, so movement made before the start or while locked
    // does not pile up and throw the car sideways later.
    _horizontalMovementInput = 0;
}

// Takes effect at the next steered frame: a car outside the new limits is then put straight onto
// the nearer one.
void PlayerController::SetOffsetValues(float leftOffset, float rightOffset) {
    currentLeftBorder = leftOffset;
    currentRightBorder = rightOffset;
}

void PlayerController::ResetOffsetValues() { SetOffsetValues(leftBorder, rightBorder); }

// The forward speed is set without looking at gameStarted or gameEnded, so the caller must choose
// a moment when the player should be moving.
void PlayerController::ReleaseMovement() {
    _horizontalMovementInput = 0;
    movementLocked = false;
    if (eng::PathFollower* f = splineFollower.get()) f->SetSpeed(movementSpeed);
}

// ---- worth ----------------------------------------------------------------------------------

void PlayerController::PlayGateSound(bool success) const {
    GameManager* hub = Hub();
    SoundManager* sound = hub ? hub->soundManager.get() : nullptr;
    if (!sound) return;
    if (success) sound->Play_GatePassSuccess();
    else sound->Play_GatePassFail();
}

// Expects totalWorth to hold the new value already. The change is used for display only: the
// flying text, and the colour of the punch.
void PlayerController::ShowWorthChange(float change) {
    UpdateWorth(totalWorth);
    if (AvatarController* avatar = avatarReference.get()) {
        avatar->value = change;
        avatar->SelectModelIndex(totalWorth);
        avatar->InitAndActivateFlyText(change);
    }
    PunchScalePriceTag(change);
}

// The worth stops at 0 but the full price is shown: losing 500 from a worth of 300 leaves 0 and
// displays -500. A price of 0 counts as a success for the sound but does not punch the tag.
void PlayerController::GatePassed(float price) {
    const float worth = totalWorth + price;
    totalWorth = worth > 0 ? worth : 0;
    PlayGateSound(price >= 0);
    ShowWorthChange(price);
}

void PlayerController::MultiplyGatePassed(float multiplication) {
    // Worked out before the worth is overwritten. A worth of 200 with a factor of 1.5 gives a
    // change of 100 and a new worth of 300.
    const float change = totalWorth * multiplication - totalWorth;
    totalWorth *= multiplication;
    PlayGateSound(change >= 0);
    ShowWorthChange(change);
}

void PlayerController::ObstaclePassed() {
    PlayGateSound(false);
    // A worth of 1000 loses 100 and becomes 900. At a worth of 0 the change is 0, so the tag does
    // not punch, but the fail sound and the shake still play.
    const float change = totalWorth * -kObstacleLoss;
    const float worth = totalWorth + change;
    totalWorth = worth > 0 ? worth : 0;
    ShowWorthChange(change);
    if (shakeSequence.IsActive()) shakeSequence.Restart();
}

void PlayerController::UpdateValueImmidiate() { UpdateWorth(totalWorth); }

// Writes the given amount to the label only; totalWorth is not changed.
void PlayerController::UpdateWorth(float currentWorth) {
    if (eng::Text* text = totalWorthText.get()) text->SetText(FormatString(currentWorth));
}

void PlayerController::UpdateTotalWorthText(float) { UpdateWorth(totalWorth); }

std::string PlayerController::FormatString(float amount) { return money::PriceTag(amount); }

void PlayerController::SetPriceTagColor(eng::Color c) {
    if (eng::Renderer* r = priceTagRenderer.get()) r->material()->SetColor(c);
}

void PlayerController::SetToDefaultColor() { SetPriceTagColor(defaultColor); }

void PlayerController::PunchScalePriceTag(float price) {
    if (price == 0) return;
    SetPriceTagColor(price > 0 ? positiveColor : negativeColor);
    eng::GameObject* tag = priceTagObject.get();
    if (!tag) return;
    // A punch swings around the scale it starts from: end the previous one
    // at the default scale first, so quick changes never make the tag drift.
    punch_.Kill();
    tag->transform().SetLocalScale(priceTagDefaultScale);
    // The tween holds a Ref instead of the bare pointer, so the callback can tell when the player
    // is gone and do nothing.
    const eng::Ref<PlayerController> self(this);
    punch_ = eng::Tween::PunchScale(tag->transform(), priceTagDefaultScale, kPunchDuration, kPunchVibrato,
                                    kPunchElasticity)
                 .OnComplete([self] {
                     PlayerController* p = self.get();
                     if (!p) return;
                     p->SetToDefaultColor();
                     if (eng::GameObject* t = p->priceTagObject.get())
                         t->transform().SetLocalScale(p->priceTagDefaultScale);
                 });
}

// ---- paint and coatings ---------------------------------------------------------------------

void PlayerController::ColorGatePassed(int colorIndex) {
    // The number is stored even when it lies outside the showroom's list. In that case the
    // particles keep their previous colour, and the burst still plays.
    selectedColorIndex = colorIndex;
    if (ShowroomController* showroom = Showroom()) {
        const auto& colors = showroom->colorList;
        if (colorIndex >= 0 && static_cast<size_t>(colorIndex) < colors.size()) {
            SetStartColor(colorParticleMain.get(), colors[static_cast<size_t>(colorIndex)]);
            SetStartColor(colorParticleSecondary.get(), colors[static_cast<size_t>(colorIndex)]);
        }
    }
    if (eng::ParticleSystem* p = colorParticleMain.get()) p->Play();
}

void PlayerController::CarCoatingGatePassed(int carCoatingIndex) {
    ShowroomController* showroom = Showroom();
    // The offset keeps coating numbers clear of the plain colours. With six plain colours, coating
    // 2 is stored as 8. The particle colours below are looked up with the unshifted index, because
    // they have a list of their own.
    const int plain = showroom ? static_cast<int>(showroom->colorList.size()) : kPlainColorCount;
    selectedColorIndex = carCoatingIndex + plain;
    if (showroom) {
        const auto& colors = showroom->coatingParticleColors;
        if (carCoatingIndex >= 0 && static_cast<size_t>(carCoatingIndex) < colors.size()) {
            SetStartColor(colorParticleMain.get(), colors[static_cast<size_t>(carCoatingIndex)]);
            SetStartColor(colorParticleSecondary.get(), colors[static_cast<size_t>(carCoatingIndex)]);
        }
    }
    if (eng::ParticleSystem* p = colorParticleMain.get()) p->Play();
}

// Works on the avatar alone: selectedColorIndex and the worth stay as they are.
void PlayerController::CoatingGatePassed(int coatingIndex) {
    AvatarController* avatar = avatarReference.get();
    if (!avatar) return;
    avatar->SelectCoating(coatingIndex);
    avatar->ReleaseHandsSuccess();
    avatar->LateCallHandIdle();
}

// ---- slot machine ---------------------------------------------------------------------------

float PlayerController::SlotReward(int slot) {
    // The negative test comes before the cast, which would turn -1 into a huge index. Slot 3 gives
    // 63000, while slot 7 is past the end and gives -1, a value no entry of the table has.
    if (slot < 0 || static_cast<size_t>(slot) >= kSlotRewards.size()) return -1;
    return kSlotRewards[static_cast<size_t>(slot)];
}

void PlayerController::SlotMachineRewardPassed(int _slotIndex) {
    slotIndex = _slotIndex;
    // The video answers on a later frame. The reward belongs to this run of
    // this level: once the player is gone (the level was replaced) or the
    // run has ended, it pays nothing. It pays the slot it was asked for,
    // even if another slot machine was passed meanwhile.
    const eng::Ref<PlayerController> self(this);
    AD::OpenVideo(kSlotVideoPosition, [self, slot = _slotIndex] {
        PlayerController* p = self.get();
        if (!p || p->gameEnded) return;
        // SlotRewardGained reads the slot from the field, so the captured one is written back
        // first.
        p->slotIndex = slot;
        p->SlotRewardGained();
    });
}

void PlayerController::SlotRewardGained() {
    const float reward = SlotReward(slotIndex);
    // Passing the difference makes GatePassed land on the reward. For 63000, a worth of 50000
    // gains 13000 and a worth of 70000 loses 7000 with the fail sound. An unknown slot passes 0,
    // which keeps the worth but still plays the success sound.
    GatePassed(reward < 0 ? 0.0f : reward - totalWorth);
}

// ---- speed lines, keys, finish -----------------------------------------------------------------

void PlayerController::SpeedUpColliderPassed() {
    if (eng::ParticleSystem* warp = warpParticle.get()) {
        // Start switched looping off; it is turned on here so that the lines last until
        // SlowDownColliderPassed ends them.
        warp->SetLoop(true);
        warp->Play();
    }
}

void PlayerController::SlowDownColliderPassed() {
    if (eng::ParticleSystem* warp = warpParticle.get()) {
        warp->SetLoop(false);
        warp->Stop();
    }
}

// Plays the effect only; the key count is not touched here.
void PlayerController::KeyCollected() {
    if (eng::ParticleSystem* p = keyCollectParticle.get()) p->Play();
}

void PlayerController::FinishOperations() {
    // The level end reveals one car per level: a second finish volume (or
    // re-entering the one) changes nothing.
    if (gameEnded) return;
    GameManager* hub = Hub();
    if (hub) hub->newLevelReady = false;
    eng::PathFollower* follower = splineFollower.get();
    if (follower) follower->SetEnabled(false);
    // Set before the level end is called, so a call back into this method returns at once. From
    // here on Update no longer restores the forward speed, and a slot video that answers late pays
    // nothing.
    gameEnded = true;
    if (follower) follower->SetSpeed(0);
    if (LevelEndController* end = levelEndController.get()) end->EnableCarByIndex(avatarReference.get());
    eng::MediationSdk::Get().LevelCompleted("");
    if (eng::GameObject* tag = priceTagObject.get()) tag->SetActive(false);

    // The live level is the level manager's; a level built without one (a
    // test scene, a level template on its own) is the level this player
    // sits in.
    Level* level = nullptr;
    if (LevelManager* levels = hub ? hub->levelManager.get() : nullptr) level = levels->currentLevelReference.get();
    if (!level) level = gameObject()->GetComponentInParent<Level>();
    // With the gates' parent switched off, the gates under it are gone from the scene once the run
    // is over.
    if (level)
        if (eng::GameObject* gates = level->gateParentObject.get()) gates->SetActive(false);
    if (UIManager* ui = Ui()) ui->DisableLevelText();
}

// ---- editor --------------------------------------------------------------------------------------

void PlayerController::VisitFields(eng::FieldVisitor& v) {
    // Each string is the name the visitor gets for its field, so it should stay the same when a
    // member is renamed. The tag's renderer and default scale are not listed, because Start takes
    // them from priceTagObject.
    eng::Field(v, "splineFollower", splineFollower);
    eng::Field(v, "levelEndController", levelEndController);
    eng::Field(v, "movementSpeed", movementSpeed);
    eng::Field(v, "sideMovementSpeed", sideMovementSpeed);
    eng::Field(v, "_rotateSpeed", _rotateSpeed);
    eng::Field(v, "leftBorder", leftBorder);
    eng::Field(v, "rightBorder", rightBorder);
    eng::Field(v, "colorParticleMain", colorParticleMain);
    eng::Field(v, "colorParticleSecondary", colorParticleSecondary);
    eng::Field(v, "avatarReference", avatarReference);
    eng::Field(v, "rotatingObject", rotatingObject);
    eng::Field(v, "priceTagObject", priceTagObject);
    eng::Field(v, "positiveColor", positiveColor);
    eng::Field(v, "negativeColor", negativeColor);
    eng::Field(v, "defaultColor", defaultColor);
    eng::Field(v, "totalWorthText", totalWorthText);
    eng::Field(v, "warpParticle", warpParticle);
    eng::Field(v, "keyCollectParticle", keyCollectParticle);
}

void PlayerController::CheckRules(eng::RuleChecker& r) const {
    // Equal borders pass and hold the car on a single line. The rule covers the editor's pair
    // only; limits set through SetOffsetValues are not checked.
    r.Require(leftBorder <= rightBorder, "leftBorder", "must not be right of rightBorder");
    r.Require(movementSpeed >= 0, "movementSpeed", "must not be negative");
}

void PlayerController::Declare(eng::ComponentType<PlayerController>& t) {
    // Registers these methods as operations under the given names. Others, such as SetOffsetValues
    // and PunchScalePriceTag, are not in the list and are reached from code only.
    t.Op("GatePassed", &PlayerController::GatePassed)
        .Op("MultiplyGatePassed", &PlayerController::MultiplyGatePassed)
        .Op("ObstaclePassed", &PlayerController::ObstaclePassed)
        .Op("ColorGatePassed", &PlayerController::ColorGatePassed)
        .Op("CarCoatingGatePassed", &PlayerController::CarCoatingGatePassed)
        .Op("CoatingGatePassed", &PlayerController::CoatingGatePassed)
        .Op("SlotMachineRewardPassed", &PlayerController::SlotMachineRewardPassed)
        .Op("SlotRewardGained", &PlayerController::SlotRewardGained)
        .Op("SpeedUpColliderPassed", &PlayerController::SpeedUpColliderPassed)
        .Op("SlowDownColliderPassed", &PlayerController::SlowDownColliderPassed)
        .Op("FinishOperations", &PlayerController::FinishOperations)
        .Op("StartGame", &PlayerController::StartGame)
        .Op("UpdateValueImmidiate", &PlayerController::UpdateValueImmidiate)
        .Op("ResetOffsetValues", &PlayerController::ResetOffsetValues)
        .Op("ReleaseMovement", &PlayerController::ReleaseMovement)
        .Op("KeyCollected", &PlayerController::KeyCollected)
        .Op("SetToDefaultColor", &PlayerController::SetToDefaultColor);
}

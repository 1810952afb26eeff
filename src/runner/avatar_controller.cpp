/*
 * Shows the model held in the player's hands that fits the current worth, together with its
 * coating overlay, hand gestures, flying texts, gloves and camera zoom. SelectModelIndex finds the
 * band of a worth and, when the held model differs, starts a switch: DisableAllModels shrinks the
 * old model, its end calls ActivateNewModel, and PopIn grows the new one and finally idles the
 * hands. Between these delayed steps the state lives in three indices: previousModelIndex is
 * shrinking, _selectedModelIndex is wanted, and currentModelIndex is the one counted as held.
 * Start has to run first, as it sets the scales, text flights and camera rotation that the other
 * methods build on.
 */
#include "runner/avatar_controller.h"

#include <cmath>
#include <limits>

#include "core/dvr.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "core/sound_manager.h"
#include "platform/animator.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "runner/money_format.h"
#include "runner/player_controller.h"

namespace {

// Keys of saved values: changing one makes the stored value unreachable.
constexpr const char* kSelectedGloveKey = "SelectedGlove";
constexpr const char* kModelIndexKey = "ModelIndex";
// A camera closer to the pivot than this has no direction to zoom along.
constexpr float kMinZoomRay = 0.00001f;
constexpr eng::Vector3 kPopPunch{0, 90, 0};
constexpr int kPopVibrato = 10;
constexpr float kPopElasticity = 1;

// Gives null for an index outside the list as well as for an entry whose object is gone, so
// callers test just the pointer.
template <class List>
eng::GameObject* At(const List& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

void SetActive(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace

// ---- worth bands ----------------------------------------------------------------

const std::vector<AvatarController::Band>& AvatarController::Bands() {
    // Each row is the lowest worth, held model, car model and coating overlay. Rows must rise by
    // worth, because a band ends where the next begins. Car models count up row by row, while held
    // models follow no order and may repeat: the bands at 75000 and 80000 both hold model 8 but
    // have car models 11 and 12.
    static const std::vector<Band> bands = {
            {-std::numeric_limits<float>::infinity(), 0, 0, 0},
            {6000, 2, 1, 0},
            {10000, 1, 2, 0},
            {13500, 24, 3, 0},
            {20000, 2, 4, 0},
            {30000, 3, 5, 4},
            {33000, 23, 6, 0},
            {50000, 4, 7, 0},
            {55000, 5, 8, 4},
            {60000, 6, 9, 1},
            {70000, 7, 10, 0},
            {75000, 8, 11, 4},
            {80000, 8, 12, 4},
            {90000, 11, 13, 4},
            {100000, 9, 14, 3},
            {120000, 10, 15, 4},
            {130000, 22, 16, 10},
            {150000, 11, 17, 4},
            {175000, 12, 18, 4},
            {250000, 13, 19, 4},
            {290000, 18, 20, 6},
            {310000, 17, 21, 5},
            {350000, 14, 22, 2},
            {370000, 21, 23, 9},
            {450000, 25, 24, 11},
            {500000, 20, 25, 8},
            {550000, 15, 26, 0},
            {580000, 15, 27, 0},
            {650000, 19, 28, 7},
            {1000000, 16, 29, kNoCoating},
    };
    return bands;
}

// The scale multiplies every threshold. With scale 2 and worth 13000, the row at 6000 covers 12000
// up to but not including 20000, so held model 2 is chosen. A worth that is not a number counts as
// 0. With scale 0 all thresholds meet at zero: a negative worth gets the first row, any other the
// last.
const AvatarController::Band& AvatarController::BandFor(float worth, int scale) {
    const auto& bands = Bands();
    // In double: the scaled thresholds stay exact for any int scale.
    const double w = std::isnan(worth) ? 0.0 : static_cast<double>(worth);
    const double s = scale;
    for (size_t i = 0; i + 1 < bands.size(); ++i) {
        // The first row's minus infinity is not multiplied, since a scale of 0 would turn it into
        // not-a-number and no worth would match.
        const double low = i == 0 ? -std::numeric_limits<double>::infinity() : s * bands[i].low;
        const double high = s * bands[i + 1].low;
        if (w >= low && w < high) return bands[i];
    }
    return bands.back();
}

// SelectCoating takes its overlay from here, by the model in hand, while a model switch takes it
// from the band. The default 0 is a real overlay index; kNoCoating means that none is shown.
int AvatarController::CoatingOverlayForHeldModel(int heldModel) {
    switch (heldModel) {
        case 3: case 5: case 8: case 10: case 11: case 12: case 13: return 4;
        case 6: return 1;
        case 9: return 3;
        case 14: return 2;
        case 17: return 5;
        case 18: return 6;
        case 19: return 7;
        case 20: return 8;
        case 21: return 9;
        case 22: return 10;
        case 16: case 25: case 26: case 27: case 28: case 29: return kNoCoating;
        default: return 0;
    }
}

// ---- lifecycle --------------------------------------------------------------------

void AvatarController::Start() {
    // Noted before any flight moves the text; InitAndActivateFlyText puts it back here each time.
    if (flyingText) flyTextInitialPosition = flyingText->transform().localPosition();
    if (flyingText) flyingText->gameObject()->SetActive(false);
    if (reactionText) reactionText->gameObject()->SetActive(false);
    // With no coating chosen, ActivateNewModel leaves the overlays alone when the first model pops
    // in.
    selectedCoatingModelIndex = kNoCoating;
    _selectedMaterialIndex = kNoCoating;
    for (const auto& model : wheelModels)
        if (model) model->transform().SetLocalScale(eng::Vector3::zero());
    for (const auto& overlay : coatingModels)
        if (overlay) overlay->transform().SetLocalScale(eng::Vector3::zero());

    // The first model pops in like any later one, with the evolve sound.
    DisableAllModels(true);
    // An index outside the list or an empty entry falls back to model 0, so a wrong test value
    // does not leave the hands empty while model 0 exists.
    int first = testEnabled ? testValue : 0;
    if (!HeldModel(first)) {
        if (testEnabled) eng::log::Warning("AvatarController: testValue " + std::to_string(first) + " names no held model; model 0 is used");
        first = 0;
    }
    if (eng::GameObject* model = HeldModel(first)) model->SetActive(true);
    currentModelIndex = first;
    // The ActivateNewModel that DisableAllModels has scheduled reads this index when it fires, not
    // when it was scheduled.
    _selectedModelIndex = first;

    BuildTextFlights();

    int glove = PrefStore::GetInt(kSelectedGloveKey);
    // A saved skin outside the glove lists (a shorter list in a newer build,
    // a damaged store) falls back to the default skin.
    if (glove < 0 || static_cast<size_t>(glove) >= leftHandGlovesList.size() ||
        static_cast<size_t>(glove) >= rightHandGlovesList.size())
        glove = 0;
    // DeactivateGloveSelectionCamera turns the camera back to this rotation.
    if (cameraReference) initialCamRotation = cameraReference->transform().localEulerAngles();
    ActivateGlove(glove);
    ApplyCameraZoom();
}

void AvatarController::BuildTextFlights() {
    // Each flight rises one unit, then fades out over 0.5 s, so it lasts
    // flyTime + 0.5 s; built once, kept, and restarted from its beginning on
    // every change.
    auto build = [this](eng::Text* text) -> eng::SequenceHandle {
        if (!text) return {};
        eng::Transform& t = text->transform();
        // The target height is fixed when the flight is built, from where the text stands then.
        // Without SetAutoKill(false) the flight would be gone after its first run and could not be
        // restarted.
        return eng::Tween::Sequence(text->gameObject())
                .Append(eng::Tween::LocalMoveY(t, t.localPosition().y + 1.0f, flyTime))
                .Append(eng::UITween::Fade(*text, 0.0f, kTextFadeTime))
                .SetAutoKill(false)
                .Pause();
    };
    // Ends flights from an earlier call, so a rebuild does not leave two of them moving one text.
    flyTextSequence.Kill();
    reactionTextSequence.Kill();
    flyTextSequence = build(flyingText.get());
    reactionTextSequence = build(reactionText.get());
}

void AvatarController::ApplyCameraZoom() {
    // Moves the camera along its line to the pivot by a percentage of the distance: at distance 4,
    // a zoom of 25 gives 5 and -50 gives 2. The change starts from the present position, so a
    // second call would zoom again.
    if (!wheelAndCamera || !cameraReference) return;
    const eng::Vector3 pivot = wheelAndCamera->transform().position();
    eng::Transform& cam = cameraReference->transform();
    const eng::Vector3 ray = cam.position() - pivot;
    const float d = ray.Magnitude();
    // Returning here also avoids dividing by a length near zero below.
    if (d <= kMinZoomRay) {
        cam.SetPosition(pivot);
        return;
    }
    const float z = static_cast<float>(DVR::RUNNER_CAMERA_ZOOM());
    // A zoom below -100 % would put the camera behind the hands: it stops on
    // the pivot instead.
    const float distance = std::max(0.0f, d + d * z / 100.0f);
    cam.SetPosition(pivot + ray / d * distance);
}

// ---- worth and model switch ---------------------------------------------------------

void AvatarController::SelectModelIndex(float totalWorth) {
    // A worth rising from 76000 to 81000 at multiplier 1 changes the car model from 11 to 12 but
    // keeps held model 8, so no switch is animated.
    const Band& band = BandFor(totalWorth, DVR::CAR_VALUE_MULTIPLIER());
    // Set before the switch starts, because ActivateNewModel reads it later to find the overlay.
    selectedCoatingModelIndex = band.coatingOverlay;
    currentCarModelIndex = band.carModel;
    if (band.heldModel != currentModelIndex) ChangeModelTriggered(band.heldModel, band.coatingOverlay);
    // Saved after the switch, which updates currentModelIndex at once, so the stored value is the
    // new held model even while the old one is still shrinking.
    PrefStore::SetInt(kModelIndexKey, currentModelIndex);
}

// The order matters: DisableAllModels copies currentModelIndex into previousModelIndex, so the new
// index may be written only after it. The overlay comes from selectedCoatingModelIndex, not from
// the second argument.
void AvatarController::ChangeModelTriggered(int modelIndex, int /*coatingIndex*/) {
    _selectedModelIndex = modelIndex;
    DisableAllModels(false);
    currentModelIndex = modelIndex;
    // Switched on already, but left at its shrunken scale until PopIn grows it.
    if (eng::GameObject* model = HeldModel(modelIndex)) model->SetActive(true);
}

void AvatarController::DisableAllModels(bool fromStart) {
    // Switches nothing off by itself: it starts the hand gesture, shrinks the overlays and the
    // current model, and leaves the deactivation to ActivateNewModel.
    disableFromStart = fromStart;
    // A value of zero or more gets the success gesture on at least one hand; a negative one gets
    // the plain release on both.
    if (value >= 0) {
        ResetAllTriggers();
        RandomSnapFinger();
    } else {
        ReleaseHands();
    }
    for (const auto& overlay : coatingModels)
        if (overlay) eng::Tween::Scale(overlay->transform(), 0.0f, kOverlayShrinkTime);
    previousModelIndex = currentModelIndex;

    // The callbacks hold a Ref, so one that fires after the controller is destroyed does nothing.
    const eng::Ref<AvatarController> self(this);
    auto next = [self] {
        if (AvatarController* a = self.get()) a->ActivateNewModel();
    };
    // Without a model to shrink, a delay of the same length takes its place, so the new model
    // still appears and at the same moment.
    if (eng::GameObject* model = HeldModel(previousModelIndex))
        eng::Tween::Scale(model->transform(), 0.0f, kModelShrinkTime).OnComplete(next);
    else
        eng::Tween::DelayedCall(this, kModelShrinkTime, next);
}

void AvatarController::ActivateNewModel() {
    // At start the previous and the selected model can be the same object, and switching it off
    // would hide the model about to pop in.
    if (!disableFromStart)
        if (eng::GameObject* previous = HeldModel(previousModelIndex)) previous->SetActive(false);
    if (eng::GameObject* model = HeldModel(_selectedModelIndex)) PopIn(*model, tweenSequence);
    currentModelIndex = _selectedModelIndex;

    // Both are needed: a coating picked through SelectCoating, and a band that has an overlay for
    // it.
    if (_selectedMaterialIndex != kNoCoating && selectedCoatingModelIndex != kNoCoating) {
        if (eng::GameObject* overlay = CoatingOverlay(selectedCoatingModelIndex)) {
            tweenSequence2.Kill(true);
            // The overlay's shrink from this switch would fight the pop.
            eng::Tween::Kill(overlay->transform());
            overlay->SetActive(true);
            PopIn(*overlay, tweenSequence2);
        }
    }
    // Without a game manager or sound manager the switch goes on silently.
    if (GameManager* hub = GameManager::instance.get())
        if (SoundManager* sound = hub->soundManager.get()) sound->Play_Evolve();
}

// The model and its overlay use separate slots, so both can pop at the same time without ending
// each other.
void AvatarController::PopIn(eng::GameObject& obj, eng::SequenceHandle& slot) {
    // A pop still running on the same slot ends first, so that the rotation
    // noted below is the model's own and not a point of the earlier punch.
    slot.Kill(true);
    eng::Transform& t = obj.transform();
    t.SetLocalScale(eng::Vector3::zero());
    const eng::Quaternion noted = t.localRotation();
    const eng::Ref<AvatarController> self(this);
    const eng::Ref<eng::GameObject> target(&obj);
    // Growing and punching run side by side, because Join starts the punch together with the
    // scale.
    slot = eng::Tween::Sequence(&obj)
                   .Append(eng::Tween::Scale(t, 1.0f, kPopGrowTime))
                   .Join(eng::Tween::PunchRotation(t, kPopPunch, kPopPunchTime, kPopVibrato, kPopElasticity))
                   .OnComplete([self, target, noted] {
                       // Sets the exact rotation again after the punch, so that small leftovers do
                       // not add up over many pops.
                       if (target) target->transform().SetLocalRotation(noted);
                       if (AvatarController* a = self.get()) a->IdleHands();
                   });
}

// ---- coatings -------------------------------------------------------------------------

void AvatarController::SelectCoating(int coatingIndex) {
    // Remembered so that later model switches bring up an overlay too.
    _selectedMaterialIndex = coatingIndex;
    // A coating pop-in still running ends first; then every overlay shrinks
    // away at once.
    tweenSequence2.Kill(true);
    for (const auto& overlay : coatingModels) {
        if (!overlay) continue;
        eng::Tween::Kill(overlay->transform());
        overlay->transform().SetLocalScale(eng::Vector3::zero());
    }
    if (currentModelIndex == 29) selectedCoatingModel.Reset();
    const int index = CoatingOverlayForHeldModel(currentModelIndex);
    // The model in hand takes no coating. The choice stays stored and the overlays stay shrunk.
    if (index == kNoCoating) return;
    eng::GameObject* overlay = CoatingOverlay(index);
    if (!overlay) {
        eng::log::Warning("AvatarController: no coating overlay " + std::to_string(index));
        return;
    }
    overlay->SetActive(true);
    // Full size at once: a chosen coating appears without the pop used at a model switch.
    overlay->transform().SetLocalScale(eng::Vector3::one());
    if (coatingIndex >= 0 && static_cast<size_t>(coatingIndex) < textureList.size()) {
        // The argument includes inactive children in the search for the renderer.
        if (auto* renderer = overlay->GetComponentInChildren<eng::Renderer>(true)) {
            if (renderer->sharedMaterial()) renderer->sharedMaterial()->SetMainTexture(textureList[static_cast<size_t>(coatingIndex)]);
            else renderer->material()->SetMainTexture(textureList[static_cast<size_t>(coatingIndex)]);
        }
    } else {
        // The overlay stays visible with the texture it had before.
        eng::log::Warning("AvatarController: no texture for interior coating " + std::to_string(coatingIndex));
    }
    selectedCoatingModel = overlay;
}

// ---- flying texts -----------------------------------------------------------------------

void AvatarController::InitAndActivateFlyText(float price) {
    // A price of 0 counts as a gain. The sign picks the haptic, the colour and the list of words
    // together.
    const bool gain = price >= 0;
    if (gain) eng::Haptics::Medium();
    else eng::Haptics::Failure();
    const eng::Color color = gain ? positiveColor : negativeColor;
    if (eng::Text* text = flyingText.get()) {
        text->SetText(MoneyString(price));
        // The last flight left the text one unit higher, so it is put back before the next.
        text->transform().SetLocalPosition(flyTextInitialPosition);
        text->gameObject()->SetActive(true);
        // The last flight also faded the text out; setting the whole colour replaces that faded
        // alpha.
        text->SetColor(color);
    }
    if (eng::Text* text = reactionText.get()) {
        const auto& words = gain ? positiveReactions : negativeReactions;
        // An empty list shows an empty text, as there is nothing to draw an index from.
        text->SetText(words.empty() ? std::string()
                                    : words[static_cast<size_t>(eng::random().Range(0, static_cast<int>(words.size())))]);
        text->gameObject()->SetActive(true);
        text->SetColor(color);
    }
    // Restarted last, once both texts are active and filled. A flight still running starts over,
    // so quick changes replace each other instead of queueing.
    flyTextSequence.Restart();
    reactionTextSequence.Restart();
}

std::string AvatarController::MoneyString(float famount) { return money::FlyingWorth(famount); }

// ---- gloves and camera --------------------------------------------------------------------

void AvatarController::ActivateGlove(int selectedGlove) {
    // Everything goes off first, then the base and the chosen skin go on. Glove 2 leaves entries 0
    // and 2 active, glove 0 just the base, and an index outside a list also just the base. The
    // choice is not saved here; Start merely reads the saved one.
    for (auto* list : {&leftHandGlovesList, &rightHandGlovesList}) {
        for (const auto& glove : *list) SetActive(glove, false);
        // The base mesh stays on under every skin.
        if (eng::GameObject* base = At(*list, 0)) base->SetActive(true);
        if (eng::GameObject* skin = At(*list, selectedGlove)) skin->SetActive(true);
    }
}

void AvatarController::ActivateGloveSelectionCamera() {
    // Turns the camera without moving it, so the zoom set at start is kept.
    if (cameraReference) eng::Tween::LocalRotate(cameraReference->transform(), targetCamRotation, kGloveCameraTime);
}

void AvatarController::DeactivateGloveSelectionCamera() {
    // Relies on Start having noted the rotation; before that there is no meaningful one to return
    // to.
    if (cameraReference) eng::Tween::LocalRotate(cameraReference->transform(), initialCamRotation, kGloveCameraTime);
}

void AvatarController::SetCameraOnOff(bool isOn) { SetActive(cameraReference, isOn); }

void AvatarController::Initialize(PlayerController* pc) { playerController = pc; }

// ---- hands ----------------------------------------------------------------------------------

void AvatarController::ResetAllTriggers() {
    // Called before new triggers are set, so that an older request still waiting on a hand does
    // not play after the newer one. A missing hand is skipped.
    for (eng::Animator* hand : {leftHandAnimator.get(), rightHandAnimator.get()}) {
        if (!hand) continue;
        hand->ResetTrigger(idleTrigger);
        hand->ResetTrigger(releaseTrigger);
        hand->ResetTrigger(releaseSuccessTrigger);
    }
}

void AvatarController::SetTriggerOnBoth(const std::string& left, const std::string& right) {
    // The hands are checked one by one, so a single missing animator does not silence the other.
    if (leftHandAnimator) leftHandAnimator->SetTrigger(left);
    if (rightHandAnimator) rightHandAnimator->SetTrigger(right);
}

void AvatarController::ReleaseHands() {
    // Both hands let go plainly; DisableAllModels uses this for a negative value.
    ResetAllTriggers();
    SetTriggerOnBoth(releaseTrigger, releaseTrigger);
}

void AvatarController::RandomSnapFinger() {
    // At least one hand plays the success gesture: the left in case 0, the right in case 1, both
    // otherwise. Nothing is reset here, so DisableAllModels and ReleaseHandsSuccess call
    // ResetAllTriggers first.
    switch (eng::random().Range(0, 3)) {
        case 0: SetTriggerOnBoth(releaseSuccessTrigger, releaseTrigger); break;
        case 1: SetTriggerOnBoth(releaseTrigger, releaseSuccessTrigger); break;
        default: SetTriggerOnBoth(releaseSuccessTrigger, releaseSuccessTrigger); break;
    }
}

void AvatarController::ReleaseHandsSuccess() {
    ResetAllTriggers();
    RandomSnapFinger();
}

void AvatarController::IdleHands() {
    // Also the last step of a pop: PopIn calls this when its sequence completes, which returns the
    // hands from the release gesture.
    ResetAllTriggers();
    SetTriggerOnBoth(idleTrigger, idleTrigger);
}

// The method is named by a string that the compiler does not check, so renaming IdleHands means
// changing it here and in Declare.
void AvatarController::LateCallHandIdle() { Invoke("IdleHands", kHandIdleDelay); }

// ---- lookups ----------------------------------------------------------------------------------

eng::GameObject* AvatarController::HeldModel(int index) const { return At(wheelModels, index); }
eng::GameObject* AvatarController::CoatingOverlay(int index) const { return At(coatingModels, index); }

// ---- editor data --------------------------------------------------------------------------------

void AvatarController::VisitFields(eng::FieldVisitor& v) {
    // The strings name the fields for the visitor and are independent of the member names. Some
    // entries are running state: Start overwrites the selected and current indices, and also the
    // text position and camera rotation when their objects are set, so values given for those do
    // not last.
    eng::Field(v, "playerController", playerController);
    eng::Field(v, "wheelAndCamera", wheelAndCamera);
    eng::Field(v, "wheelParent", wheelParent);
    eng::Field(v, "cameraReference", cameraReference);
    eng::Field(v, "cameraLastPosition", cameraLastPosition);
    eng::Field(v, "leftHandAnimator", leftHandAnimator);
    eng::Field(v, "rightHandAnimator", rightHandAnimator);
    eng::Field(v, "idleTrigger", idleTrigger);
    eng::Field(v, "releaseTrigger", releaseTrigger);
    eng::Field(v, "releaseSuccessTrigger", releaseSuccessTrigger);
    eng::Field(v, "wheelModels", wheelModels);
    eng::Field(v, "testEnabled", testEnabled);
    eng::Field(v, "testValue", testValue);
    eng::Field(v, "coatingModels", coatingModels);
    eng::Field(v, "selectedCoatingModel", selectedCoatingModel);
    eng::Field(v, "selectedCoatingModelIndex", selectedCoatingModelIndex);
    eng::Field(v, "textureList", textureList);
    eng::Field(v, "currentModelIndex", currentModelIndex);
    eng::Field(v, "currentCarModelIndex", currentCarModelIndex);
    eng::Field(v, "_selectedModelIndex", _selectedModelIndex);
    eng::Field(v, "_selectedMaterialIndex", _selectedMaterialIndex);
    eng::Field(v, "flyingText", flyingText);
    eng::Field(v, "reactionText", reactionText);
    eng::Field(v, "positiveColor", positiveColor);
    eng::Field(v, "negativeColor", negativeColor);
    eng::Field(v, "flyTime", flyTime);
    eng::Field(v, "flyTextInitialPosition", flyTextInitialPosition);
    eng::Field(v, "positiveReactions", positiveReactions);
    eng::Field(v, "negativeReactions", negativeReactions);
    eng::Field(v, "value", value);
    eng::Field(v, "leftHandGlovesList", leftHandGlovesList);
    eng::Field(v, "rightHandGlovesList", rightHandGlovesList);
    eng::Field(v, "initialCamRotation", initialCamRotation);
    eng::Field(v, "targetCamRotation", targetCamRotation);
    eng::Field(v, "disableFromStart", disableFromStart);
    eng::Field(v, "previousModelIndex", previousModelIndex);
}

void AvatarController::CheckRules(eng::RuleChecker& r) const {
    // Stops at the first empty entry, so a list reports one such failure however many entries are
    // missing.
    auto allSet = [&r](const std::vector<eng::Ref<eng::GameObject>>& list, const char* field) {
        for (const auto& obj : list)
            if (!obj) return r.Fail(field, "every entry must name an object");
    };
    // The band table names held models up to 25, so a list with fewer than 26 entries leaves some
    // bands with nothing in the hands.
    r.AtLeast(wheelModels, kMinHeldModels, "wheelModels");
    allSet(wheelModels, "wheelModels");
    // The table also names overlays up to 11, which takes 12 entries to cover.
    r.AtLeast(coatingModels, kMinCoatingOverlays, "coatingModels");
    allSet(coatingModels, "coatingModels");
    r.NotEmpty(textureList, "textureList");
    r.NotEmpty(leftHandGlovesList, "leftHandGlovesList");
    allSet(leftHandGlovesList, "leftHandGlovesList");
    r.NotEmpty(rightHandGlovesList, "rightHandGlovesList");
    allSet(rightHandGlovesList, "rightHandGlovesList");
    // The test value matters only while testing is on, so any number passes otherwise.
    r.Require(!testEnabled || (testValue >= 0 && static_cast<size_t>(testValue) < wheelModels.size()), "testValue",
              "must name a held model");
    // It is the length of the rising part of both text flights.
    r.Require(flyTime >= 0, "flyTime", "must not be negative");
}

void AvatarController::Declare(eng::ComponentType<AvatarController>& t) {
    // Before the player controller, whose start may already ask for the
    // model of the starting worth.
    t.Order(-10);
    // The strings are the names by which these methods can be called. A renamed method should keep
    // its string, or calls made by the old name no longer find it.
    t.Op("SelectModelIndex", &AvatarController::SelectModelIndex)
            .Op("DisableAllModels", &AvatarController::DisableAllModels)
            .Op("ActivateNewModel", &AvatarController::ActivateNewModel)
            .Op("SelectCoating", &AvatarController::SelectCoating)
            .Op("InitAndActivateFlyText", &AvatarController::InitAndActivateFlyText)
            .Op("ActivateGlove", &AvatarController::ActivateGlove)
            .Op("ActivateGloveSelectionCamera", &AvatarController::ActivateGloveSelectionCamera)
            .Op("DeactivateGloveSelectionCamera", &AvatarController::DeactivateGloveSelectionCamera)
            .Op("ReleaseHands", &AvatarController::ReleaseHands)
            .Op("ReleaseHandsSuccess", &AvatarController::ReleaseHandsSuccess)
            .Op("RandomSnapFinger", &AvatarController::RandomSnapFinger)
            .Op("IdleHands", &AvatarController::IdleHands)
            .Op("LateCallHandIdle", &AvatarController::LateCallHandIdle)
            .Op("ResetAllTriggers", &AvatarController::ResetAllTriggers)
            .Op("SetCameraOnOff", &AvatarController::SetCameraOnOff);
}

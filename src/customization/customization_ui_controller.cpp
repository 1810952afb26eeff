/*
 * Runs the customisation panel: it fills the part buttons from the catalogue, switches between the
 * kind buttons and one open list, and moves the slot camera. Filling a list first takes the car
 * from the slot the UI manager is showing, then hands each button its catalogue entry and that
 * car. The same car reference later supplies the rim camera pose and the model number in the
 * analytics events. Opening a list sets the rim flag, which the way back reads to decide whether
 * the turntable must be started again.
 */
#include "customization/customization_ui_controller.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "customization/customization_button.h"
#include "customization/customization_controller.h"
#include "platform/haptics.h"
#include "platform/math.h"
#include "platform/mediation_sdk.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "showroom/char_movement.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/showroom_controller.h"
#include "ui/ui_manager.h"
#include "ui/ui_access.h"

namespace {

using ui_access::FromHub;
using ui_access::LevelTag;
using ui_access::SetObjectActive;


// Null when there is no UI manager or it has no slot; each caller handles that case.
ShowRoomItem* ViewedSlot() {
    UIManager* ui = FromHub(&GameManager::uiManager);
    return ui ? ui->interactedShowroomItem.get() : nullptr;
}

eng::GameObject* SlotCamera() {
    ShowroomController* showroom = FromHub(&GameManager::showroomController);
    return showroom ? showroom->showroomCamera.get() : nullptr;
}

void SetCharacterShown(bool on) {
    if (CharMovement* character = FromHub(&GameManager::showroomCharReference)) character->gameObject()->SetActive(on);
}

// A button left unset is skipped. The listener holds a reference to the panel and looks it up at
// each click, so a click does nothing once that lookup gives null.
void Bind(const eng::Ref<eng::Button>& ref, CustomizationUIController* owner, void (CustomizationUIController::*fn)()) {
    eng::Button* b = ref.get();
    if (!b) return;
    eng::Ref<CustomizationUIController> self(owner);
    b->AddListener([self, fn] {
        if (CustomizationUIController* me = self.get()) (me->*fn)();
    });
}

// Where the rim close-up stands: the car's rim mark as it sits when the
// turntable is back at its start. The turntable is still turning back when
// the camera sets off, so the mark's pose of this moment is taken into the
// car's own frame and put on the turntable's start pose.
bool RimCameraPose(ShowRoomItem& slot, ShowroomCarEntity& car, eng::Vector3* pos, eng::Quaternion* rot) {
    eng::GameObject* mark = car.rimCameraPosition.get();
    eng::GameObject* turntable = slot.carPositionObject.get();
    // On false the outputs are left untouched, and the caller falls back on the pose already
    // stored in the car.
    if (!mark || !turntable) return false;
    const eng::Transform& carT = car.gameObject()->transform();
    // Multiplying by the inverse takes the car's present turn out of the mark's pose. Counting
    // turns about the vertical axis only: a car at 90 degrees with its mark at 120 gives a local
    // turn of 30. If the turntable is also at 90 and starts at 0, the car's start turn is 0 and
    // the camera ends at 30, however far the turntable has got by now.
    const eng::Quaternion carInv = carT.rotation().Inverse();
    const eng::Vector3 localPos = carInv * (mark->transform().position() - carT.position());
    const eng::Quaternion localRot = carInv * mark->transform().rotation();
    const eng::Transform* parent = turntable->transform().parent();
    // The default rotation is relative to the turntable's parent, so the parent's world rotation
    // is applied first. A turntable without a parent uses the default as its world rotation.
    const eng::Quaternion start = (parent ? parent->rotation() : eng::Quaternion::identity()) *
                                  eng::math::Euler(slot.carDefaultRotation);
    // The car stands on the turntable's centre with the turntable's turn.
    const eng::Quaternion carStart = start * (turntable->transform().rotation().Inverse() * carT.rotation());
    *pos = turntable->transform().position() + carStart * localPos;
    *rot = carStart * localRot;
    return true;
}

}  // namespace

void CustomizationUIController::Awake() {
    // The part lists start hidden, so the panel and its scroll areas appear only after a kind
    // button is pressed.
    SetObjectActive(customizationPanel, false);
    Bind(selectRimButton, this, &CustomizationUIController::OnSelectRimButtonClicked);
    Bind(selectSpoilerButton, this, &CustomizationUIController::OnSelectSpoilerButtonClicked);
    Bind(selectWindowButton, this, &CustomizationUIController::OnSelectWindowButtonClicked);
    Bind(backButton, this, &CustomizationUIController::OnBackButtonClicked);
    DisableAllScrollRects();
}

// ---- buttons ------------------------------------------------------------------------------------

CustomizationController* CustomizationUIController::Controller() const {
    // The controller set in the scene or handed to InitializeUI wins; the hub's is used only when
    // that reference is empty.
    if (CustomizationController* c = customizationControllerReference.get()) return c;
    return FromHub(&GameManager::customizationController);
}

void CustomizationUIController::InitializeUI(CustomizationController* controller) {
    // Must be set before the lists are filled, because InitializeList reads the catalogue through
    // Controller().
    customizationControllerReference = controller;
    InitializeRimButtons();
    InitializeSpoilerButtons();
    InitializeWindowButtons();
    InitializeGiftButtons();
    // Comes after the lists because each of them calls TakeViewedCar, which overwrites carEntity.
    // The buttons have by then received the viewed slot's car; from here on the assigned car, when
    // there is one, serves the camera and the events until the next refresh.
    if (CustomizationController* c = Controller())
        if (c->assignedShowroomCar.get()) carEntity = c->assignedShowroomCar;
}

void CustomizationUIController::RefreshButtons() {
    InitializeRimButtons();
    InitializeSpoilerButtons();
    InitializeWindowButtons();
    InitializeGiftButtons();
}

void CustomizationUIController::TakeViewedCar() {
    ShowRoomItem* slot = ViewedSlot();
    // Without a viewed slot the reference is cleared, so no earlier car stays in use and the
    // buttons are given a null car.
    carEntity = slot ? slot->assignedCar : eng::Ref<ShowroomCarEntity>();
}

void CustomizationUIController::InitializeList(std::vector<eng::Ref<CustomizationButton>>& list, int kind) {
    TakeViewedCar();
    CustomizationController* controller = Controller();
    if (!controller) return;
    const auto type = static_cast<CustomizationType>(kind);
    for (size_t i = 0; i < list.size(); ++i) {
        CustomizationButton* b = list[i].get();
        // The position in the button list is also the catalogue index, so the order of the buttons
        // matters. An empty button entry, or a button past the end of the catalogue, is skipped
        // and keeps its look: with six buttons and four rims, buttons 4 and 5 are not touched.
        const CustomizationItem* item = controller->GetItem(type, static_cast<int>(i));
        if (b && item) b->InitializeButton(*item, static_cast<int>(i), type, carEntity.get());
    }
}

void CustomizationUIController::InitializeRimButtons() {
    InitializeList(rimButtonList, static_cast<int>(CustomizationType::Rim));
}

void CustomizationUIController::InitializeSpoilerButtons() {
    InitializeList(spoilerButtonList, static_cast<int>(CustomizationType::Spoiler));
    InitializeGiftButtons();
}

void CustomizationUIController::InitializeWindowButtons() {
    InitializeList(windowButtonList, static_cast<int>(CustomizationType::Window));
}

void CustomizationUIController::InitializeGiftButtons() {
    // Takes the car here as well, so that this method also works when it is called alone.
    TakeViewedCar();
    for (auto& ref : giftButtons)
        if (CustomizationButton* b = ref.get()) b->InitializeGiftButton();
}

// ---- kind buttons and back ----------------------------------------------------------------------

void CustomizationUIController::OnSelectRimButtonClicked() {
    // The event takes its model number from carEntity, which was set when the buttons were last
    // filled.
    RecordCustomizationRelatedAnalytics("SelectRimButtonClicked");
    eng::Haptics::Light();
    ChangeViewToRimSmooth();
    SetObjectActive(customizationPanel, true);
    EnableRimScroll();
    SetObjectActive(selectionButtonPanel, false);
    // Remembers that the turntable was sent back to its start, so that ChangeViewToCarSmooth sets
    // it spinning again.
    rimSelected = true;
}

void CustomizationUIController::OnSelectSpoilerButtonClicked() {
    RecordCustomizationRelatedAnalytics("SelectSpoilerButtonClicked");
    eng::Haptics::Light();
    SetObjectActive(customizationPanel, true);
    EnableSpoilerScroll();
    SetObjectActive(selectionButtonPanel, false);
    // The spoiler list leaves the turntable and camera as they are, so going back from it must not
    // call RotatePodium.
    rimSelected = false;
}

void CustomizationUIController::OnSelectWindowButtonClicked() {
    RecordCustomizationRelatedAnalytics("SelectWindowButtonClicked");
    eng::Haptics::Light();
    SetObjectActive(customizationPanel, true);
    EnableWindowScroll();
    SetObjectActive(selectionButtonPanel, false);
    rimSelected = false;
}

void CustomizationUIController::OnBackButtonClicked() {
    eng::Haptics::Light();
    DisableAllScrollRects();
    SetObjectActive(customizationPanel, false);
    SetObjectActive(selectionButtonPanel, true);
    // Relies on rimSelected still holding the value set when the list was opened.
    ChangeViewToCarSmooth();
    if (UIManager* ui = FromHub(&GameManager::uiManager)) ui->SetSellText();
}

// ---- the camera ---------------------------------------------------------------------------------

void CustomizationUIController::ChangeViewToRimSmooth() {
    ShowRoomItem* slot = ViewedSlot();
    // The turntable is turned back and the character hidden before the check below, so both happen
    // even when the camera or the car is missing.
    if (slot) slot->RotatePodiumToInitial();
    SetCharacterShown(false);
    eng::GameObject* camera = SlotCamera();
    ShowroomCarEntity* car = carEntity.get();
    if (!slot || !camera || !car) return;
    eng::Vector3 pos;
    eng::Quaternion rot;
    // Worked out afresh at each opening and stored in the car. When the rim mark or the turntable
    // is missing, the car's earlier values are used for the move.
    if (RimCameraPose(*slot, *car, &pos, &rot)) {
        car->rimCamPosVector = pos;
        car->rimCamRotVector = eng::math::ToEuler(rot);
    }
    // Ends a camera tween that is still running, for instance when the rim button is pressed less
    // than 0.8 seconds after back. Otherwise two tweens would pull at the same transform.
    eng::Tween::Kill(camera->transform());
    eng::Tween::Move(camera->transform(), car->rimCamPosVector, kCameraMoveSeconds).SetEase(eng::Ease::OutSine);
    eng::Tween::Rotate(camera->transform(), eng::math::Euler(car->rimCamRotVector), kCameraMoveSeconds)
        .SetEase(eng::Ease::OutSine);
}

void CustomizationUIController::ChangeViewToCarSmooth() {
    ShowRoomItem* slot = ViewedSlot();
    // Depends on the list opened last: true after rims, false after spoilers or windows.
    if (rimSelected && slot) slot->RotatePodium();
    eng::GameObject* camera = SlotCamera();
    eng::GameObject* mark = slot ? slot->cameraTargetPosition.get() : nullptr;
    // Without a camera or a target mark the camera stays where it is, but the character is still
    // shown again below.
    if (camera && mark) {
        eng::Tween::Kill(camera->transform());
        eng::Tween::Move(camera->transform(), mark->transform().position(), kCameraMoveSeconds)
            .SetEase(eng::Ease::OutSine);
        eng::Tween::Rotate(camera->transform(), mark->transform().rotation(), kCameraMoveSeconds);
    }
    SetCharacterShown(true);
}

// ---- lists --------------------------------------------------------------------------------------

void CustomizationUIController::EnableRimScroll() {
    // Hiding all three first means that at most one list shows, whichever was open before.
    DisableAllScrollRects();
    SetObjectActive(rimScrollRect, true);
}

void CustomizationUIController::EnableSpoilerScroll() {
    DisableAllScrollRects();
    SetObjectActive(spoilerScrollRect, true);
}

void CustomizationUIController::EnableWindowScroll() {
    DisableAllScrollRects();
    SetObjectActive(windowScrollRect, true);
}

void CustomizationUIController::DisableAllScrollRects() {
    SetObjectActive(rimScrollRect, false);
    SetObjectActive(spoilerScrollRect, false);
    SetObjectActive(windowScrollRect, false);
}

// ---- events -------------------------------------------------------------------------------------

void CustomizationUIController::RecordCustomizationRelatedAnalytics(const std::string& initialString) {
    // A car with indexInList 4 makes the text end in ":4". Without a car the last part is empty
    // but its colon stays, so the number of parts does not change.
    ShowroomCarEntity* car = carEntity.get();
    eng::MediationSdk::Get().DesignEvent(
        initialString + ":" + LevelTag() + ":" + (car ? std::to_string(car->indexInList) : std::string()), 0.0f);
}

void CustomizationUIController::RecordRegularAnalytics(const std::string& initialString) {
    eng::MediationSdk::Get().DesignEvent(initialString + ":" + LevelTag(), 0.0f);
}

// ---- fields -------------------------------------------------------------------------------------

void CustomizationUIController::VisitFields(eng::FieldVisitor& v) {
    // The car and the rim flag are left out because they are set while the panel runs.
    eng::Field(v, "selectionButtonPanel", selectionButtonPanel);
    eng::Field(v, "customizationPanel", customizationPanel);
    eng::Field(v, "selectRimButton", selectRimButton);
    eng::Field(v, "selectSpoilerButton", selectSpoilerButton);
    eng::Field(v, "selectWindowButton", selectWindowButton);
    eng::Field(v, "rimScrollRect", rimScrollRect);
    eng::Field(v, "rimButtonList", rimButtonList);
    eng::Field(v, "spoilerScrollRect", spoilerScrollRect);
    eng::Field(v, "spoilerButtonList", spoilerButtonList);
    eng::Field(v, "windowScrollRect", windowScrollRect);
    eng::Field(v, "windowButtonList", windowButtonList);
    eng::Field(v, "giftButtons", giftButtons);
    eng::Field(v, "backButton", backButton);
    eng::Field(v, "customizationControllerReference", customizationControllerReference);
}

void CustomizationUIController::Declare(eng::ComponentType<CustomizationUIController>& t) {
    // Each method is paired with a text name, so renaming the method alone does not change the
    // name it is declared under.
    t.Op("OnSelectRimButtonClicked", &CustomizationUIController::OnSelectRimButtonClicked)
        .Op("OnSelectSpoilerButtonClicked", &CustomizationUIController::OnSelectSpoilerButtonClicked)
        .Op("OnSelectWindowButtonClicked", &CustomizationUIController::OnSelectWindowButtonClicked)
        .Op("OnBackButtonClicked", &CustomizationUIController::OnBackButtonClicked)
        .Op("RecordCustomizationRelatedAnalytics", &CustomizationUIController::RecordCustomizationRelatedAnalytics)
        .Op("RecordRegularAnalytics", &CustomizationUIController::RecordRegularAnalytics);
}

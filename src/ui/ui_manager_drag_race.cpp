// The drag race's view switches: from the podium's race offer into the race,
// and back to the decision panel with the revealed car where it stood.
#include "bonus/drag_race_controller.h"
#include "level_end/car.h"
#include "platform/haptics.h"
#include "runner/level.h"
#include "ui/ui_access.h"
#include "ui/ui_manager.h"

using namespace ui_access;

namespace {

DragRaceController* DragRace() { return FromHub(&GameManager::dragRaceController); }

}  // namespace

void UIManager::OnRaceButtonClicked() {
    eng::Haptics::Light();
    SetObjectActive(raceCanvas, false);
    eng::Ref<UIManager> self(this);
    BlackIn([self] {
        if (UIManager* ui = self.get()) ui->ChangeViewToDragRace();
    });
    SetAlpha(moneyCanvas.get(), 0);
    SetAlpha(networthCanvas.get(), 0);
    SetObjectActive(greatJobText, false);
    // The podium's drag hint would stand over the race's dial: it goes with
    // the podium view (without counting as seen).
    if (eng::CanvasGroup* hint = freeLookCanvas.get(); hint && hint->alpha() > 0) {
        eng::Tween::Kill(hint);
        eng::UITween::Fade(*hint, 0, kPanelFade);
    }
}

void UIManager::ChangeViewToDragRace() {
    Car* car = EnabledCar();
    if (car) {
        enabledCarDefaultPosition = car->transform().position();
        enabledCarDefaultRotation = car->transform().localEulerAngles();
        eng::Transform* parent = car->transform().parent();
        enabledCarDefaultParent = parent ? parent->gameObject() : nullptr;
    }
    if (Level* level = CurrentLevel()) level->DisableSellAndKeepCamera();
    if (DragRaceController* race = DragRace()) {
        race->InitializeDragScene();
        race->PlaceEnemyToPosition();
        race->PlacePlayerToPosition(car ? car->gameObject() : nullptr);
    }
    BlackOut();
}

void UIManager::RestoreEnabledCarPose() {
    if (Car* car = EnabledCar()) {
        // Back under the level it came from, so that its saved local angles
        // mean what they meant on the podium.
        if (eng::GameObject* parent = enabledCarDefaultParent.get()) car->transform().SetParent(&parent->transform(), true);
        car->transform().SetPosition(enabledCarDefaultPosition);
        car->transform().SetLocalEulerAngles(enabledCarDefaultRotation);
    }
}

void UIManager::AfterDragRaceOperations() {
    eng::Ref<UIManager> self(this);
    BlackIn([self] {
        if (UIManager* ui = self.get()) ui->DragAfterFadingOperations();
    });
}

// Called when the black is complete. BlackOut only starts a fade, so the camera, the canvases and
// the car's pose are changed before it while nothing can be seen.
void UIManager::DragAfterFadingOperations() {
    if (DragRaceController* race = DragRace()) race->SetCameraToDefaultParentAndDeactivate();
    SetAlpha(moneyCanvas.get(), 1);
    SetAlpha(networthCanvas.get(), 1);
    SetObjectActive(greatJobText, true);
    RestoreEnabledCarPose();
    if (Level* level = CurrentLevel()) level->EnableSellKeepCamera();
    BlackOut();
    ShowNonRaceUI();
}

void UIManager::FadeOnDragRaceNextButtonClicked() {
    eng::Ref<UIManager> self(this);
    BlackIn([self] {
        if (UIManager* ui = self.get()) ui->OnDragRaceEnd();
    });
}

// The second way back from the race. BlackOut comes first here, but its fade has barely begun when
// the remaining calls run, so the pose and camera still change under black.
void UIManager::OnDragRaceEnd() {
    BlackOut();
    RestoreEnabledCarPose();
    if (DragRaceController* race = DragRace()) race->DisableDragCamera();
    if (Level* level = CurrentLevel()) level->EnableSellKeepCamera();
    ShowNonRaceUI();
}

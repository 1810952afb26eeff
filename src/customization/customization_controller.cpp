/*
 * Answers bounds-checked lookups into three part lists, one per kind, and passes this catalogue to
 * the customisation panel. Lookups by kind go through the per-kind getters to one shared helper,
 * so a bad index gives null in the same way for each list. The lists themselves are filled through
 * the field visitor.
 */
#include "customization/customization_controller.h"

#include "customization/customization_ui_controller.h"
#include "platform/world.h"
#include "showroom/showroom_car_entity.h"

namespace {

// With five entries, index 4 gives the last one, while -1 and 5 give null. The pointer leads into
// the vector itself, so it must not be kept across a change to the list.
const CustomizationItem* At(const std::vector<CustomizationItem>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(index)];
}

}  // namespace

const char* CustomizationTypeName(CustomizationType type) {
    switch (type) {
        case CustomizationType::Rim: return "Rim";
        case CustomizationType::Spoiler: return "Spoiler";
        case CustomizationType::Window: return "Window";
    }
    // Reached only by a value outside the enum, for example one cast from an int.
    return "";
}

void CustomizationController::InitializeCustomizationUI() {
    // The search runs only while no panel is set; its result is kept for later calls.
    if (!customizationUiController.get())
        customizationUiController = world().FindObjectOfType<CustomizationUIController>(true);
    if (CustomizationUIController* ui = customizationUiController.get()) ui->InitializeUI(this);
}

const CustomizationItem* CustomizationController::GetRimByIndex(int index) const { return At(rimList, index); }
const CustomizationItem* CustomizationController::GetSpoilerByIndex(int index) const {
    return At(spoilerList, index);
}
const CustomizationItem* CustomizationController::GetWindowByIndex(int index) const {
    return At(windowList, index);
}

const CustomizationItem* CustomizationController::GetItem(CustomizationType type, int index) const {
    switch (type) {
        case CustomizationType::Rim: return GetRimByIndex(index);
        case CustomizationType::Spoiler: return GetSpoilerByIndex(index);
        case CustomizationType::Window: return GetWindowByIndex(index);
    }
    return nullptr;
}

int CustomizationController::ItemCount(CustomizationType type) const {
    switch (type) {
        case CustomizationType::Rim: return static_cast<int>(rimList.size());
        case CustomizationType::Spoiler: return static_cast<int>(spoilerList.size());
        case CustomizationType::Window: return static_cast<int>(windowList.size());
    }
    return 0;
}

void CustomizationController::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "customizationUiController", customizationUiController);
    eng::Field(v, "rimList", rimList);
    eng::Field(v, "spoilerList", spoilerList);
    eng::Field(v, "windowList", windowList);
    eng::Field(v, "windowColorList", windowColorList);
    eng::Field(v, "assignedShowroomCar", assignedShowroomCar);
}

void CustomizationController::CheckRules(eng::RuleChecker& r) const {
    // Extra colours pass; four windows with three colours do not.
    r.Require(windowColorList.size() >= windowList.size(), "windowColorList", "needs one colour per window item");
}

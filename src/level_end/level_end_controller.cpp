#include "level_end/level_end_controller.h"

#include "level_end/car.h"
#include "runner/avatar_controller.h"

void LevelEndController::EnableCarByIndex(AvatarController* avatarRef) {
    if (!avatarRef) return;
    const int i = avatarRef->currentCarModelIndex;
    carIndexInList = i;
    enabledCar = (i >= 0 && static_cast<size_t>(i) < carList.size()) ? carList[static_cast<size_t>(i)] : nullptr;
}

void LevelEndController::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "carList", carList);
    eng::Field(v, "carTargetTransform", carTargetTransform);
}

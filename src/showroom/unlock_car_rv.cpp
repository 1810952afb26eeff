#include "showroom/unlock_car_rv.h"

#include "core/pref_store.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"

void UnlockCarRV::Awake() {
    prefsKey = unlockAreaName + "_TotalRewardWatch";
    currentRewardWatchCount = PrefStore::GetInt(prefsKey);
    ShowCount();
}

void UnlockCarRV::ShowCount() {
    if (eng::Text* t = rewardWatchTimeText.get())
        t->SetText(std::to_string(currentRewardWatchCount) + "/" + std::to_string(kVideosToUnlock));
}

void UnlockCarRV::SaveSpecialCarSold() {
    if (ShowroomCarEntity* car = carReference.get()) {
        car->specialCarCustomizationString = ShowroomCarEntity::kSpecialReset;
        if (!car->specialCarID.empty()) PrefStore::SetString(car->specialCarID, car->specialCarCustomizationString);
    }
    currentRewardWatchCount = 0;
    PrefStore::SetInt(prefsKey, 0);
}

void UnlockCarRV::OnSpecialCarSold() {
    SaveSpecialCarSold();
    if (ShowroomCarEntity* car = carReference.get()) car->SetupSpecialShowroomCar();
    for (auto& rim : rims)
        if (eng::GameObject* r = rim.get()) r->SetActive(false);
    if (!rims.empty())
        if (eng::GameObject* own = rims.front().get()) own->SetActive(true);
    ShowCount();
}

void UnlockCarRV::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "targetShowroomItem", targetShowroomItem);
    eng::Field(v, "carReference", carReference);
    eng::Field(v, "rims", rims);
    eng::Field(v, "unlockAreaName", unlockAreaName);
    eng::Field(v, "rewardWatchTimeText", rewardWatchTimeText);
}

void UnlockCarRV::Declare(eng::ComponentType<UnlockCarRV>& t) { t.Op("OnSpecialCarSold", &UnlockCarRV::OnSpecialCarSold); }

/*
 * Decides on Awake whether the car stays visible, from one saved flag per model.
 */
#include "showroom/showroom_car.h"

#include "core/pref_store.h"

void ShowroomCar::Awake() {
    // Any nonzero value counts, and one of the two is enough.
    const bool won = PrefStore::GetInt("Enabled_" + std::to_string(primaryCarIndex)) != 0 ||
                     PrefStore::GetInt("Enabled_" + std::to_string(secondaryCarIndex)) != 0;
    if (!won) gameObject()->SetActive(false);
}

void ShowroomCar::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "primaryCarIndex", primaryCarIndex);
    eng::Field(v, "secondaryCarIndex", secondaryCarIndex);
}

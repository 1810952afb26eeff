#pragma once
// The drag race that ends a bonus level. For now only the clean-up that every
// level load runs: the two race cars of the last race are removed.
#include "platform/fields.h"
#include "platform/object.h"

class DragRaceController : public eng::Component {
public:
    eng::Ref<eng::GameObject> selectedPlayerCar;  // runtime: the player's race car
    eng::Ref<eng::GameObject> selectedEnemyCar;   // runtime: the opponent

    // Destroys both race cars when they still exist.
    void DisableCars();
};

#pragma once
// The drag race that ends a bonus level. For now only the clean-up that every
// level load runs (the two race cars of the last race are removed) and the
// calls of the UI's view switches, which do nothing until the race exists:
// RaceAvailable() says so, and the race button then leads straight to the
// keep-or-sell decision.
#include "platform/fields.h"
#include "platform/object.h"

class DragRaceController : public eng::Component {
public:
    eng::Ref<eng::GameObject> selectedPlayerCar;  // runtime: the player's race car
    eng::Ref<eng::GameObject> selectedEnemyCar;   // runtime: the opponent

    // Destroys both race cars when they still exist.
    void DisableCars();

    // A race scene can be driven.
    bool RaceAvailable() const { return false; }
    // Builds the race strip and its camera.
    void InitializeDragScene() {}
    // The opponent at its start line.
    void PlaceEnemyToPosition() {}
    // The revealed car at the player's start line.
    void PlacePlayerToPosition(eng::GameObject* /*car*/) {}
    // The race camera goes back under its parent and switches off.
    void SetCameraToDefaultParentAndDeactivate() {}
    void DisableDragCamera() {}
};

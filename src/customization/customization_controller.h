#pragma once
// Rims, spoilers and windows of the showroom cars, reached through the hub.
#include "platform/object.h"

class CustomizationController : public eng::Component {
public:
    int interactedItemIndexInSaveData = -1;  // roster position of the car in the close-up view

    // Fills the close-up view's part buttons for the viewed car.
    void InitializeCustomizationUI() {}
};

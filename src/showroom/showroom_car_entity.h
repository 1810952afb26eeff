#pragma once
// A car standing in the showroom hall.
#include "platform/object.h"

class ShowroomCarEntity : public eng::Component {
public:
    float carPrice = 0;   // the model's base price
    bool isF1Car = false; // a racing model: never blinks, cannot be customised
    int indexInList = 0;  // the model number
    int indexInSaveData = -1;

    // The base price plus the chosen parts.
    float GetCustomizedCarPrice() { return carPrice; }
};

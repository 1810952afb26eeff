#pragma once
// The garage value bar of the level end, reached through the hub.
#include "platform/object.h"

class GarageValueSlider : public eng::Component {
public:
    // Shows the net worth before the keep, then slides to the new one.
    void InitSlider(float /*valueAdded*/) {}
};

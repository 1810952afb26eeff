#pragma once
// The garage value bar of the level end, reached through the hub.
#include "platform/object.h"

class GarageValueSlider : public eng::Component {};

#pragma once
// Rims, spoilers and windows of the showroom cars, reached through the hub.
// Its behaviour arrives with the customization screens.
#include "platform/object.h"

class CustomizationController : public eng::Component {};

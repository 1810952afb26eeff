#pragma once
// The rating prompt, reached through the hub. None of its operations does
// anything in this game.
#include "platform/object.h"

class RatingPanelController : public eng::Component {};

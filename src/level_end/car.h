#pragma once
// A car revealed at the level end; the hub remembers the one on show.
#include "platform/object.h"

class Car : public eng::Component {};

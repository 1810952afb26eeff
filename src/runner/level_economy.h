#pragma once
// The per-level economy table the levels draw their gate values from. The
// hub holds it; its rows and readers arrive with the runner.
#include "platform/object.h"

class LevelEconomy : public eng::Component {};

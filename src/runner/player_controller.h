#pragma once
// The live runner player. It registers itself with the hub when its level
// starts; the run itself arrives with the runner.
#include "platform/object.h"

class PlayerController : public eng::Component {};

#pragma once
// The developer console's game entries, reached through the hub. Its fields
// and actions arrive with the console.
#include "platform/object.h"

class QuilConsoleController : public eng::Component {};

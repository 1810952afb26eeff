#pragma once
// The walking showroom character. For now it only keeps its movement switch
// and shows or hides the level text with it; the joystick, the agent and the
// segway arrive with the showroom walk. Until then the hall cannot be walked
// (HallWalkable), and the UI keeps the ways into it hidden.
#include "platform/object.h"

class CharMovement : public eng::Component {
public:
    bool movementEnabled = false;

    // The character can walk the hall (its joystick and agent exist).
    static bool HallWalkable() { return false; }

    // fromMain: the showroom was entered from the start screen (the
    // character starts from its default spot).
    void EnableCharMovement(bool fromMain);
    void DisableCharMovement();
};

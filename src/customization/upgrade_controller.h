#pragma once
// The value and resale upgrades of the start screen. The buttons, their
// prices and the upgrade steps arrive with the upgrades; the game flow
// already calls InitializeButtons on every level load.
#include "platform/object.h"

class UpgradeController : public eng::Component {
public:
    // Recomputes the upgrade prices and refreshes both buttons.
    void InitializeButtons(bool fromUpgrade);
    // Sets the live player's starting worth from the value upgrade (nothing
    // until the upgrades arrive: the run starts at 0).
    void UpdatePlayer();
};

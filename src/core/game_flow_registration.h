#pragma once

namespace eng {

// Registers the hub, the level and economy managers, the runner's Level and
// the classes they reach (UI manager, upgrades, showroom, ads, drag race,
// video selector). Execution orders put the hub first, then the managers,
// and the UI manager after every component of the default order, so that
// the UI reads what the hub's start loaded (the looping counter) and what
// the settings loaded (the sound switch).
void RegisterGameFlowComponents();

}  // namespace eng

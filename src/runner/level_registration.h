#pragma once

namespace eng {

// Registers the gates (Gate, MoneyGate, MovingGate) and the level-end orbit
// camera. Level and LevelEconomy are registered with the game flow.
void RegisterLevelComponents();

}  // namespace eng

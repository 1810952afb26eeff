#pragma once

namespace eng {

// Registers the runner player (PlayerController, PlayerCollider), the small
// road objects (ColorGate, CoatingGate, CarCoatingGate, SlotMachineGate,
// ObstacleDelay, RotateKey, ColorGateScript) and the level end
// (LevelEndController).
void RegisterPlayerComponents();

}  // namespace eng

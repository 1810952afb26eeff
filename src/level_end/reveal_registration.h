#pragma once
// Registers the car reveal's components (Car, RandomCarEffect; the level
// end's controller is registered with the player's components and again here).
namespace eng {
void RegisterRevealComponents();
}

#pragma once
// Registers the level end's components: the car reveal (Car,
// RandomCarEffect; the level end's controller is registered with the
// player's components and again here), the sale's wheel, the ID card and the
// chest room that three keys open. The garage value bar is registered with
// the managers (its order among them matters).
namespace eng {
void RegisterRevealComponents();
}

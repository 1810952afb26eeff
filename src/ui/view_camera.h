#pragma once
// Which camera renders the view the player is shown. Exactly one camera
// renders to the screen at a time, and it belongs to the view on screen: the follow camera
// while the character walks the hall, the race camera through the drag race,
// a road camera (never the hall's close-up camera) while a level runs. A camera left on from the view before
// would draw over the new one, as the close-up of a kept car once stayed on
// over the next level's road.
#include <string>

// An empty string when the cameras fit the view shown; otherwise what is
// wrong, naming the cameras. For tests and soak runs of the whole game.
std::string ViewCameraFault();

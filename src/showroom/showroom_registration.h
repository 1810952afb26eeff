#pragma once

namespace eng {

// The hall's components: slots, showroom cars, blockers and unlockables.
void RegisterShowroomComponents();

}  // namespace eng

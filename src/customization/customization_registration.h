#pragma once

namespace eng {

// The part buttons and panel, and the glove selection.
void RegisterCustomizationComponents();

}  // namespace eng

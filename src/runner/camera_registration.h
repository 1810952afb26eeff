#pragma once

namespace eng {

// Registers the follow camera, the arrow pulse and the coin burst.
void RegisterRunnerCameraComponents();

}  // namespace eng

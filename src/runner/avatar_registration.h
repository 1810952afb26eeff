#pragma once

namespace eng {

// Registers the runner's avatar (AvatarController).
void RegisterAvatarComponents();

}  // namespace eng

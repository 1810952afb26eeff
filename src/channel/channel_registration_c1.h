#pragma once

namespace eng {

// Registers the channel's start-up components: the start-up controller
// (GameController), the ten-tap debug button (TapDebugButton), the
// more-games button (BtnMoreGame) and the contact line (LXFS).
void RegisterChannelStartupComponents();

}  // namespace eng

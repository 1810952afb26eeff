#pragma once

namespace eng {

// Registers the holders of the channel's native ad places: the mini video
// (AdHutui) and the message panel (AdLoadMsg), and the collector and glove
// offer panels.
void RegisterChannelAdComponents();

}  // namespace eng

#pragma once

namespace eng {

// Registers the holders of the channel's native ad places: the mini video
// (AdHutui) and the message panel (AdLoadMsg).
void RegisterChannelAdComponents();

}  // namespace eng

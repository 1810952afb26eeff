#pragma once
// The channel's glove offer on the start screen: a glove given away for a
// video. The offer arrives with the channel panels; until then the panel
// shows nothing.
#include "platform/object.h"

class GloveUnlockPanel : public eng::Component {
public:
    // Offers a glove when the offer's rules allow one.
    void ShowPanel() {}
};

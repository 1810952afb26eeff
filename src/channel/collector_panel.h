#pragma once
// The channel's collector offer: buys a showroom car for a multiple of its
// price by video when the player enters the hall. The offer arrives with the
// channel panels; until then the panel shows nothing.
#include "platform/object.h"

class CollectorPanel : public eng::Component {
public:
    // Offers a car of the hall when the offer's rules allow one.
    void ShowPanel() {}
};

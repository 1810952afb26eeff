#pragma once
// The chest room that three collected keys open at the level end. For now
// only its opening: the room's object comes up with three keys and the price
// scale of its prizes, and reports that it opened. The chests, prizes and the
// way back to the podium arrive with the chest room; the main scene has none
// yet, so the level end never diverts to it and the keys stay saved.
#include "platform/fields.h"
#include "platform/object.h"

class BoxOpeningManager : public eng::Component {
public:
    static constexpr int kKeysPerVisit = 3;

    float PriceMultiplier = 0;  // runtime: scales the chests' money
    int KeyCount = 0;           // runtime: keys left in this visit

    // Opens the room with prizes scaled by `priceMultiplier`.
    void PopulatePanel(float priceMultiplier);
};

#pragma once
// A special car of the hall unlocked by a rewarded video.
#include "platform/object.h"

class UnlockCarRV : public eng::Component {
public:
    // The special car standing here was sold.
    void OnSpecialCarSold() {}
};

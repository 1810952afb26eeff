#pragma once
// A stand-in for a rewarded video in test scenes: the reward is granted at
// once, when there is one.
#include <functional>

#include "platform/object.h"

class AdTest : public eng::Component {
public:
    void ShowAd(const std::function<void()>& rewardedAction) {
        if (rewardedAction) rewardedAction();
    }
};

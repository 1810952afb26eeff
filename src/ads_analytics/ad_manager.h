#pragma once
// The mediation SDK's ad placements. The interstitial rules (level gate,
// timers, day intervals) arrive with the ad placements; until then a request
// shows nothing.
#include <string>

#include "platform/object.h"

class AdManager : public eng::Component {
public:
    bool isInShowroom = false;  // the player walks the showroom

    // An interstitial for the placement, when its rules allow one.
    void ShowInterAd(const std::string& placement);
    // The interstitial after the bonus offer was declined.
    void ShowInterAdOnNoThanks();
    // The interstitial after the close-up view of a showroom car was closed.
    void ShowInterAdOnCloseCustomizationButton();
    // The player starts walking the showroom: its walking interstitial's
    // countdown starts.
    void StartWalkingInter();
};

/*
 * Interstitial requests have no effect; only the showroom walk changes state.
 */
#include "ads_analytics/ad_manager.h"

void AdManager::ShowInterAd(const std::string& /*placement*/) {}

void AdManager::ShowInterAdOnNoThanks() {}

void AdManager::ShowInterAdOnCloseCustomizationButton() {}

// A repeated call changes nothing.
void AdManager::StartWalkingInter() { isInShowroom = true; }

/*
 * Copies two remote-tuned values into the component, the frequency as a float.
 */
#include "ui/no_ads_manager.h"

#include "core/dvr.h"

void NoAdsManager::Initialize() {
    noAdsBeforeInterAd = DVR::NO_AD_POPUP_TRIGGER();
    noAdsPopupShowFrequencyAsMinutes = static_cast<float>(DVR::NO_AD_POPUP_FREQUENCY());
}

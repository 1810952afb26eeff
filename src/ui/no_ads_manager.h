#pragma once
// The no-ads offer. This game sells nothing: the offer never shows, and
// nothing is bought. Initialize reads the offer's two remote-tuned values,
// but nothing calls it.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

class NoAdsManager : public eng::Component {
public:
    eng::Ref<eng::GameObject> noAdsPopupPanel;
    eng::Ref<eng::Button> buyButton;
    eng::Ref<eng::Button> laterButton;
    int noAdsBeforeInterAd = 0;
    float noAdsPopupShowFrequencyAsMinutes = 0;
    int noAdsPopupShowFirstLevel = 0;

    // "I_NO_AD_POPUP_TRIGGER" (default 0) and "I_NO_AD_POPUP_FREQUENCY" (default 5).
    void Initialize();
    void ShowNoAdsPopup() {}
    void BuyButtonClicked() {}
    void LaterButtonClicked() {}

    void VisitFields(eng::FieldVisitor& v) override {
        eng::Field(v, "noAdsPopupPanel", noAdsPopupPanel);
        eng::Field(v, "buyButton", buyButton);
        eng::Field(v, "laterButton", laterButton);
        eng::Field(v, "noAdsPopupShowFirstLevel", noAdsPopupShowFirstLevel);
    }
};

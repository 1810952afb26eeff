/*
 * Adds five screen components to the engine's registry, each under a string equal to its class
 * name; none is registered here until RegisterUiEffectComponents is called.
 */
#include "ui/ui_effects_registration.h"

#include "platform/registry.h"
#include "ui/button_pulse.h"
#include "ui/make_round.h"
#include "ui/no_ads_manager.h"
#include "ui/rating_panel_controller.h"
#include "ui/shine_effect.h"

namespace eng {

void RegisterUiEffectComponents() {
    auto& r = Registry::instance();
    r.Register<ButtonPulse>("ButtonPulse");
    r.Register<ShineEffect>("ShineEffect");
    r.Register<MakeRound>("MakeRound");
    r.Register<StarButton>("StarButton");
    r.Register<NoAdsManager>("NoAdsManager");
}

}  // namespace eng

/*
 * Wires the button's press to the SDK's more-games page, or destroys the object where that page
 * isn't offered.
 */
#include "channel/btn_more_game.h"

#include "channel/net_serve.h"
#include "platform/channel_sdk.h"
#include "platform/ui.h"
#include "platform/world.h"

void BtnMoreGame::Awake() {
    if (auto* button = GetComponent<eng::Button>())
        button->AddListener([] { eng::ChannelSdk::Get().OpenMoreGames(); });
    // The channel flag is read just once, so it must be set before this object wakes.
    if (!(eng::ChannelSdk::Get().IsMoreGamesSupported() && NetServe::isOppoChanel)) world().Destroy(gameObject());
}

void BtnMoreGame::CheckRules(eng::RuleChecker& r) const {
    r.Require(gameObject() && gameObject()->GetComponent<eng::Button>(), "button",
              "needs an eng Button on the same object");
}

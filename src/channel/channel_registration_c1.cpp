#include "channel/channel_registration_c1.h"

#include "channel/btn_more_game.h"
#include "channel/game_controller.h"
#include "channel/lxfs.h"
#include "channel/net_time.h"
#include "channel/tap_debug_button.h"
#include "platform/registry.h"

namespace eng {

void RegisterChannelStartupComponents() {
    auto& r = Registry::instance();
    // Before the hub: the channel flags and switches are set when the main
    // scene's objects wake.
    r.Register<GameController>("GameController").executionOrder = -1100;
    r.Register<TapDebugButton>("TapDebugButton");
    r.Register<BtnMoreGame>("BtnMoreGame");
    r.Register<LXFS>("LXFS");
    r.Register<NetTime>("NetTime");
}

}  // namespace eng

/*
 * Enters the channel's ad, offer and screen-fitting components in the shared registry, each under
 * a text name equal to its class name. The value Register returns is not used here, so none of
 * them is given an execution order.
 */
#include "channel/channel_registration_c2.h"

#include "channel/ad_hutui.h"
#include "channel/ad_is_ready.h"
#include "channel/ad_load_msg.h"
#include "channel/ad_test.h"
#include "channel/ad_ui_show.h"
#include "channel/collector_panel.h"
#include "channel/delay_show.h"
#include "channel/fit_screen.h"
#include "channel/glove_button.h"
#include "channel/glove_unlock_panel.h"
#include "channel/test_panel.h"
#include "channel/update_ad_show.h"
#include "platform/registry.h"

namespace eng {

void RegisterChannelAdComponents() {
    auto& r = Registry::instance();
    r.Register<AdHutui>("AdHutui");
    r.Register<AdLoadMsg>("AdLoadMsg");
    r.Register<CollectorPanel>("CollectorPanel");
    r.Register<GloveUnlockPanel>("GloveUnlockPanel");
    r.Register<GloveButton>("GloveButton");
    r.Register<ADisReady>("ADisReady");
    r.Register<ADisReady2>("ADisReady2");
    r.Register<ADUiShow>("ADUiShow");
    r.Register<UpdateAdShow>("UpdateAdShow");
    // This component and the next two read GameController's flags in Start, so they depend on that
    // controller having woken first; it is registered with order -1100.
    r.Register<SetFitScreen>("SetFitScreen");
    r.Register<SetFitScreen_ScrollView>("SetFitScreen_ScrollView");
    r.Register<SetFitMsg_Up>("SetFitMsg_Up");
    r.Register<SetFitScreen_Msg>("SetFitScreen_Msg");
    r.Register<DelayShow>("DelayShow");
    r.Register<TestPanel>("TestPanel");
    r.Register<AdTest>("AdTest");
}

}  // namespace eng

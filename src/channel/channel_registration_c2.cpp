#include "channel/channel_registration_c2.h"

#include "channel/ad_hutui.h"
#include "channel/ad_load_msg.h"
#include "channel/collector_panel.h"
#include "channel/glove_unlock_panel.h"
#include "channel/update_ad_show.h"
#include "platform/registry.h"

namespace eng {

void RegisterChannelAdComponents() {
    auto& r = Registry::instance();
    r.Register<AdHutui>("AdHutui");
    r.Register<AdLoadMsg>("AdLoadMsg");
    r.Register<CollectorPanel>("CollectorPanel");
    r.Register<GloveUnlockPanel>("GloveUnlockPanel");
    r.Register<UpdateAdShow>("UpdateAdShow");
}

}  // namespace eng

/*
 * Each enable can only hide parts; nothing here shows them again when the network or switch
 * returns.
 */
#include "channel/ad_ui_show.h"

#include "channel/net_serve.h"

void ADUiShow::OnEnable() {
    if (!NetServe::isHaveNet) {
        if (eng::GameObject* b = AdButton.get()) b->SetActive(false);
        return;
    }
    if (NetServe::isVideoIconShow) return;
    for (auto& ref : CloseObj)
        if (eng::GameObject* icon = ref.get()) icon->SetActive(false);
}

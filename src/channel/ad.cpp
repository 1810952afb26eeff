#include "channel/ad.h"

#include "channel/net_serve.h"
#include "platform/channel_sdk.h"

void AD::OpenVideo(std::string_view position, Action success, Action failed, Action notLoaded) {
    if (isSkipVideo) {
        if (success) success();
        return;
    }
    eng::ChannelSdk::Get().OpenAd(position, nullptr,
                                  [success = std::move(success), failed = std::move(failed),
                                   notLoaded = std::move(notLoaded)](eng::AdResult result) {
                                      switch (result) {
                                          case eng::AdResult::Success: if (success) success(); break;
                                          case eng::AdResult::Failed: if (failed) failed(); break;
                                          case eng::AdResult::NotReady: if (notLoaded) notLoaded(); break;
                                      }
                                  });
}

bool AD::IsVideoReady(std::string_view position) {
    return isSkipVideo || eng::ChannelSdk::Get().IsAdReady(position);
}

void AD::OpenPlaque(std::string_view position) {
    if (position.empty() || isSkipVideo) return;
    eng::ChannelSdk::Get().OpenAd(position, nullptr, [](eng::AdResult) {});
}

void AD::OpenBanner() {
    if (isSkipVideo || haveOpenedBanner) return;
    eng::ChannelSdk::Get().OpenAd(kBanner, nullptr, {});
    haveOpenedBanner = true;
}

void AD::ShowHutui() {}

void AD::CloseHutui() {
    if (NetServe::isOppoChanel) return;
    eng::ChannelSdk::Get().CloseAd(kHutui);
}

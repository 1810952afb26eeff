#include "platform/channel_sdk.h"

namespace eng {

namespace {

// Where Get() finds a world's SDK (see MediationSdk::Get).
struct ChannelSlot final : Service {
    // Not owned: nothing here deletes it, so the bound SDK must outlive its use through Get().
    ChannelSdk* sdk = nullptr;
};

// Offline, no ads, never answers.
class AbsentChannelSdk final : public ChannelSdk {
public:
    // The callback is dropped without being called, so game code must not depend on a result
    // arriving.
    void OpenAd(std::string_view, const Object*, AdCallback) override {}
    void CloseAd(std::string_view) override {}
    bool IsAdReady(std::string_view) const override { return false; }
    bool MayOpenAtLevel(std::string_view, int) const override { return false; }
    void OpenNativeAd(std::string_view, const NativeAdRect&, bool) override {}
    std::string ChannelName() const override { return {}; }
    bool IsHaveNet() const override { return false; }
    void GetCustomSwitch(std::string_view, const Object*, std::function<void(const std::string&)>) override {}
    void SetGameConfigCallback(const Object*, std::function<void(bool)>) override {}
    void InitGameConfig() override {}
    std::string GetConfigValue(std::string_view) const override { return {}; }
    void ShowDebugDialog() override {}
    void OpenPrivacyPolicy() override {}
    void OpenUserAgreement() override {}
    void OpenUrl(std::string_view) override {}
    std::string Identity(ChannelIdentityValue) const override { return {}; }
    bool IsExitDialogSupported() const override { return false; }
    void OpenExitDialog() override {}
    bool IsMoreGamesSupported() const override { return false; }
    void OpenMoreGames() override {}
    bool Vibrate() override { return false; }
    bool Vibrate(int64_t) override { return false; }
    void ShowToast(std::string_view) override {}
    void ExitApplication() override {}
    void ReportEvent(std::string_view) override {}
    void ReportEventWithLabel(std::string_view, std::string_view) override {}
    void ReportEventWithAttrs(std::string_view, const ChannelAttrs&) override {}
};

}  // namespace

ChannelSdk& ChannelSdk::Get() {
    if (World* w = World::current())
        if (auto* slot = w->GetService<ChannelSlot>(); slot && slot->sdk) return *slot->sdk;
    // Made on first use and shared by all worlds, which works because it holds no state.
    static AbsentChannelSdk absent;
    return absent;
}

void ChannelSdk::Bind(World& world, ChannelSdk* sdk) {
    auto* slot = world.GetService<ChannelSlot>();
    if (!slot) slot = &world.AddService<ChannelSlot>();
    slot->sdk = sdk;
}

}  // namespace eng

/*
 * Forwards the game's static calls to the channel SDK, which is fetched anew through Sdk() each
 * time, so no SDK reference is kept here. The identity getters share Id() and differ only in the
 * enum value they pass.
 */
#include "channel/platform.h"

#include "platform/channel_sdk.h"
#include "platform/haptics.h"

namespace {

eng::ChannelSdk& Sdk() { return eng::ChannelSdk::Get(); }
std::string Id(eng::ChannelIdentityValue which) { return Sdk().Identity(which); }

}  // namespace

std::string Platform::GetChannel() { return Sdk().ChannelName(); }
void Platform::OpenPrivacyPolicy() { Sdk().OpenPrivacyPolicy(); }
void Platform::OpenUserAgreementByWeb() { Sdk().OpenUserAgreement(); }
void Platform::OpenURL(std::string_view url) { Sdk().OpenUrl(url); }
std::string Platform::GetPackageName() { return Id(eng::ChannelIdentityValue::PackageName); }
// Asks for the same value as GetProjectId below, so a change to one belongs in the other.
std::string Platform::GetPrjid() { return Id(eng::ChannelIdentityValue::ProjectId); }
std::string Platform::GetProjectId() { return Id(eng::ChannelIdentityValue::ProjectId); }
std::string Platform::GetImei() { return Id(eng::ChannelIdentityValue::Imei); }
std::string Platform::GetAppId() { return Id(eng::ChannelIdentityValue::AppId); }
std::string Platform::GetAppName() { return Id(eng::ChannelIdentityValue::AppName); }
std::string Platform::GetAppkey() { return Id(eng::ChannelIdentityValue::AppKey); }
std::string Platform::GetLsn() { return Id(eng::ChannelIdentityValue::Lsn); }

void Platform::ShockPhone() {
    // The test is itself the vibration attempt; the haptics play only after it has returned false.
    if (!Sdk().Vibrate()) eng::Haptics::Medium();
}

// Has no haptics fallback, unlike ShockPhone.
void Platform::ShockPhoneTime(int64_t milliseconds) { Sdk().Vibrate(milliseconds); }
void Platform::ShowToast(std::string_view message) { Sdk().ShowToast(message); }
void Platform::ApplicationExit() { Sdk().ExitApplication(); }

bool Platform::IsSupportExit() { return Sdk().IsExitDialogSupported(); }
void Platform::OpenExitGame() { Sdk().OpenExitDialog(); }
void Platform::OpenMoreGame() { Sdk().OpenMoreGames(); }

#pragma once
// The static bridge from the game to the channel SDK's core, tool and pay
// services: each call forwards to the SDK of the current world and returns
// its answer. Without a world or an SDK the answers are empty, false or
// nothing happens.
#include <cstdint>
#include <string>
#include <string_view>

class Platform {
public:
    Platform() = delete;

    // ---- core -------------------------------------------------------------------
    static std::string GetChannel();  // the channel name, compared exactly
    static void OpenPrivacyPolicy();
    static void OpenUserAgreementByWeb();
    static void OpenURL(std::string_view url);
    static std::string GetPackageName();
    static std::string GetPrjid();  // the project id
    static std::string GetProjectId();
    static std::string GetImei();
    static std::string GetAppId();
    static std::string GetAppName();
    static std::string GetAppkey();
    static std::string GetLsn();

    // ---- tool -------------------------------------------------------------------
    // The SDK's default vibration; when the SDK cannot vibrate, the engine's
    // haptics play a medium impact instead.
    static void ShockPhone();
    static void ShockPhoneTime(int64_t milliseconds);
    static void ShowToast(std::string_view message);
    static void ApplicationExit();

    // ---- pay ---------------------------------------------------------------------
    static bool IsSupportExit();
    static void OpenExitGame();
    static void OpenMoreGame();
};

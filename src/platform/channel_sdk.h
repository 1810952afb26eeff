#pragma once
// The distribution channel's SDK: its ads (by position name), its core
// services (channel name, network state, switches, server configuration,
// dialogs, identity), its pay services (exit dialog, more games), its tools
// (vibration, toasts, exit) and its event reporting.
//
// Game code reaches the world's SDK through ChannelSdk::Get(). The built-in
// simulated implementation (SimChannelSdk, installed by InstallSdks) is set
// up from the "channel" section of the --sdk-config file.
//
// Every answer arrives on a later frame than the call that asked for it,
// never inside the call. Each callback is bound to an owner object and is
// dropped when the owner is gone by the time the answer comes; an owner of
// null means "no owner": the callback always runs.
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_log.h"
#include "platform/handle.h"
#include "platform/sdk_config.h"
#include "platform/world.h"

namespace eng {

// A native ad's place on screen, in pixels: x from the left edge, y down
// from the top edge. A window size of 0 means the whole screen.
struct NativeAdRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float windowWidth = 0;
    float windowHeight = 0;
};

enum class ChannelIdentityValue { PackageName, ProjectId, Imei, AppId, AppName, AppKey, Lsn };

using ChannelAttrs = EventAttrs;

class ChannelSdk : public Service {
public:
    using AdCallback = std::function<void(AdResult)>;

    // The current world's SDK. Without a world or an installed SDK, a
    // stand-in that is offline, has no ads and answers nothing.
    static ChannelSdk& Get();
    // Makes `sdk` (a service of `world`) the one Get() finds there.
    static void Bind(World& world, ChannelSdk* sdk);

    // ---- ads ---------------------------------------------------------------
    // Opens the ad of a position: a full-screen video or plaque, or a banner.
    // `onResult` (may be empty) hears how it ended: NotReady when nothing is
    // loaded for the position, Failed when it could not be shown, Success
    // when it was shown to the end. A full-screen ad pauses the game while
    // it is up.
    virtual void OpenAd(std::string_view position, const Object* owner, AdCallback onResult) = 0;
    // Closes an open banner, native ad or full-screen ad of the position.
    virtual void CloseAd(std::string_view position) = 0;
    virtual bool IsAdReady(std::string_view position) const = 0;
    // The channel's rule for which levels a position may open at.
    virtual bool MayOpenAtLevel(std::string_view position, int level) const = 0;
    // Opens a native ad in a rectangle; with `whenReady`, one that is not
    // ready yet opens as soon as it is (until closed). Closed with CloseAd.
    virtual void OpenNativeAd(std::string_view position, const NativeAdRect& rect, bool whenReady) = 0;

    // ---- core ------------------------------------------------------------------
    virtual std::string ChannelName() const = 0;
    virtual bool IsHaveNet() const = 0;
    // A custom switch of the channel's back end, answered later with its
    // text; empty when the switch is not set or there is no network.
    virtual void GetCustomSwitch(std::string_view key, const Object* owner,
                                 std::function<void(const std::string&)> onValue) = 0;
    // Server configuration: the callback (one at a time; a new one replaces
    // it) hears whether the configuration arrived after InitGameConfig;
    // after that GetConfigValue reads its values ("" while none arrived or
    // for an absent key).
    virtual void SetGameConfigCallback(const Object* owner, std::function<void(bool arrived)> fn) = 0;
    virtual void InitGameConfig() = 0;
    virtual std::string GetConfigValue(std::string_view key) const = 0;
    virtual void ShowDebugDialog() = 0;
    virtual void OpenPrivacyPolicy() = 0;
    virtual void OpenUserAgreement() = 0;
    virtual void OpenUrl(std::string_view url) = 0;
    virtual std::string Identity(ChannelIdentityValue which) const = 0;

    // ---- pay ---------------------------------------------------------------------
    virtual bool IsExitDialogSupported() const = 0;
    virtual void OpenExitDialog() = 0;
    virtual bool IsMoreGamesSupported() const = 0;
    virtual void OpenMoreGames() = 0;

    // ---- tool ----------------------------------------------------------------------
    // The device's default pattern, or a buzz of that length. False when
    // the SDK could not vibrate the device (callers may fall back to the
    // engine's haptics).
    virtual bool Vibrate() = 0;
    virtual bool Vibrate(int64_t milliseconds) = 0;
    virtual void ShowToast(std::string_view text) = 0;
    virtual void ExitApplication() = 0;

    // ---- event reporting ---------------------------------------------------------------
    virtual void ReportEvent(std::string_view id) = 0;
    virtual void ReportEventWithLabel(std::string_view id, std::string_view label) = 0;
    virtual void ReportEventWithAttrs(std::string_view id, const ChannelAttrs& attrs) = 0;
};

// The built-in simulation.
//
// - Network: on or off, or coming up a number of seconds (real time) after
//   the SDK was installed. Without network no ad is ready, switches answer
//   "" and the server configuration does not arrive.
// - Ads: a position is ready while online unless the configuration says
//   otherwise. Opening a position that is not ready, or whose configured
//   result is NotReady or Failed, answers that on the next frame without
//   showing anything. A banner shows from the next frame and answers
//   Success. A full-screen ad that comes to Success queues; at the next
//   frame's start it comes up and pauses the game (PauseReason::FullScreenAd),
//   stays up for `adFrames` frames and at least `adSeconds` of real time,
//   then the game resumes and the callback hears Success. One is up at a
//   time. The SDK steps at the start of every frame, also while paused.
// - Switches and server values answer after their configured delays (real
//   time), "garbageAnswers" turning every answer into unreadable text.
// - Dialogs, pages, toasts and vibrations are recorded for tests and the
//   desktop overlay; with `vibrateFails` every vibration fails (and is not
//   recorded). A confirmed exit dialog and ExitApplication ask the
//   world to quit.
// - Every event report goes to the event log (sink "channel") and every ad
//   request with its position and result (sink "ad": "open_ad",
//   "close_ad", "open_native").
class SimChannelSdk final : public ChannelSdk {
public:
    SimChannelSdk(World& world, ChannelSdkConfig config, EventLog* log);

    void OpenAd(std::string_view position, const Object* owner, AdCallback onResult) override;
    void CloseAd(std::string_view position) override;
    bool IsAdReady(std::string_view position) const override;
    bool MayOpenAtLevel(std::string_view position, int level) const override;
    void OpenNativeAd(std::string_view position, const NativeAdRect& rect, bool whenReady) override;

    std::string ChannelName() const override { return config_.name; }
    bool IsHaveNet() const override;
    void GetCustomSwitch(std::string_view key, const Object* owner,
                         std::function<void(const std::string&)> onValue) override;
    void SetGameConfigCallback(const Object* owner, std::function<void(bool arrived)> fn) override;
    void InitGameConfig() override;
    std::string GetConfigValue(std::string_view key) const override;
    void ShowDebugDialog() override { Page("debug_dialog"); }
    void OpenPrivacyPolicy() override { Page("privacy_policy"); }
    void OpenUserAgreement() override { Page("user_agreement"); }
    void OpenUrl(std::string_view url) override { Page("url:" + std::string(url)); }
    std::string Identity(ChannelIdentityValue which) const override;

    bool IsExitDialogSupported() const override { return config_.exitDialog; }
    void OpenExitDialog() override;
    bool IsMoreGamesSupported() const override { return config_.moreGames; }
    void OpenMoreGames() override { Page("more_games"); }

    bool Vibrate() override { return Vibrate(0); }
    bool Vibrate(int64_t milliseconds) override;
    void ShowToast(std::string_view text) override;
    void ExitApplication() override { world_.RequestQuit(); }

    void ReportEvent(std::string_view id) override;
    void ReportEventWithLabel(std::string_view id, std::string_view label) override;
    void ReportEventWithAttrs(std::string_view id, const ChannelAttrs& attrs) override;

    void OnInput() override;

    // ---- state, for tests, the developer console and the desktop overlay ----
    // The settings in force; changes apply from the next call or frame
    // (`networkUpAfter` still counts from the install).
    ChannelSdkConfig& config() { return config_; }

    // The full-screen ad on screen, if any.
    struct ShowingAd {
        std::string position;
        AdResult result = AdResult::Success;
        int framesUp = 0;       // frames it has been up
        int framesTotal = 1;    // frames it stays up
        double shownAt = 0;     // real time it came up
        double secondsTotal = 0;
    };
    const ShowingAd* showingAd() const { return showing_ ? &showingAd_ : nullptr; }
    // Seconds until it may close (0 once only frames are left to count).
    double showingSecondsLeft() const;
    // Ends the ad on screen at the next frame's start with its result (the
    // overlay's close button).
    void CloseShowingAd() { closeRequested_ = showing_; }
    size_t queuedAds() const { return fullScreenQueue_.size(); }

    struct NativeAd {
        std::string position;
        NativeAdRect rect;
        bool shown = false;  // false: waiting until the position is ready
        uint64_t openedFrame = 0;
    };
    const std::vector<NativeAd>& nativeAds() const { return natives_; }
    const std::set<std::string, std::less<>>& banners() const { return banners_; }

    // Newest last; each list keeps the latest 256.
    const std::vector<std::string>& pagesOpened() const { return pages_; }
    const std::vector<int64_t>& vibrations() const { return vibrations_; }  // 0: default pattern
    struct Toast {
        std::string text;
        double shownAt = 0;  // real time
    };
    const std::vector<Toast>& toasts() const { return toasts_; }
    bool gameConfigArrived() const { return configArrived_; }

private:
    struct Answer {
        RefBase owner;
        bool hasOwner = false;
        uint64_t madeFrame = 0;
        double dueAt = 0;  // real time
        std::function<void()> fn;
        bool done = false;
    };
    struct FullScreenRequest {
        std::string position;
        RefBase owner;
        bool hasOwner = false;
        AdCallback onResult;
        uint64_t madeFrame = 0;
    };
    double Now() const { return world_.time().realtimeSinceStartup; }
    uint64_t Frame() const { return world_.time().frameCount; }
    // Queues `fn` for the first frame after this one at which `delay`
    // seconds of real time have passed.
    void Schedule(const Object* owner, double delay, std::function<void()> fn);
    AdResult ResultFor(std::string_view position) const;
    std::string Garbled() const;
    void Page(std::string page);
    void LogAd(std::string_view name, std::string_view position, std::string_view result);
    void StepFullScreen();
    void StepAnswers();
    void StepNatives();

    World& world_;
    ChannelSdkConfig config_;
    EventLog* log_;
    double startedAt_;

    std::vector<Answer> answers_;
    std::deque<FullScreenRequest> fullScreenQueue_;
    bool showing_ = false;
    bool closeRequested_ = false;
    ShowingAd showingAd_;
    FullScreenRequest showingRequest_;
    std::vector<NativeAd> natives_;
    std::set<std::string, std::less<>> banners_;

    RefBase configOwner_;
    bool configHasOwner_ = false;
    std::function<void(bool)> configCallback_;
    bool configArrived_ = false;

    std::vector<std::string> pages_;
    std::vector<int64_t> vibrations_;
    std::vector<Toast> toasts_;
};

}  // namespace eng

#pragma once
// The publisher's mediation SDK: remote configuration, analytics events,
// and its own interstitial, rewarded-video and banner path.
//
// Game code reaches the world's SDK through MediationSdk::Get(). The built-in
// simulated implementation (SimMediationSdk, installed by InstallSdks) takes
// everything from the "mediation" section of the --sdk-config file and
// writes every analytics, design and level event to the event log (sink
// "analytics") and every ad call to it (sink "ad").
//
// Answers and events never arrive inside the call that caused them: they
// are delivered in the deferred phase of a later frame (so not while the
// game is paused), and a handler whose owner object is gone by then is
// dropped. An owner of null means "no owner": the handler always runs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/sdk_config.h"
#include "platform/world.h"

namespace eng {

class EventLog;

using SubscriptionId = uint64_t;

// One sequence for every event, so that an id names one handler anywhere.
inline SubscriptionId NextSubscriptionId() {
    static SubscriptionId next = 0;
    return ++next;
}

// The handlers of one SDK event, each bound to its owner.
template <class... Args>
class SdkEvent {
public:
    SubscriptionId Subscribe(const Object* owner, std::function<void(Args...)> fn) {
        SubscriptionId id = NextSubscriptionId();
        handlers_.push_back({id, RefBase(owner), owner != nullptr, std::move(fn)});
        return id;
    }
    void Unsubscribe(SubscriptionId id) {
        std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
    }
    void UnsubscribeAll(const Object* owner) {
        RefBase o(owner);
        std::erase_if(handlers_, [&](const Handler& h) { return h.hasOwner && h.owner == o; });
    }
    // Runs every handler whose owner is alive, in subscription order. A
    // handler added while this runs waits for the next emit; one removed
    // while this runs is not called.
    void Emit(const Args&... args) {
        std::erase_if(handlers_, [](const Handler& h) { return h.hasOwner && !h.owner.GetObject(); });
        std::vector<SubscriptionId> ids;
        ids.reserve(handlers_.size());
        for (const auto& h : handlers_) ids.push_back(h.id);
        for (SubscriptionId id : ids) {
            std::function<void(Args...)> fn;
            for (const auto& h : handlers_)
                if (h.id == id && (!h.hasOwner || h.owner.GetObject())) fn = h.fn;
            if (fn) fn(args...);
        }
    }
    // Handlers whose owner is still alive.
    size_t size() const {
        size_t n = 0;
        for (const auto& h : handlers_) n += !h.hasOwner || h.owner.GetObject();
        return n;
    }

private:
    struct Handler {
        SubscriptionId id;
        RefBase owner;
        bool hasOwner;
        std::function<void(Args...)> fn;
    };
    std::vector<Handler> handlers_;
};

// What a paid-out rewarded video hands over.
struct MediationReward {
    std::string placement;
    std::string type = "reward";
    int amount = 1;
};

enum class BannerPosition { Bottom, Top };

class MediationSdk : public Service {
public:
    // The current world's SDK. Without a world or an installed SDK, a
    // stand-in: its remote configuration is never initialised (every read
    // gives the default), it reports nothing and shows nothing.
    static MediationSdk& Get();
    // Makes `sdk` (a service of `world`) the one Get() finds there.
    static void Bind(World& world, MediationSdk* sdk);

    // ---- remote configuration ------------------------------------------
    // Set once the remote values have arrived. Until then every read gives
    // the caller's default; afterwards the value held for the key, or the
    // default when none is held or it does not read as the asked type.
    virtual bool RemoteConfigInitialised() const = 0;
    virtual int GetRemoteInt(std::string_view key, int defaultValue) const = 0;
    virtual float GetRemoteFloat(std::string_view key, float defaultValue) const = 0;
    virtual bool GetRemoteBool(std::string_view key, bool defaultValue) const = 0;
    virtual std::string GetRemoteString(std::string_view key, std::string_view defaultValue) const = 0;

    // ---- analytics ---------------------------------------------------------
    void DesignEvent(std::string_view name) { TrackDesignEvent(name, std::nullopt); }
    void DesignEvent(std::string_view name, float value) { TrackDesignEvent(name, value); }
    virtual void GameplayStarted() = 0;
    virtual void LevelStarted(std::string_view levelId) = 0;
    // The id may be empty (the game's own call passes none).
    virtual void LevelCompleted(std::string_view levelId) = 0;
    virtual void MainMenuLoaded() = 0;
    virtual void SuggestedRewardedAd(std::string_view placement) = 0;

    // ---- ads -----------------------------------------------------------------
    virtual void LoadBanner(BannerPosition position) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial(std::string_view placement) = 0;
    virtual void ShowRewardedVideo(std::string_view placement) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;

    // ---- privacy ---------------------------------------------------------------
    virtual bool IsGdprRegion() const = 0;
    virtual void OpenPrivacySettings() = 0;

    // ---- events ------------------------------------------------------------------
    SdkEvent<> onRemoteConfigInitialised;          // once, when the values arrive
    SdkEvent<std::string> onBannerLoaded;          // the banner's ad unit
    SdkEvent<std::string> onInterstitialShown;     // the placement
    SdkEvent<> onInterstitialClosed;
    SdkEvent<MediationReward> onRewardedVideoPaid;

    // Removes every handler of `owner` from every event.
    void UnsubscribeAll(const Object* owner);
    void Unsubscribe(SubscriptionId id);

protected:
    virtual void TrackDesignEvent(std::string_view name, std::optional<float> value) = 0;
};

// The built-in simulation.
//
// - Remote configuration: with "initialised" set, the values of "remote"
//   arrive `initDelayFrames` frames after the SDK was installed (at least
//   one), in that frame's deferred phase: the flag is set, then the
//   initialised event fires. Handlers subscribed after that do not hear it;
//   they read the flag. Without "initialised" nothing ever arrives.
// - Ads: a banner load answers "loaded" on the next frame; a rewarded video
//   that comes to success pays out on the next frame. An interstitial, when
//   ready, is "shown" on the next frame and covers the game as on a phone:
//   the world pauses (PauseReason::MediationAd) while it is up, for
//   `interstitialFrames` frames and at least `interstitialSeconds` of real
//   time (or until CloseInterstitial); then, at the start of a frame, the
//   game resumes and "closed" fires. One is up at a time; a request made
//   while one is up waits for it.
class SimMediationSdk final : public MediationSdk {
public:
    SimMediationSdk(World& world, MediationSdkConfig config, EventLog* log);

    bool RemoteConfigInitialised() const override { return initialised_; }
    int GetRemoteInt(std::string_view key, int defaultValue) const override;
    float GetRemoteFloat(std::string_view key, float defaultValue) const override;
    bool GetRemoteBool(std::string_view key, bool defaultValue) const override;
    std::string GetRemoteString(std::string_view key, std::string_view defaultValue) const override;

    void GameplayStarted() override;
    void LevelStarted(std::string_view levelId) override;
    void LevelCompleted(std::string_view levelId) override;
    void MainMenuLoaded() override;
    void SuggestedRewardedAd(std::string_view placement) override;

    void LoadBanner(BannerPosition position) override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial(std::string_view placement) override;
    void ShowRewardedVideo(std::string_view placement) override;
    bool IsRewardedVideoAvailable() const override;

    bool IsGdprRegion() const override { return config_.gdprRegion; }
    void OpenPrivacySettings() override { ++privacySettingsOpened_; }

    // Steps the interstitial on screen; runs while the game is paused.
    void OnInput() override;
    // The player closes the interstitial on screen (at the next frame's start).
    void CloseInterstitial() { closeRequested_ = !interstitialShowing_.empty(); }
    // Real seconds until the interstitial on screen may close by itself.
    double interstitialSecondsLeft() const;

    // ---- state, for tests, the developer console and the desktop overlay ----
    // The settings in force; changes apply from the next call. Remote values
    // changed here are read at once once the configuration is initialised.
    MediationSdkConfig& config() { return config_; }
    bool bannerLoaded() const { return bannerLoaded_; }
    bool bannerVisible() const { return bannerVisible_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    // The placement of the interstitial on screen, empty while none is.
    const std::string& interstitialShowing() const { return interstitialShowing_; }
    int interstitialsShown() const { return interstitialsShown_; }
    int privacySettingsOpened() const { return privacySettingsOpened_; }

protected:
    void TrackDesignEvent(std::string_view name, std::optional<float> value) override;

private:
    // Runs `fn` in the deferred phase of the frame `frames` frames after
    // this one (at least the next).
    void Later(int frames, std::function<void()> fn);
    void LaterUntil(uint64_t dueFrame, std::function<void()> fn);
    const RemoteValue* Held(std::string_view key) const;
    void PresentInterstitial(const std::string& placement);

    World& world_;
    MediationSdkConfig config_;
    EventLog* log_;
    bool initialised_ = false;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    std::string interstitialShowing_;
    std::vector<std::string> interstitialQueue_;
    int interstitialFramesUp_ = 0;
    double interstitialShownAt_ = 0;
    bool closeRequested_ = false;
    int interstitialsShown_ = 0;
    int privacySettingsOpened_ = 0;
};

}  // namespace eng

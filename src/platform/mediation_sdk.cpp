/*
 * Finds the SDK of the current world and simulates one from configured values. Calls are written
 * to the event log at once, while their answers are lambdas handed to the world's scheduler and
 * emitted as events in a later frame. Interstitials also run through a small state machine: a
 * deferred step puts one on screen and pauses the world, and OnInput counts its frames, closes it,
 * resumes the world and schedules the next in the queue. Ad outcomes are read from the config when
 * the ad is requested, so a later config change does not alter an answer already on its way.
 */
#include "platform/mediation_sdk.h"

#include <algorithm>

#include "platform/event_log.h"
#include "platform/log.h"

namespace eng {

namespace {

// Where Get() finds a world's SDK: the implementation is a service of its
// own type, so the facade looks it up through this one.
struct MediationSlot final : Service {
    MediationSdk* sdk = nullptr;
};

// Never initialised, reports nothing, shows nothing.
class AbsentMediationSdk final : public MediationSdk {
public:
    bool RemoteConfigInitialised() const override { return false; }
    int GetRemoteInt(std::string_view, int d) const override { return d; }
    float GetRemoteFloat(std::string_view, float d) const override { return d; }
    bool GetRemoteBool(std::string_view, bool d) const override { return d; }
    std::string GetRemoteString(std::string_view, std::string_view d) const override { return std::string(d); }
    void GameplayStarted() override {}
    void LevelStarted(std::string_view) override {}
    void LevelCompleted(std::string_view) override {}
    void MainMenuLoaded() override {}
    void SuggestedRewardedAd(std::string_view) override {}
    void LoadBanner(BannerPosition) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial(std::string_view) override {}
    void ShowRewardedVideo(std::string_view) override {}
    bool IsRewardedVideoAvailable() const override { return false; }
    bool IsGdprRegion() const override { return false; }
    void OpenPrivacySettings() override {}

protected:
    void TrackDesignEvent(std::string_view, std::optional<float>) override {}
};

}  // namespace

MediationSdk& MediationSdk::Get() {
    if (World* w = World::current())
        if (auto* slot = w->GetService<MediationSlot>(); slot && slot->sdk) return *slot->sdk;
    // Handlers subscribed on the stand-in never fire; keep it from
    // collecting them across tests and worlds.
    static AbsentMediationSdk absent;
    absent.onRemoteConfigInitialised = {};
    absent.onBannerLoaded = {};
    absent.onInterstitialShown = {};
    absent.onInterstitialClosed = {};
    absent.onRewardedVideoPaid = {};
    return absent;
}

void MediationSdk::Bind(World& world, MediationSdk* sdk) {
    auto* slot = world.GetService<MediationSlot>();
    if (!slot) slot = &world.AddService<MediationSlot>();
    slot->sdk = sdk;
}

// A null owner removes nothing, since handlers subscribed without an owner are skipped by the
// match; those go by id.
void MediationSdk::UnsubscribeAll(const Object* owner) {
    onRemoteConfigInitialised.UnsubscribeAll(owner);
    onBannerLoaded.UnsubscribeAll(owner);
    onInterstitialShown.UnsubscribeAll(owner);
    onInterstitialClosed.UnsubscribeAll(owner);
    onRewardedVideoPaid.UnsubscribeAll(owner);
}

// Ids come from one sequence shared by the events, so at most one of these calls finds a handler.
void MediationSdk::Unsubscribe(SubscriptionId id) {
    onRemoteConfigInitialised.Unsubscribe(id);
    onBannerLoaded.Unsubscribe(id);
    onInterstitialShown.Unsubscribe(id);
    onInterstitialClosed.Unsubscribe(id);
    onRewardedVideoPaid.Unsubscribe(id);
}

// ---- simulation ------------------------------------------------------------------

SimMediationSdk::SimMediationSdk(World& world, MediationSdkConfig config, EventLog* log)
    : world_(world), config_(std::move(config)), log_(log) {
    if (config_.initialised) {
        Later(config_.initDelayFrames, [this] {
            // The flag goes up before the event so that handlers can already read remote values.
            initialised_ = true;
            onRemoteConfigInitialised.Emit();
        });
    }
}

// Zero or negative counts become 1, which keeps an answer out of the frame that asked for it.
// Asked in frame 10 with 3, the function is due in frame 13; with 0, in frame 11.
void SimMediationSdk::Later(int frames, std::function<void()> fn) {
    LaterUntil(world_.time().frameCount + static_cast<uint64_t>(std::max(1, frames)), std::move(fn));
}

void SimMediationSdk::LaterUntil(uint64_t dueFrame, std::function<void()> fn) {
    // The scheduler runs it in a deferred phase; until the due frame it
    // hands itself on, which from inside that phase always means the next
    // frame.
    world_.scheduler().Defer(nullptr, 0, [this, dueFrame, fn = std::move(fn)]() mutable {
        // Tests for "at least" rather than "equal", so a check that comes after the due frame
        // still runs the function.
        if (world_.time().frameCount >= dueFrame) fn();
        else LaterUntil(dueFrame, std::move(fn));
    });
}

// Null stands both for "not initialised yet" and "no such key", so the getters have one fallback
// path. The pointer leads into config_.remote and must not be kept across changes to it.
const RemoteValue* SimMediationSdk::Held(std::string_view key) const {
    if (!initialised_) return nullptr;
    auto it = config_.remote.find(key);
    return it == config_.remote.end() ? nullptr : &it->second;
}

int SimMediationSdk::GetRemoteInt(std::string_view key, int defaultValue) const {
    const RemoteValue* v = Held(key);
    return v ? RemoteAsInt(*v).value_or(defaultValue) : defaultValue;
}

float SimMediationSdk::GetRemoteFloat(std::string_view key, float defaultValue) const {
    const RemoteValue* v = Held(key);
    return v ? RemoteAsFloat(*v).value_or(defaultValue) : defaultValue;
}

bool SimMediationSdk::GetRemoteBool(std::string_view key, bool defaultValue) const {
    const RemoteValue* v = Held(key);
    return v ? RemoteAsBool(*v).value_or(defaultValue) : defaultValue;
}

std::string SimMediationSdk::GetRemoteString(std::string_view key, std::string_view defaultValue) const {
    const RemoteValue* v = Held(key);
    // Unlike the other getters, a held value is used without a second fallback to the default.
    return v ? RemoteAsString(*v) : std::string(defaultValue);
}

// ---- analytics --------------------------------------------------------------------

void SimMediationSdk::TrackDesignEvent(std::string_view name, std::optional<float> value) {
    // An absent value stays absent instead of turning into 0, which is a legitimate value.
    if (log_) log_->Analytics(name, value ? std::optional<double>(*value) : std::nullopt);
}

void SimMediationSdk::GameplayStarted() {
    if (log_) log_->Analytics("gameplay_started");
}

void SimMediationSdk::LevelStarted(std::string_view levelId) {
    if (log_) log_->Analytics("level_started", std::nullopt, levelId);
}

void SimMediationSdk::LevelCompleted(std::string_view levelId) {
    if (log_) log_->Analytics("level_completed", std::nullopt, levelId);
}

void SimMediationSdk::MainMenuLoaded() {
    if (log_) log_->Analytics("main_menu_loaded");
}

void SimMediationSdk::SuggestedRewardedAd(std::string_view placement) {
    if (!log_) return;
    LoggedEvent e;
    e.sink = EventSink::Analytics;
    e.name = "suggested_rewarded_ad";
    e.position = std::string(placement);
    log_->Record(std::move(e));
}

// ---- ads ------------------------------------------------------------------------------

void SimMediationSdk::LoadBanner(BannerPosition position) {
    const bool loads = config_.bannerLoads;
    if (log_) log_->Ad("load_banner", position == BannerPosition::Top ? "top" : "bottom",
                       loads ? "success" : "not_ready");
    // Stored even when the load fails, so bannerPosition() gives the last position requested.
    bannerPosition_ = position;
    if (!loads) return;
    Later(1, [this] {
        bannerLoaded_ = true;
        onBannerLoaded.Emit(std::string("sim_banner"));
    });
}

void SimMediationSdk::ShowBanner() {
    if (log_) log_->Ad("show_banner", "", bannerLoaded_ ? "success" : "not_ready");
    // A show before the load has been answered is not remembered; the caller has to show again
    // after onBannerLoaded.
    if (bannerLoaded_) bannerVisible_ = true;
}

void SimMediationSdk::HideBanner() {
    if (log_) log_->Ad("hide_banner", "", "success");
    bannerVisible_ = false;
}

void SimMediationSdk::ShowInterstitial(std::string_view placement) {
    const bool ready = config_.interstitialReady;
    if (log_) log_->Ad("interstitial", placement, ready ? "success" : "not_ready");
    if (!ready) return;
    // The view may point at text that is gone by the next frame, so the lambda carries its own
    // copy.
    std::string p(placement);
    Later(1, [this, p] {
        // Tested on delivery, not in the request: two requests in one frame would both find the
        // screen free then. Here the first is presented and the second queues.
        if (interstitialShowing_.empty()) PresentInterstitial(p);
        else interstitialQueue_.push_back(p);
    });
}

void SimMediationSdk::PresentInterstitial(const std::string& placement) {
    interstitialShowing_ = placement;
    interstitialFramesUp_ = 0;
    interstitialShownAt_ = world_.time().realtimeSinceStartup;
    ++interstitialsShown_;
    world_.SetPaused(PauseReason::MediationAd, true);
    // Emitted last, so handlers find the world paused and the placement set.
    onInterstitialShown.Emit(placement);
}

double SimMediationSdk::interstitialSecondsLeft() const {
    if (interstitialShowing_.empty()) return 0;
    // Shown at 100.0 with 5 seconds configured, this gives 2 at 103.0 and stays 0 from 105.0 on.
    return std::max(0.0, interstitialShownAt_ + config_.interstitialSeconds - world_.time().realtimeSinceStartup);
}

void SimMediationSdk::OnInput() {
    if (interstitialShowing_.empty()) return;
    ++interstitialFramesUp_;
    // Both minimums must be met; the small tolerance absorbs rounding in the clock. With 3 frames
    // and 0 seconds, the third call closes it.
    const bool over = interstitialFramesUp_ >= std::max(1, config_.interstitialFrames) &&
                      interstitialSecondsLeft() <= 1e-5;
    if (!over && !closeRequested_) return;
    // Cleared with the placement before the event, so one close request ends one interstitial and
    // handlers see a free screen.
    closeRequested_ = false;
    interstitialShowing_.clear();
    world_.SetPaused(PauseReason::MediationAd, false);
    onInterstitialClosed.Emit();
    if (!interstitialQueue_.empty()) {
        std::string next = interstitialQueue_.front();
        interstitialQueue_.erase(interstitialQueue_.begin());
        Later(1, [this, next] {
            // Another request may have taken the screen in the frame between; this one then
            // returns to the front and keeps its turn.
            if (interstitialShowing_.empty()) PresentInterstitial(next);
            else interstitialQueue_.insert(interstitialQueue_.begin(), next);
        });
    }
}

void SimMediationSdk::ShowRewardedVideo(std::string_view placement) {
    const AdResult result = config_.rewardedResult;
    if (log_) log_->Ad("rewarded_video", placement, AdResultName(result));
    // Any other result ends here with its log entry; no event tells the game.
    if (result != AdResult::Success) return;
    MediationReward reward;
    reward.placement = std::string(placement);
    Later(1, [this, reward] { onRewardedVideoPaid.Emit(reward); });
}

bool SimMediationSdk::IsRewardedVideoAvailable() const {
    return config_.rewardedResult != AdResult::NotReady;
}

}  // namespace eng

/*
 * Decides when interstitial, banner and rewarded ads are requested from the mediation SDK. Awake
 * subscribes to SDK events, takes remote timings if there are any, and picks the first countdown
 * from either the hours since the saved stamp or the level. Update runs that countdown until
 * showinter is set; an interstitial request then starts it again. A separate timer serves walking
 * in the showroom. A rewarded request keeps one pending callback, and its payment runs the
 * callback and restarts the main countdown.
 */
#include "ads_analytics/ad_manager.h"

#include <charconv>
#include <chrono>

#include "core/dvr.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "platform/wall_clock.h"
#include "platform/log.h"
#include "platform/mediation_sdk.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace {

constexpr const char* kStampKey = "DateTimeValue";
constexpr int64_t kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The low 62 bits carry the ticks and the top two the kind, so this mask strips any kind.
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr uint64_t kLocalKind = 0x8000'0000'0000'0000ull;

constexpr float kSecondDayHours = 24;
constexpr float kLaterDaysHours = 48;
constexpr int kLevelTen = 10;

}  // namespace

// ---- the pause stamp ------------------------------------------------------------------------

int64_t PauseStamp::Encode(double unixSeconds) {
    // For 0 the ticks are the epoch's 621355968000000000; setting the top bit makes the stored
    // number negative, -8602016068854775808, and Decode masks that bit off to get 0 back.
    const auto ticks = static_cast<int64_t>(unixSeconds * kTicksPerSecond) + kUnixEpochTicks;
    return static_cast<int64_t>((static_cast<uint64_t>(ticks) & kTicksMask) | kLocalKind);
}

std::optional<double> PauseStamp::Decode(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number that fits 64 bits: "12x", " 12", an empty string and a
    // number too long all give nothing.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    // Every kind keeps its ticks in the low bits; a local stamp's ticks are
    // already UTC, and the other kinds are taken as UTC too.
    const auto ticks = static_cast<int64_t>(static_cast<uint64_t>(value) & kTicksMask);
    // Masked ticks are never negative, so the subtraction cannot overflow. A stored 0 reads as
    // -62135596800, the start of year 1.
    return static_cast<double>(ticks - kUnixEpochTicks) / kTicksPerSecond;
}

// The engine's wall clock, so that a replayed run sees the dates its
// recording saw.
double PauseStamp::NowUnixSeconds() { return eng::WallClock::NowUnixSeconds(); }

// ---- the rewarded placements -------------------------------------------------------------------

const AdManager::RewardedPlacement AdManager::kRewarded[14] = {
    {"Unlock_Showroom_Special_Car", false, false},
    {"DragRace_Double_Reward", false, false},
    {"Showroom_Unlock_Slot_Reward", true, false},
    {"Showroom_Unlock_Cosmetics_Reward", true, false},
    {"Showroom_Unlock_Customization_Reward", true, false},
    {"More_Keys_Reward", false, false},
    {"Value_Upgrade_Reward", false, false},
    {"Resell_Upgrade_Reward", false, false},
    {"Glove_Unlock_Reward", false, false},
    {"Bonus_Level_Reward", false, false},
    {"Segway_Reward", true, true},
    {"LevelEndSell_Reward", false, false},
    {"KeepAnyway_Reward", false, false},
    {"SlotMachine_Reward", false, false},
};

// ---- creation ---------------------------------------------------------------------------------

void AdManager::Awake() {
    // While this is set, ShowInterAd and the two button interstitials return at once, a loaded
    // banner is not shown from the handler below, and ShowRewarded runs its action without a
    // video.
    instantReward = true;
    eng::MediationSdk& sdk = eng::MediationSdk::Get();
    eng::Ref<AdManager> self(this);
    sdk.onBannerLoaded.Subscribe(this, [self](const std::string&) {
        AdManager* ads = self.get();
        if (ads && !ads->instantReward) eng::MediationSdk::Get().ShowBanner();
    });
    // Asked for after the handler above is in place, so even a load that finishes at once is
    // heard.
    if (!bannerDisabled) sdk.LoadBanner(eng::BannerPosition::Bottom);
    showinter = false;
    timeLeft = interval;
    InitializeABValues();
    sdk.onInterstitialShown.Subscribe(this, [](const std::string&) {
        if (GameManager* hub = GameManager::instance.get()) hub->interIsInProgress = true;
    });
    sdk.onInterstitialClosed.Subscribe(this, [] {
        if (GameManager* hub = GameManager::instance.get()) hub->interIsInProgress = false;
    });
    // Without remote values the fields keep what they already hold, and the interval is chosen
    // from those.
    if (sdk.RemoteConfigInitialised()) {
        selectedTimeInterval = static_cast<float>(DVR::IS_TIMER());
        interFirstShowLevel = DVR::IS_LEVEL_START();
        interTimeIntervalFirstDay = static_cast<float>(DVR::IS_TIMER_DAY_ONE());
        interTimeIntervalSecondDay = static_cast<float>(DVR::IS_TIMER_DAY_TWO());
        interTimeIntervalAfterSecondDay = static_cast<float>(DVR::IS_TIMER_AFTER_DAY_TWO());
        interTimeIntervalBeforeLevel10 = static_cast<float>(DVR::IS_TIMER_BEFORE_LEVELTEN());
        interTimeIntervalAfterLevel10 = static_cast<float>(DVR::IS_TIMER_LEVELTEN());
        interDailyTimerEnabled = DVR::ENABLE_DAILY_TIMER();
    }
    // The order matters: ReadStamp subtracts from currentDateTime, and the daily choice needs the
    // hoursPassed it sets. All of it follows the remote block, whose intervals are chosen from
    // here.
    currentDateTime = PauseStamp::NowUnixSeconds();
    ReadStamp();
    selectedTimeInterval = interDailyTimerEnabled ? DailyInterval(hoursPassed) : GetLevelRealtedISTime();
    interval = selectedTimeInterval;
    timeLeft = selectedTimeInterval;
    showinter = false;
    // Levels are compared by index: a first level of 3 gives 2, so index 2 is the first to pass
    // this test in ShowInterAd.
    interShowLevelIndex = interFirstShowLevel - 1;
}

// A missing stamp is written here, but one that reads well is left alone. On a first run or an
// unreadable value hoursPassed stays 0, which DailyInterval takes as the first day.
void AdManager::ReadStamp() {
    hoursPassed = 0;
    if (!PrefStore::HasKey(kStampKey)) {
        WriteStamp();
        return;
    }
    const std::string text = PrefStore::GetString(kStampKey);
    std::optional<double> old = PauseStamp::Decode(text);
    if (!old) {
        // A value we cannot read counts as a first run; the next pause or
        // resume writes a good one over it.
        eng::log::Warning("saved \"DateTimeValue\" is not a date value (\"" + text +
                          "\"): the interstitial timer starts as on a first run");
        return;
    }
    oldDateTime = *old;
    // A stamp 90,000 seconds old gives 25 hours, so the second-day interval. A clock set back
    // gives a negative number, which counts as the first day.
    hoursPassed = static_cast<float>((currentDateTime - oldDateTime) / 3600.0);
}

// Reads the clock afresh, since currentDateTime still holds the moment of Awake.
void AdManager::WriteStamp() {
    PrefStore::SetString(kStampKey, std::to_string(PauseStamp::Encode(PauseStamp::NowUnixSeconds())));
}

void AdManager::InitializeABValues() {
    if (!eng::MediationSdk::Get().RemoteConfigInitialised()) return;
    // 0 turns the walking interstitial off and leaves its interval as it was; 45 turns it on with
    // 45 seconds between ads.
    const int seconds = DVR::IS_META_WALKING_INT();
    isShowroomWalkingInterstitialEnabled = seconds != 0;
    if (seconds != 0) showroomWalkInterShowInterval = static_cast<float>(seconds);
}

void AdManager::OnDestroy() {
    RemoveAllListeners();
    eng::MediationSdk::Get().UnsubscribeAll(this);
}

// The flag is ignored, so the stamp is renewed on pause and resume alike. The hours found in Awake
// therefore run from the last such event, not from the first launch.
void AdManager::OnApplicationPause(bool) { WriteStamp(); }

// ---- intervals -----------------------------------------------------------------------------------

int AdManager::LoopingLevel() const {
    // Gives 0 while the hub or its level manager is missing, which the callers treat as the
    // earliest level.
    GameManager* hub = GameManager::instance.get();
    LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
    return levels ? levels->loopingLevelIndex : 0;
}

// A boundary belongs to the later band: 23.9 hours is the first day, 24 the second, and 48 already
// the later days.
float AdManager::DailyInterval(float hours) const {
    if (hours < kSecondDayHours) return interTimeIntervalFirstDay;
    if (hours < kLaterDaysHours) return interTimeIntervalSecondDay;
    return interTimeIntervalAfterSecondDay;
}

// Index 10 still takes the earlier interval; 11 is the first to take the later one.
float AdManager::GetLevelRealtedISTime() const {
    return LoopingLevel() <= kLevelTen ? interTimeIntervalBeforeLevel10 : interTimeIntervalAfterLevel10;
}

float AdManager::GetISTime() const {
    return interDailyTimerEnabled ? DailyInterval(hoursPassed) : GetLevelRealtedISTime();
}

// Both values must change together, since Update counts only while showinter is false and timeLeft
// is above zero. With seconds at 0 or below, showinter stays false until another restart.
void AdManager::RestartCountdown(float seconds) {
    showinter = false;
    timeLeft = seconds;
}

// ---- every frame --------------------------------------------------------------------------------

void AdManager::Update() {
    const float dt = eng::time().deltaTime;
    // Fires once on crossing zero and then stays still until something sets the walking time
    // again.
    if (isInShowroom && walkingInterTimeLeft > 0) {
        walkingInterTimeLeft -= dt;
        if (walkingInterTimeLeft <= 0) ShowWalkingInter();
    }
    // Reaching zero shows nothing by itself: showinter stays set, and the next interstitial call
    // that passes its other tests uses it up.
    if (!showinter && timeLeft > 0) {
        timeLeft -= dt;
        if (timeLeft <= 0) showinter = true;
    }
}

// ---- interstitials -------------------------------------------------------------------------------

void AdManager::ShowInterAd(const std::string& placement) {
    if (instantReward || ratingPanelReady || noAdsActivated || interDisabled) return;
    // With interShowLevelIndex at 2, indexes 0 and 1 are refused here, and so are 4, 9, 14 and so
    // on.
    const int level = LoopingLevel();
    if (level < interShowLevelIndex) return;
    // The level that offers a bonus level keeps its own screen clear.
    if ((level + 1) % 5 == 0) return;
    if (!showinter) return;
    eng::MediationSdk::Get().ShowInterstitial(placement);
    // The daily interval was fixed in Awake, but the level one is looked up again, as the player
    // may have passed index 10 since.
    RestartCountdown(interDailyTimerEnabled ? selectedTimeInterval : GetLevelRealtedISTime());
}

// Shares the countdown with ShowInterAd but skips its level tests and ratingPanelReady.
void AdManager::ShowInterAdOnNoThanks() {
    if (instantReward || noAdsActivated || interDisabled || !showinter) return;
    eng::MediationSdk::Get().ShowInterstitial("NoThanks_Inter");
    RestartCountdown(interDailyTimerEnabled ? selectedTimeInterval : GetLevelRealtedISTime());
}

void AdManager::ShowInterAdOnCloseCustomizationButton() {
    if (instantReward || noAdsActivated || interDisabled || !showinter) return;
    eng::MediationSdk::Get().ShowInterstitial("CustomizationCloseButtonClicked");
    RestartCountdown(interDailyTimerEnabled ? selectedTimeInterval : GetLevelRealtedISTime());
}

void AdManager::StartWalkingInter() {
    isInShowroom = true;
    walkingInterTimeLeft = showroomWalkInterShowInterval;
}

// Works apart from showinter and the main countdown. Rearming comes last, so a refused call leaves
// the walking timer spent until StartWalkingInter or a reward that rearms it.
void AdManager::ShowWalkingInter() {
    if (noAdsActivated || interDisabled || !isInShowroom || !isShowroomWalkingInterstitialEnabled) return;
    eng::MediationSdk::Get().ShowInterstitial("ShowroomWalkInter");
    walkingInterTimeLeft = showroomWalkInterShowInterval;
}

// ---- banner ------------------------------------------------------------------------------------------

void AdManager::SetBannerDisabled(bool disabled) {
    bannerDisabled = disabled;
    if (disabled) eng::MediationSdk::Get().HideBanner();
    else eng::MediationSdk::Get().ShowBanner();
}

// ---- rewarded videos ---------------------------------------------------------------------------------

bool AdManager::RewardReady() const { return eng::MediationSdk::Get().IsRewardedVideoAvailable(); }

// Goes by id, not by owner: UnsubscribeAll would also end the banner and interstitial
// subscriptions made in Awake.
void AdManager::RemoveAllListeners() {
    eng::MediationSdk& sdk = eng::MediationSdk::Get();
    for (uint64_t id : rewardHandlers_) sdk.onRewardedVideoPaid.Unsubscribe(id);
    rewardHandlers_.clear();
}

void AdManager::ShowRewarded(Rewarded which, Action onSuccess) {
    // An earlier unpaid request loses its handler first, so one payment cannot run two handlers.
    RemoveAllListeners();
    rewardSuccessAction = std::move(onSuccess);
    // The action runs before this method returns, and no countdown is restarted here.
    if (instantReward) {
        if (rewardSuccessAction) rewardSuccessAction();
        return;
    }
    eng::MediationSdk& sdk = eng::MediationSdk::Get();
    eng::Ref<AdManager> self(this);
    // Subscribed before the video is requested, so a payment reported at once is not missed.
    rewardHandlers_.push_back(sdk.onRewardedVideoPaid.Subscribe(this, [self, which](const eng::MediationReward&) {
        if (AdManager* ads = self.get()) ads->OnRewardPaid(which);
    }));
    // The enum value is the index, so kRewarded must keep the order of Rewarded.
    const char* placement = kRewarded[static_cast<int>(which)].placement;
    sdk.ShowRewardedVideo(placement);
    sdk.SuggestedRewardedAd(placement);
}

void AdManager::OnRewardPaid(Rewarded which) {
    // Done before the action runs; afterwards it would drop the handler of a new request made by
    // the action.
    RemoveAllListeners();
    const RewardedPlacement& p = kRewarded[static_cast<int>(which)];
    if (p.rearmsWalking) walkingInterTimeLeft = showroomWalkInterShowInterval;
    // The action may start another request; it owns the callback from then on.
    Action action = rewardSuccessAction;
    if (action) action();
    // Comes after the action, so a level change made there counts in GetISTime.
    RestartCountdown(p.fixedCountdown ? kSegwayCountdown : GetISTime());
}

// ---- editor fields -------------------------------------------------------------------------------------

void AdManager::VisitFields(eng::FieldVisitor& v) {
    // The visitor gets each field under its string, so changing a string changes the name the
    // field is known by. Running state such as timeLeft, showinter and hoursPassed is left out.
    eng::Field(v, "interval", interval);
    eng::Field(v, "interDisabled", interDisabled);
    eng::Field(v, "bannerDisabled", bannerDisabled);
    eng::Field(v, "showroomWalkInterShowInterval", showroomWalkInterShowInterval);
    eng::Field(v, "ratingPanelReady", ratingPanelReady);
    eng::Field(v, "interTimeInterval", interTimeInterval);
    eng::Field(v, "interFirstShowLevel", interFirstShowLevel);
    eng::Field(v, "interTimeIntervalFirstDay", interTimeIntervalFirstDay);
    eng::Field(v, "interTimeIntervalSecondDay", interTimeIntervalSecondDay);
    eng::Field(v, "interTimeIntervalAfterSecondDay", interTimeIntervalAfterSecondDay);
    eng::Field(v, "interTimeIntervalBeforeLevel10", interTimeIntervalBeforeLevel10);
    eng::Field(v, "interTimeIntervalAfterLevel10", interTimeIntervalAfterLevel10);
    eng::Field(v, "interDailyTimerEnabled", interDailyTimerEnabled);
    eng::Field(v, "noAdsActivated", noAdsActivated);
}

void AdManager::Declare(eng::ComponentType<AdManager>& t) {
    t.Op("ShowInterAdOnNoThanks", &AdManager::ShowInterAdOnNoThanks)
        .Op("ShowInterAdOnCloseCustomizationButton", &AdManager::ShowInterAdOnCloseCustomizationButton)
        .Op("StartWalkingInter", &AdManager::StartWalkingInter)
        .Op("NotInShowroom", &AdManager::NotInShowroom);
}

#pragma once
// The mediation SDK's ad placements: the bottom banner, the interstitial
// countdown (its length from the remote intervals, the level reached and the
// hours since the app last went to or came back from the background), the
// interstitial placements, the showroom walking interstitial, and the
// rewarded placements with their success callbacks.
//
// The game starts in instant-reward mode: every interstitial but the walking
// one shows nothing, a loaded banner stays hidden and a rewarded request pays
// at once. The developer console can switch that mode off, which brings every
// rule below into force. The game's own videos and plaques go through the
// channel facade (AD); this class never calls it.
//
// Saved: "DateTimeValue", the time of the last pause or resume as the decimal
// text of a 64-bit date value (see PauseStamp).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
}

// The 64-bit date value "DateTimeValue" holds: UTC ticks of 100 ns since
// 0001-01-01 in the low 62 bits, and in the top bits the kind of the time it
// was taken from (local time sets the top bit, so the text is negative).
namespace PauseStamp {
// The stamp of a moment, taken as local time, in seconds since 1970 (UTC).
int64_t Encode(double unixSeconds);
// The moment a stamp names, in seconds since 1970 (UTC); nothing when the
// text is not a whole 64-bit number.
std::optional<double> Decode(const std::string& text);
// Now, in seconds since 1970.
double NowUnixSeconds();
}  // namespace PauseStamp

class AdManager : public eng::Component {
public:
    using Action = std::function<void()>;

    // The fourteen rewarded placements, in the order of kRewarded.
    enum class Rewarded {
        UnlockCarWithRV, DragRaceDoubleMoney, Showroom, Cosmetics, Customization, MoreChestKeys,
        ValueUpgrade, ResellUpgrade, Glove, BonusLevel, RideSegway, EndGameSpin, KeepAnyway, SlotMachine,
    };
    struct RewardedPlacement {
        const char* placement;
        bool rearmsWalking;  // a showroom reward: the walking countdown starts again
        bool fixedCountdown;  // the next interstitial waits kSegwayCountdown instead of the interval
    };
    static const RewardedPlacement kRewarded[14];
    static constexpr float kSegwayCountdown = 40;

    Action rewardSuccessAction;
    float interval = 45;
    float timeLeft = 0;
    bool showinter = false;  // an interstitial is due
    bool instantReward = false;
    bool interDisabled = false;
    bool bannerDisabled = false;
    bool isShowroomWalkingInterstitialEnabled = false;
    float showroomWalkInterShowInterval = 30;
    float walkingInterTimeLeft = 0;
    bool isInShowroom = false;  // the player walks the showroom
    bool ratingPanelReady = false;
    float interTimeInterval = 45;
    int interFirstShowLevel = 3;
    float interTimeIntervalFirstDay = 45;
    float interTimeIntervalSecondDay = 45;
    float interTimeIntervalAfterSecondDay = 45;
    float interTimeIntervalBeforeLevel10 = 45;
    float interTimeIntervalAfterLevel10 = 45;
    bool interDailyTimerEnabled = false;
    double oldDateTime = 0;      // seconds since 1970 of the stored stamp
    double currentDateTime = 0;  // seconds since 1970 at creation
    float hoursPassed = 0;
    float selectedTimeInterval = 45;
    int interShowLevelIndex = 2;
    bool noAdsActivated = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // An interstitial for the placement, when its rules allow one.
    void ShowInterAd(const std::string& placement);
    // The interstitial after the bonus offer was declined.
    void ShowInterAdOnNoThanks();
    // The interstitial after the close-up view of a showroom car was closed.
    void ShowInterAdOnCloseCustomizationButton();
    // The player starts walking the showroom: the walking countdown starts.
    void StartWalkingInter();
    void ShowWalkingInter();
    void NotInShowroom() { isInShowroom = false; }

    bool RewardReady() const;
    // The daily interval when daily timing is on, else the level interval.
    float GetISTime() const;
    // The interval by the level reached, evaluated at each use.
    float GetLevelRealtedISTime() const;
    void InitializeABValues();
    // The interval for the hours since the last pause.
    float DailyInterval(float hours) const;

    // A rewarded video for the placement; `onSuccess` runs when it pays out
    // (at once in instant-reward mode). Only the latest request's action runs.
    void ShowRewarded(Rewarded which, Action onSuccess);
    void ShowRewardedAdUnlockCarWithRV(Action a) { ShowRewarded(Rewarded::UnlockCarWithRV, std::move(a)); }
    void ShowRewardedAdDragRaceDoubleMoney(Action a) { ShowRewarded(Rewarded::DragRaceDoubleMoney, std::move(a)); }
    void ShowRewardedAdShowroom(Action a) { ShowRewarded(Rewarded::Showroom, std::move(a)); }
    void ShowRewardedAdCosmetics(Action a) { ShowRewarded(Rewarded::Cosmetics, std::move(a)); }
    void ShowRewardedAdCustomization(Action a) { ShowRewarded(Rewarded::Customization, std::move(a)); }
    void ShowRewardedAdMoreChestKeys(Action a) { ShowRewarded(Rewarded::MoreChestKeys, std::move(a)); }
    void ShowRewardedAdValueUpgrade(Action a) { ShowRewarded(Rewarded::ValueUpgrade, std::move(a)); }
    void ShowRewardedAdResellUpgrade(Action a) { ShowRewarded(Rewarded::ResellUpgrade, std::move(a)); }
    void ShowRewardedAdGlove(Action a) { ShowRewarded(Rewarded::Glove, std::move(a)); }
    void ShowRewardedAdBonusLevel(Action a) { ShowRewarded(Rewarded::BonusLevel, std::move(a)); }
    void ShowRewardedAdRideSegway(Action a) { ShowRewarded(Rewarded::RideSegway, std::move(a)); }
    void ShowRewardedEndGameSpin(Action a) { ShowRewarded(Rewarded::EndGameSpin, std::move(a)); }
    void ShowRewardedKeepAnywayReward(Action a) { ShowRewarded(Rewarded::KeepAnyway, std::move(a)); }
    void ShowRewardedSlotMachine(Action a) { ShowRewarded(Rewarded::SlotMachine, std::move(a)); }
    // Unsubscribes every reward handler of this object.
    void RemoveAllListeners();

    // The console's banner switch: hides or shows the banner at once.
    void SetBannerDisabled(bool disabled);

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<AdManager>& t);

private:
    void RestartCountdown(float seconds);
    void OnRewardPaid(Rewarded which);
    void WriteStamp();
    void ReadStamp();
    int LoopingLevel() const;

    std::vector<uint64_t> rewardHandlers_;
};

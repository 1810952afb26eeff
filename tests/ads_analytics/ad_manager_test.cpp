// The mediation placements in the whole game: the interstitial countdown by
// level and by day, the pause stamp, the interstitial gates, the walking
// interstitial, the banner and the rewarded callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_analytics/ad_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "platform/log.h"
#include "platform/mediation_sdk.h"
#include "support/game_fixture.h"

namespace {

using eng::EventSink;

// A key left out of the remote values leaves AdManager on its own fallback, so the tests that call
// Launch() without this helper cover the defaults.
eng::SdkConfig Remote(eng::RemoteValues remote) {
    eng::SdkConfig c;
    c.mediation.remote = std::move(remote);
    return c;
}

// Fixture for AdManager inside a launched game. The accessors go through hub() on each call, so
// they need a Launch() first and reach the current objects again after a Close() and relaunch.
class AdManagerTest : public test::GameTest {
protected:
    AdManager& ads() { return *hub().adManager; }
    LevelManager& levels() { return *hub().levelManager; }
    // Counts the shown interstitials of one placement by filtering the event log. Shows add up
    // over a test, so a check on a single call has to compare the counts before and after it.
    size_t Interstitials(std::string_view placement) const {
        size_t n = 0;
        for (const auto& e : events.events())
            n += e.sink == EventSink::Ad && e.name == "interstitial" && e.position == placement;
        return n;
    }
    // Seeds the stamp of a pause `hoursAgo` hours back.
    void StampHoursAgo(double hoursAgo) {
        // The stamp has to be in the store before Launch() reads it, so the store is opened here
        // by hand.
        OpenStore();
        PrefStore::SetString("DateTimeValue",
                             std::to_string(PauseStamp::Encode(PauseStamp::NowUnixSeconds() - hoursAgo * 3600)));
    }
};

TEST(PauseStampTest, EncodesUtcTicksWithTheLocalFlagAndReadsThemBack) {
    // 2024-01-01 00:00:00 UTC is 638396640000000000 ticks after 0001-01-01.
    const double newYear = 1704067200;
    // Traced through: 1704067200 s times 10,000,000 ticks per second is 17040672000000000, and
    // adding the 621355968000000000 ticks from year 1 to 1970 gives 638396640000000000.
    const int64_t stamp = PauseStamp::Encode(newYear);
    EXPECT_LT(stamp, 0) << "the local-time flag sits in the top bit";
    // The mask clears the two top bits, which hold the kind of time, and leaves the 62 bits of
    // ticks.
    EXPECT_EQ(static_cast<uint64_t>(stamp) & 0x3FFF'FFFF'FFFF'FFFFull, 638396640000000000ull);
    ASSERT_TRUE(PauseStamp::Decode(std::to_string(stamp)));
    EXPECT_DOUBLE_EQ(*PauseStamp::Decode(std::to_string(stamp)), newYear);
    // A stamp written without the flag (a UTC value) reads the same.
    EXPECT_DOUBLE_EQ(*PauseStamp::Decode("638396640000000000"), newYear);
    // Decode accepts a string only if all of it is one integer in range: a trailing letter, a
    // leading space and a fraction are refused, and twenty nines do not fit in 64 bits.
    for (const char* bad : {"", "abc", "12x", " 12", "99999999999999999999", "1.5"})
        EXPECT_FALSE(PauseStamp::Decode(bad)) << '"' << bad << '"';
}

TEST_F(AdManagerTest, IntervalFollowsTheLevelReachedAtEachUse) {
    Launch(Remote({{"I_IS_TIMER_BEFORE_LEVELTEN", 20LL}, {"I_IS_TIMER_LEVELTEN", 60LL}}));
    EXPECT_FLOAT_EQ(ads().interval, 20) << "a first run starts with the early interval";
    struct Case { int looping; float interval; };
    // The switch lies between 10 and 11: looping index 10 still gets the early 20 s, 11 is the
    // first to get 60 s.
    for (Case c : std::vector<Case>{{0, 20}, {10, 20}, {11, 60}, {40, 60}}) {
        levels().loopingLevelIndex = c.looping;
        EXPECT_FLOAT_EQ(ads().GetLevelRealtedISTime(), c.interval) << c.looping;
        EXPECT_FLOAT_EQ(ads().GetISTime(), c.interval) << "daily timing is off";
    }
    // The countdown restarted by a shown interstitial takes the interval in force.
    ads().instantReward = false;
    levels().loopingLevelIndex = 12;
    // The countdown was started at launch with 20 s, so 20.1 s make an interstitial due although
    // index 12 now calls for 60 s. The new interval shows up only in the restart checked below.
    StepSeconds(20.1f);
    ASSERT_TRUE(ads().showinter);
    ads().ShowInterAd("Next_Level_Inter");
    EXPECT_EQ(Interstitials("Next_Level_Inter"), 1u);
    EXPECT_FALSE(ads().showinter);
    EXPECT_FLOAT_EQ(ads().timeLeft, 60);
}

TEST_F(AdManagerTest, DailyIntervalByHoursSinceTheStoredPause) {
    const eng::RemoteValues remote{{"B_ENABLE_DAILY_TIMER", true},
                                   {"I_IS_TIMER_DAY_ONE", 11LL},
                                   {"I_IS_TIMER_DAY_TWO", 22LL},
                                   {"I_IS_TIMER_AFTER_DAY_TWO", 33LL}};
    struct Case { double hoursAgo; float interval; };  // hoursAgo < 0: nothing stored
    // The pairs sit 0.1 h either side of 24 h and 48 h. For example, 23.9 h still counts as day
    // one (11 s), while 24.1 h is day two (22 s).
    for (Case c : std::vector<Case>{{-1, 11}, {1, 11}, {23.9, 11}, {24.1, 22}, {47.9, 22}, {48.1, 33}, {200, 33}}) {
        SCOPED_TRACE(c.hoursAgo);
        // Each launch leaves a stamp behind, so every case closes the game and empties its folder
        // first. Otherwise the case with nothing stored, or any later one, could measure from an
        // earlier stamp.
        Close();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (c.hoursAgo >= 0) StampHoursAgo(c.hoursAgo);
        Launch(Remote(remote));
        // The tolerance of 0.01 h is 36 s, enough for the time that passes between seeding the
        // stamp and reading it at launch.
        EXPECT_NEAR(ads().hoursPassed, c.hoursAgo < 0 ? 0 : c.hoursAgo, 0.01);
        EXPECT_FLOAT_EQ(ads().selectedTimeInterval, c.interval);
        EXPECT_FLOAT_EQ(ads().interval, c.interval);
        EXPECT_TRUE(PauseStamp::Decode(PrefStore::GetString("DateTimeValue"))) << "a first run writes the stamp";
    }
    // The day boundaries themselves belong to the later day.
    EXPECT_FLOAT_EQ(ads().DailyInterval(24.0f), 22);
    // The boundaries are passed in directly because a stored pause keeps ageing until it is read
    // and could not be held at exactly 24 or 48 hours.
    EXPECT_FLOAT_EQ(ads().DailyInterval(48.0f), 33);
}

TEST_F(AdManagerTest, UnreadableStampCountsAsAFirstRunUntilThePauseOverwritesIt) {
    OpenStore();
    PrefStore::SetString("DateTimeValue", "yesterday");
    std::vector<std::string> warnings;
    // SetSink hands back the sink it replaces. The lambda refers to the local warnings vector, so
    // the old sink must be put back before the test ends.
    auto previous = eng::log::SetSink([&](eng::log::Level level, std::string_view m) {
        if (level == eng::log::Level::Warning) warnings.emplace_back(m);
    });
    Launch(Remote({{"B_ENABLE_DAILY_TIMER", true}, {"I_IS_TIMER_DAY_ONE", 11LL}, {"I_IS_TIMER_DAY_TWO", 22LL}}));
    eng::log::SetSink(previous);
    EXPECT_FLOAT_EQ(ads().hoursPassed, 0);
    EXPECT_FLOAT_EQ(ads().selectedTimeInterval, 11);
    // Only warnings that name the key are counted, so other warnings during launch do not disturb
    // the result.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("DateTimeValue") != std::string::npos; }),
              1);
    EXPECT_EQ(PrefStore::GetString("DateTimeValue"), "yesterday") << "kept until the next pause";

    // Losing focus is what writes the stamp here, replacing the unreadable text with the current
    // time.
    world->SetPaused(eng::PauseReason::Focus, true);
    std::optional<double> stamp = PauseStamp::Decode(PrefStore::GetString("DateTimeValue"));
    ASSERT_TRUE(stamp);
    EXPECT_NEAR(*stamp, PauseStamp::NowUnixSeconds(), 5);
}

TEST_F(AdManagerTest, PauseAndResumeStampTheTimeAndTheNextStartMeasuresFromIt) {
    StampHoursAgo(30);
    Launch();
    EXPECT_NEAR(ads().hoursPassed, 30, 0.01);
    world->SetPaused(eng::PauseReason::Focus, true);
    // Overwriting the stamp that the pause just wrote makes the next check depend on the resume
    // alone.
    PrefStore::SetString("DateTimeValue", "0");
    world->SetPaused(eng::PauseReason::Focus, false);
    EXPECT_NEAR(*PauseStamp::Decode(PrefStore::GetString("DateTimeValue")), PauseStamp::NowUnixSeconds(), 5)
        << "resuming writes the stamp too";
    // The second launch uses the same store, so it measures from the resume a moment ago, not from
    // the 30 hours seeded at the start.
    Close();
    Launch();
    EXPECT_NEAR(ads().hoursPassed, 0, 0.01);
}

TEST_F(AdManagerTest, InterstitialGatesInTheirOrder) {
    Launch();  // remote defaults: from loopingLevelIndex 2 on
    EXPECT_TRUE(ads().instantReward) << "the game starts in instant-reward mode";
    EXPECT_EQ(ads().interShowLevelIndex, 2);
    struct Case {
        const char* what;
        bool instant;
        bool disabled;
        int looping;
        bool due;
        bool shows;
    };
    // Each blocked row breaks one condition and keeps the others favourable, so a failure points
    // at a single gate. Index 6 is the neutral level, past the first allowed index 2 and without a
    // bonus.
    const std::vector<Case> cases{
        {"instant-reward mode", true, false, 6, true, false},
        {"console switch", false, true, 6, true, false},
        {"below the first level", false, false, 1, true, false},
        {"first level that may show", false, false, 2, true, true},
        {"level offering a bonus (4)", false, false, 4, true, false},
        {"level offering a bonus (14)", false, false, 14, true, false},
        {"not due", false, false, 6, false, false},
        {"due", false, false, 6, true, true},
    };
    // Every input is set again on each pass, since a blocked case leaves showinter true and would
    // otherwise make the next one due.
    for (const Case& c : cases) {
        ads().instantReward = c.instant;
        ads().interDisabled = c.disabled;
        levels().loopingLevelIndex = c.looping;
        ads().showinter = c.due;
        const size_t before = Interstitials("Showroom_Button_Inter");
        ads().ShowInterAd("Showroom_Button_Inter");
        EXPECT_EQ(Interstitials("Showroom_Button_Inter") - before, c.shows ? 1u : 0u) << c.what;
        // A due interstitial that is blocked stays due and can show at the next placement; one
        // that shows uses the flag up. So due and blocked leaves true, while due and shown, or not
        // due, leaves false.
        EXPECT_EQ(ads().showinter, c.due && !c.shows) << c.what << ": a blocked due state persists";
    }
    // The no-thanks and customisation placements skip the level gates.
    ads().instantReward = false;
    ads().interDisabled = false;
    // Index 4 blocked ShowInterAd in the table above, so a show here proves that these two
    // placements do not ask the level gates.
    levels().loopingLevelIndex = 4;
    ads().showinter = true;
    ads().ShowInterAdOnNoThanks();
    // The show before this cleared the due flag, and these placements are tested as due, so it is
    // set again.
    ads().showinter = true;
    ads().ShowInterAdOnCloseCustomizationButton();
    EXPECT_EQ(Interstitials("NoThanks_Inter"), 1u);
    EXPECT_EQ(Interstitials("CustomizationCloseButtonClicked"), 1u);
}

TEST_F(AdManagerTest, InterstitialOnScreenPausesTheGameAndFlagsTheHub) {
    Launch();
    ads().instantReward = false;
    levels().loopingLevelIndex = 6;
    ads().showinter = true;
    ads().ShowInterAd("Next_Level_Inter");
    // The simulated interstitial is up after the first step and gone after the second. The hub
    // flag and the world's pause must rise and fall together with it.
    Step();
    EXPECT_TRUE(hub().interIsInProgress);
    EXPECT_TRUE(world->paused());
    Step();
    EXPECT_FALSE(hub().interIsInProgress);
    EXPECT_FALSE(world->paused());
}

TEST_F(AdManagerTest, WalkingInterstitialRunsOnItsOwnIntervalEvenInInstantRewardMode) {
    Launch(Remote({{"I_IS_META_WALKING_INT", 12LL}}));
    ASSERT_TRUE(ads().isShowroomWalkingInterstitialEnabled);
    ads().StartWalkingInter();
    EXPECT_TRUE(ads().isInShowroom);
    // 11.9 s stay just under the 12 s interval and the next 0.2 s cross it. The instant-reward
    // mode set at launch is left on throughout.
    StepSeconds(11.9f);
    EXPECT_EQ(Interstitials("ShowroomWalkInter"), 0u);
    StepSeconds(0.2f);
    EXPECT_EQ(Interstitials("ShowroomWalkInter"), 1u);
    StepSeconds(12.2f);
    EXPECT_EQ(Interstitials("ShowroomWalkInter"), 2u) << "re-armed with the walking interval";
    // Leaving the hall stops it; the main countdown was never touched by it.
    ads().isInShowroom = false;
    // 30 s would be enough for two more walking interstitials if leaving the hall did not stop the
    // countdown.
    StepSeconds(30);
    EXPECT_EQ(Interstitials("ShowroomWalkInter"), 2u);
    EXPECT_EQ(Interstitials("Next_Level_Inter"), 0u);
}

TEST_F(AdManagerTest, WalkingInterstitialStaysOffWithoutItsRemoteValue) {
    Launch();
    ads().StartWalkingInter();
    // With no remote value the walk shows nothing, even after more than twice the 12 s used in the
    // test above.
    StepSeconds(31);
    EXPECT_EQ(Interstitials("ShowroomWalkInter"), 0u);
}

TEST_F(AdManagerTest, RewardedRequestsKeepOnlyTheLatestCallback) {
    Launch();
    int first = 0, second = 0;
    ads().ShowRewardedAdGlove([&] { ++first; });
    EXPECT_EQ(first, 1) << "instant-reward mode pays at once";

    ads().instantReward = false;
    ads().ShowRewardedAdGlove([&] { ++first; });
    // Both requests come before a step, so this one replaces the glove's callback while it is
    // still waiting. After the step first is still 1, from the instant payment, and second is 1.
    ads().ShowRewardedAdRideSegway([&] { ++second; });
    EXPECT_EQ(events.Last(EventSink::Analytics, "suggested_rewarded_ad")->position, "Segway_Reward");
    Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(ads().timeLeft, AdManager::kSegwayCountdown) << "the segway reward's fixed countdown";
    // A paid reward restarts the walking countdown as well, so no walking interstitial follows
    // right behind it.
    EXPECT_FLOAT_EQ(ads().walkingInterTimeLeft, ads().showroomWalkInterShowInterval);

    ads().ShowRewardedKeepAnywayReward([&] { ++second; });
    Step();
    EXPECT_EQ(second, 2);
    // This reward restarts the main countdown with the ordinary interval, unlike the segway's
    // fixed one.
    EXPECT_FLOAT_EQ(ads().timeLeft, ads().GetISTime());
    EXPECT_EQ(events.Count(EventSink::Ad, "rewarded_video"), 3u);
}

TEST_F(AdManagerTest, LoadedBannerShowsOnlyOutsideInstantRewardModeAndTheSwitchHidesIt) {
    Launch();
    auto* sim = world->GetService<eng::SimMediationSdk>();
    // Checking that the banner is loaded first shows that it is held back, not merely missing,
    // when it is invisible on the next line.
    ASSERT_TRUE(sim->bannerLoaded());
    EXPECT_FALSE(sim->bannerVisible());
    ads().SetBannerDisabled(false);
    EXPECT_TRUE(sim->bannerVisible());
    ads().SetBannerDisabled(true);
    EXPECT_FALSE(sim->bannerVisible());
}

}  // namespace

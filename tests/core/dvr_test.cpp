// The remote-tuned variables: every property's key, type and default, read
// anew from the mediation SDK's remote configuration on each access.
#include "core/dvr.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/event_log.h"
#include "platform/mediation_sdk.h"
#include "platform/sdk_config.h"
#include "support/world_fixture.h"

namespace {

using Property = std::variant<bool (*)(), int (*)(), std::string (*)()>;

// Defaults are kept as text so that properties of three types can go through the same loops and
// the same comparison.
struct Row {
    const char* key;
    Property read;
    const char* defaultText;
};

// The game's table of remote-tuned variables, in its order.
const Row kTable[] = {
        {"B_ENABLE_GDPR", &DVR::ENABLE_GDPR, "false"},
        {"B_ENABLE_IDFA_PREPOPUP", &DVR::ENABLE_IDFA_PREPOPUP, "false"},
        {"B_ENABLE_IDFA", &DVR::ENABLE_IDFA, "true"},
        {"I_IS_META_WALKING_INT", &DVR::IS_META_WALKING_INT, "0"},
        {"S_KEEPCAR_BUTTON_TEXT", &DVR::KEEPCAR_BUTTON_TEXT, "放入车库"},
        {"I_KEEP_BUTTON_SIZE", &DVR::KEEP_BUTTON_SIZE, "0"},
        {"B_ID_CARD_PRESENT", &DVR::ID_CARD_PRESENT, "true"},
        {"B_KEEP_BUTTON_LEFT", &DVR::KEEP_BUTTON_LEFT, "false"},
        {"B_SLOT_MACHINE_OFF", &DVR::SLOT_MACHINE_OFF, "false"},
        {"I_SHOWROOM_WALK_SPEED_INCREASE", &DVR::SHOWROOM_WALK_SPEED_INCREASE, "15"},
        {"B_FORCE_SHOWROOM_AFTER_KEEPING", &DVR::FORCE_SHOWROOM_AFTER_KEEPING, "false"},
        {"I_CAR_VALUE_MULTIPLIER", &DVR::CAR_VALUE_MULTIPLIER, "1"},
        {"B_BONUS_LEVEL_GIF", &DVR::BONUS_LEVEL_GIF, "false"},
        {"I_LEVEL_SET_VARIANT", &DVR::LEVEL_SET_VARIANT, "1"},
        {"I_IS_LEVEL_START", &DVR::IS_LEVEL_START, "3"},
        {"I_IS_TIMER", &DVR::IS_TIMER, "45"},
        {"I_BONUS_LEVEL_SKIPBUTTON", &DVR::BONUS_LEVEL_SKIPBUTTON, "0"},
        {"I_SUB_LEVEL_VARIANTS", &DVR::SUB_LEVEL_VARIANTS, "0"},
        {"I_RUNNER_CAMERA_ZOOM", &DVR::RUNNER_CAMERA_ZOOM, "0"},
        {"I_META_CAMERA_ZOOM", &DVR::META_CAMERA_ZOOM, "0"},
        {"B_FURNITURE_RV_ON", &DVR::FURNITURE_RV_ON, "true"},
        {"B_SEGWAY_RV_ON", &DVR::SEGWAY_RV_ON, "true"},
        {"B_SKIN_RV_ON", &DVR::SKIN_RV_ON, "true"},
        {"I_RATING_LAUNCH_FIRST_LEVEL_DELAY", &DVR::RATING_LAUNCH_FIRST_LEVEL_DELAY, "4"},
        {"I_RATING_NEXT_LEVEL_DELAY", &DVR::RATING_NEXT_LEVEL_DELAY, "8"},
        {"I_RATING_SESSION_FIRST_LEVEL_DELAY", &DVR::RATING_SESSION_FIRST_LEVEL_DELAY, "3"},
        {"B_SHADOWS_ENABLE", &DVR::SHADOWS_ENABLE, "true"},
        {"I_NO_AD_POPUP_TRIGGER", &DVR::NO_AD_POPUP_TRIGGER, "0"},
        {"I_NO_AD_POPUP_FREQUENCY", &DVR::NO_AD_POPUP_FREQUENCY, "5"},
        {"I_NO_AD_POPUP_LEVEL_START", &DVR::NO_AD_POPUP_LEVEL_START, "5"},
        {"I_IS_TIMER_AFTER_DAY_TWO", &DVR::IS_TIMER_AFTER_DAY_TWO, "45"},
        {"I_IS_TIMER_DAY_TWO", &DVR::IS_TIMER_DAY_TWO, "45"},
        {"I_IS_TIMER_DAY_ONE", &DVR::IS_TIMER_DAY_ONE, "45"},
        {"B_ENABLE_NEW_FTUE", &DVR::ENABLE_NEW_FTUE, "false"},
        {"I_IS_TIMER_LEVELTEN", &DVR::IS_TIMER_LEVELTEN, "45"},
        {"I_IS_TIMER_BEFORE_LEVELTEN", &DVR::IS_TIMER_BEFORE_LEVELTEN, "45"},
        {"B_ENABLE_DAILY_TIMER", &DVR::ENABLE_DAILY_TIMER, "false"},
        {"B_CHESTROOM_AUTOWIN", &DVR::CHESTROOM_AUTOWIN, "false"},
        {"B_CINEMATIC_AUTOSKIP", &DVR::CINEMATIC_AUTOSKIP, "false"},
};

// These overloads bring every property type to the text form used in the tables. Text for a bool
// has to be "true" or "false", since the results are also compared with eng::RemoteAsString.
std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(int v) { return std::to_string(v); }
std::string Text(const std::string& v) { return v; }
// Calls the accessor anew each time, so a test sees the value of that moment. The overload of Text
// is picked by the accessor's return type.
std::string Read(const Property& p) {
    return std::visit([](auto property) { return Text(property()); }, p);
}

// A value of the property's type that differs from its default.
eng::RemoteValue OtherValue(const Row& row) {
    // The index follows the order of the alternatives in Property: 0 is bool, 1 is int and 2 is
    // string. Reordering the variant means reordering these cases. An int moves up by 7, so
    // I_IS_TIMER goes from 45 to 52 and a zoom from 0 to 7.
    switch (row.read.index()) {
        // The comparison yields the opposite bool: a default of "false" gives true, and "true"
        // gives false.
        case 0: return std::string(row.defaultText) != "true";
        // The one table-set switch has only 0 and 1 to choose from.
        case 1: return std::string(row.key) == "I_LEVEL_SET_VARIANT" ? 0LL : std::stoll(row.defaultText) + 7;
        default: return std::string("remote text");
    }
}

class DvrTest : public test::WorldTest {
protected:
    // Puts the simulated SDKs into the world and keeps the mediation one at hand, so that a test
    // can change its remote values later. Until this has run, `sim` is null.
    void Install(const eng::SdkConfig& config) {
        eng::InstallSdks(world, config, &log);
        sim = world.GetService<eng::SimMediationSdk>();
    }
    eng::EventLog log;
    eng::SimMediationSdk* sim = nullptr;
};

TEST_F(DvrTest, EveryPropertyHasItsDefaultAndReadsItsOwnKey) {
    // Pins the size of the table, so a row dropped by accident fails here instead of leaving its
    // property unchecked.
    ASSERT_EQ(std::size(kTable), 39u);
    // No SDK at all, then an SDK whose configuration has not arrived yet.
    for (const Row& row : kTable) EXPECT_EQ(Read(row.read), row.defaultText) << row.key << " without an SDK";
    eng::SdkConfig config;
    // With a delay of two frames, the first Step below leaves the SDK still starting and the
    // second one completes it. That gives a moment at which the SDK exists but its values do not
    // count yet.
    config.mediation.initDelayFrames = 2;
    // Every key gets a value unlike its default, so a property that goes on returning its default
    // is caught once the values have arrived.
    for (const Row& row : kTable) config.mediation.remote[row.key] = OtherValue(row);
    Install(config);
    Step();
    EXPECT_FALSE(DVR::Initialised());
    // The other values already sit in the configuration at this point, so the defaults read here
    // show that access waits for initialisation and not just for a key to be present.
    for (const Row& row : kTable) EXPECT_EQ(Read(row.read), row.defaultText) << row.key << " before the values arrive";

    Step();
    ASSERT_TRUE(DVR::Initialised());
    for (const Row& row : kTable)
        EXPECT_EQ(Read(row.read), eng::RemoteAsString(OtherValue(row))) << row.key << " once they have";
}

TEST_F(DvrTest, RemoteMultiplierFromTheConfigFileAndNoCaching) {
    std::string error;
    // The values come in three shapes: a plain number, a number written as a string, which an int
    // property accepts, and a text that no bool can be read from.
    Install(eng::SdkConfig::Parse(R"({"mediation": {"remote": {"I_CAR_VALUE_MULTIPLIER": 2, "I_IS_TIMER": "60",
                                                               "B_BONUS_LEVEL_GIF": "garbage"}}})",
                                  "test", &error));
    ASSERT_EQ(error, "");
    // No frame has run since the SDK was installed, so the remote 2 is not in force and the
    // default 1 is returned.
    EXPECT_EQ(DVR::CAR_VALUE_MULTIPLIER(), 1);
    // Guarded readers keep their own value until the configuration arrives.
    EXPECT_EQ(DVR::IfInitialised(&DVR::IS_TIMER, 30.0f), 30.0f);
    Step();
    EXPECT_EQ(DVR::CAR_VALUE_MULTIPLIER(), 2);
    // The fallback of 30 differs from the property's own default of 45, so the check before the
    // Step could tell the two apart. Now the remote "60" comes back as a float.
    EXPECT_EQ(DVR::IfInitialised(&DVR::IS_TIMER, 30.0f), 60.0f);
    EXPECT_FALSE(DVR::BONUS_LEVEL_GIF()) << "an unreadable value gives the default";

    // Changed behind the accessor's back and read without another Step: a value kept from the
    // previous read would still be 2.
    sim->config().remote["I_CAR_VALUE_MULTIPLIER"] = 3LL;
    EXPECT_EQ(DVR::CAR_VALUE_MULTIPLIER(), 3) << "read anew on every access";
}

// A remote value its use cannot take falls back to the default, with one
// warning naming the key; the ends of a range are still taken.
TEST_F(DvrTest, ValuesOutsideTheirRangeFallBackToTheDefaultWithAWarning) {
    struct Case {
        const char* key;
        eng::RemoteValue remote;
        Property read;
        const char* expected;
        bool warned;
    };
    // Where a range's end is known, it is tried from both sides: a multiplier of 1000 is taken and
    // 1001 is not, and the level set takes 0 but not 2. An empty button text counts as out of
    // range too.
    const Case cases[] = {
        {"I_CAR_VALUE_MULTIPLIER", 0LL, &DVR::CAR_VALUE_MULTIPLIER, "1", true},
        {"I_CAR_VALUE_MULTIPLIER", -1LL, &DVR::CAR_VALUE_MULTIPLIER, "1", true},
        {"I_CAR_VALUE_MULTIPLIER", 1000LL, &DVR::CAR_VALUE_MULTIPLIER, "1000", false},
        {"I_CAR_VALUE_MULTIPLIER", 1001LL, &DVR::CAR_VALUE_MULTIPLIER, "1", true},
        {"I_LEVEL_SET_VARIANT", 2LL, &DVR::LEVEL_SET_VARIANT, "1", true},
        {"I_LEVEL_SET_VARIANT", 0LL, &DVR::LEVEL_SET_VARIANT, "0", false},
        {"I_BONUS_LEVEL_SKIPBUTTON", -5LL, &DVR::BONUS_LEVEL_SKIPBUTTON, "0", true},
        {"I_IS_TIMER", -45LL, &DVR::IS_TIMER, "45", true},
        {"I_NO_AD_POPUP_FREQUENCY", 0LL, &DVR::NO_AD_POPUP_FREQUENCY, "5", true},
        {"I_RUNNER_CAMERA_ZOOM", -100LL, &DVR::RUNNER_CAMERA_ZOOM, "0", true},
        {"I_KEEP_BUTTON_SIZE", 100LL, &DVR::KEEP_BUTTON_SIZE, "100", false},
        {"S_KEEPCAR_BUTTON_TEXT", std::string(), &DVR::KEEPCAR_BUTTON_TEXT, "放入车库", true},
    };
    eng::SdkConfig config;
    Install(config);
    // The configuration has to be in force before the loop. Otherwise the defaults would be
    // returned whatever the remote value, and no warning would come.
    Step(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + eng::RemoteAsString(c.remote));
        // Written straight into the running SDK's configuration, which works without a new
        // installation because properties are read anew on each access. A key that occurs in
        // several cases is simply overwritten.
        sim->config().remote[c.key] = c.remote;
        // Cleared just before the only read of the round, so the count below belongs to that read
        // alone.
        errors.clear();
        EXPECT_EQ(Read(c.read), c.expected);
        // This has to be an ASSERT, because the next check looks at errors[0], which does not
        // exist when the list is empty.
        ASSERT_EQ(errors.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            // The warning must name the key, so that whoever reads the log can tell which remote
            // value was refused.
            EXPECT_NE(errors[0].find(c.key), std::string::npos) << errors[0];
        }
    }
}

}  // namespace

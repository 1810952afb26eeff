#include "core/dvr.h"

#include <set>
#include <string>
#include <utility>

#include "platform/log.h"
#include "platform/mediation_sdk.h"

namespace {

// A remote int outside the range its use can take (a value scale of 0 or
// below, a negative delay, an economy set that does not exist) is refused:
// the default applies, with one warning per key and value.
int Int(const char* key, int defaultValue, int lo, int hi) {
    const int v = eng::MediationSdk::Get().GetRemoteInt(key, defaultValue);
    if (v >= lo && v <= hi) return v;
    static std::set<std::pair<std::string, int>> reported;
    if (reported.emplace(key, v).second) {
        eng::log::Warning(std::string("remote value ") + key + " = " + std::to_string(v) + " is outside " +
                          std::to_string(lo) + " .. " + std::to_string(hi) + "; using the default " +
                          std::to_string(defaultValue));
    }
    return defaultValue;
}

// A bool has no value to refuse.
bool Bool(const char* key, bool defaultValue) { return eng::MediationSdk::Get().GetRemoteBool(key, defaultValue); }

// An empty text would leave a button blank: the default applies instead.
std::string Text(const char* key, const char* defaultValue) {
    std::string v = eng::MediationSdk::Get().GetRemoteString(key, defaultValue);
    if (!v.empty()) return v;
    eng::log::Warning(std::string("remote value ") + key + " is empty; using the default");
    return defaultValue;
}

constexpr int kSecondsInAnHour = 3600;
constexpr int kMinutesInADay = 1440;

}  // namespace

// True says that the configuration has arrived, not that it holds every key: an accessor can still
// return its default afterwards.
bool DVR::Initialised() { return eng::MediationSdk::Get().RemoteConfigInitialised(); }

// Accepted range beside each: key, default, lowest, highest.
bool DVR::ENABLE_GDPR() { return Bool("B_ENABLE_GDPR", false); }
bool DVR::ENABLE_IDFA_PREPOPUP() { return Bool("B_ENABLE_IDFA_PREPOPUP", false); }
bool DVR::ENABLE_IDFA() { return Bool("B_ENABLE_IDFA", true); }
// Seconds between walking interstitials; 0 switches them off.
int DVR::IS_META_WALKING_INT() { return Int("I_IS_META_WALKING_INT", 0, 0, kSecondsInAnHour); }
std::string DVR::KEEPCAR_BUTTON_TEXT() { return Text("S_KEEPCAR_BUTTON_TEXT", "放入车库"); }
// Percent added to the keep buttons' size: at most twice as large.
int DVR::KEEP_BUTTON_SIZE() { return Int("I_KEEP_BUTTON_SIZE", 0, 0, 100); }
bool DVR::ID_CARD_PRESENT() { return Bool("B_ID_CARD_PRESENT", true); }
bool DVR::KEEP_BUTTON_LEFT() { return Bool("B_KEEP_BUTTON_LEFT", false); }
bool DVR::SLOT_MACHINE_OFF() { return Bool("B_SLOT_MACHINE_OFF", false); }
// Walking speed increase in percent; the walk clamps a negative one to none.
int DVR::SHOWROOM_WALK_SPEED_INCREASE() { return Int("I_SHOWROOM_WALK_SPEED_INCREASE", 15, -100, 100); }
bool DVR::FORCE_SHOWROOM_AFTER_KEEPING() { return Bool("B_FORCE_SHOWROOM_AFTER_KEEPING", false); }
// Scale of every car value: 0 or below would make every car worthless or
// reveal the top car for nothing.
int DVR::CAR_VALUE_MULTIPLIER() { return Int("I_CAR_VALUE_MULTIPLIER", 1, 1, 1000); }
bool DVR::BONUS_LEVEL_GIF() { return Bool("B_BONUS_LEVEL_GIF", false); }
// The economy table sets that exist: 0 and 1.
int DVR::LEVEL_SET_VARIANT() { return Int("I_LEVEL_SET_VARIANT", 1, 0, 1); }
// Level number from which interstitials may show.
int DVR::IS_LEVEL_START() { return Int("I_IS_LEVEL_START", 3, 0, 10000); }
// Interstitial intervals in seconds.
int DVR::IS_TIMER() { return Int("I_IS_TIMER", 45, 0, kSecondsInAnHour); }
// Seconds before the bonus offer's decline button shows.
int DVR::BONUS_LEVEL_SKIPBUTTON() { return Int("I_BONUS_LEVEL_SKIPBUTTON", 0, 0, 60); }
int DVR::SUB_LEVEL_VARIANTS() { return Int("I_SUB_LEVEL_VARIANTS", 0, 0, 100); }
// Camera distances in percent of the authored one: -100 and below would put
// the camera on (or behind) what it looks at.
int DVR::RUNNER_CAMERA_ZOOM() { return Int("I_RUNNER_CAMERA_ZOOM", 0, -90, 300); }
int DVR::META_CAMERA_ZOOM() { return Int("I_META_CAMERA_ZOOM", 0, -90, 300); }
bool DVR::FURNITURE_RV_ON() { return Bool("B_FURNITURE_RV_ON", true); }
bool DVR::SEGWAY_RV_ON() { return Bool("B_SEGWAY_RV_ON", true); }
bool DVR::SKIN_RV_ON() { return Bool("B_SKIN_RV_ON", true); }
// Rating prompt delays in levels.
int DVR::RATING_LAUNCH_FIRST_LEVEL_DELAY() { return Int("I_RATING_LAUNCH_FIRST_LEVEL_DELAY", 4, 0, 10000); }
int DVR::RATING_NEXT_LEVEL_DELAY() { return Int("I_RATING_NEXT_LEVEL_DELAY", 8, 0, 10000); }
int DVR::RATING_SESSION_FIRST_LEVEL_DELAY() { return Int("I_RATING_SESSION_FIRST_LEVEL_DELAY", 3, 0, 10000); }
bool DVR::SHADOWS_ENABLE() { return Bool("B_SHADOWS_ENABLE", true); }
// Interstitials shown before the no-ads offer.
int DVR::NO_AD_POPUP_TRIGGER() { return Int("I_NO_AD_POPUP_TRIGGER", 0, 0, 10000); }
// Minutes between no-ads offers: at least one, at most a day.
int DVR::NO_AD_POPUP_FREQUENCY() { return Int("I_NO_AD_POPUP_FREQUENCY", 5, 1, kMinutesInADay); }
int DVR::NO_AD_POPUP_LEVEL_START() { return Int("I_NO_AD_POPUP_LEVEL_START", 5, 0, 10000); }
int DVR::IS_TIMER_AFTER_DAY_TWO() { return Int("I_IS_TIMER_AFTER_DAY_TWO", 45, 0, kSecondsInAnHour); }
int DVR::IS_TIMER_DAY_TWO() { return Int("I_IS_TIMER_DAY_TWO", 45, 0, kSecondsInAnHour); }
int DVR::IS_TIMER_DAY_ONE() { return Int("I_IS_TIMER_DAY_ONE", 45, 0, kSecondsInAnHour); }
bool DVR::ENABLE_NEW_FTUE() { return Bool("B_ENABLE_NEW_FTUE", false); }
int DVR::IS_TIMER_LEVELTEN() { return Int("I_IS_TIMER_LEVELTEN", 45, 0, kSecondsInAnHour); }
int DVR::IS_TIMER_BEFORE_LEVELTEN() { return Int("I_IS_TIMER_BEFORE_LEVELTEN", 45, 0, kSecondsInAnHour); }
bool DVR::ENABLE_DAILY_TIMER() { return Bool("B_ENABLE_DAILY_TIMER", false); }
bool DVR::CHESTROOM_AUTOWIN() { return Bool("B_CHESTROOM_AUTOWIN", false); }
bool DVR::CINEMATIC_AUTOSKIP() { return Bool("B_CINEMATIC_AUTOSKIP", false); }

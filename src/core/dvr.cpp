/*
 * Reads each tuned variable straight from the mediation SDK by a literal key, handing over the
 * value to use when the configuration has none. Nothing is cached, so two reads of one variable
 * can differ if the configuration arrives between them; code that needs one consistent value
 * should keep a local copy. The accessors are static and take no arguments, which is the shape
 * IfInitialised needs to accept them as function pointers.
 */
#include "core/dvr.h"

#include "platform/mediation_sdk.h"

// True says that the configuration has arrived, not that it holds every key: an accessor can still
// return its default afterwards.
bool DVR::Initialised() { return eng::MediationSdk::Get().RemoteConfigInitialised(); }

// The key is plain text the compiler cannot check against the accessor's name, so rename the two
// with care: a key the configuration lacks quietly gives the default.
bool DVR::ENABLE_GDPR() { return eng::MediationSdk::Get().GetRemoteBool("B_ENABLE_GDPR", false); }
bool DVR::ENABLE_IDFA_PREPOPUP() { return eng::MediationSdk::Get().GetRemoteBool("B_ENABLE_IDFA_PREPOPUP", false); }
// On by default, unlike the two switches above, so a missing key leaves it enabled.
bool DVR::ENABLE_IDFA() { return eng::MediationSdk::Get().GetRemoteBool("B_ENABLE_IDFA", true); }
int DVR::IS_META_WALKING_INT() { return eng::MediationSdk::Get().GetRemoteInt("I_IS_META_WALKING_INT", 0); }
// Returned by value, so the caller owns its copy. The default is not ASCII, so keep the file's
// encoding when editing.
std::string DVR::KEEPCAR_BUTTON_TEXT() { return eng::MediationSdk::Get().GetRemoteString("S_KEEPCAR_BUTTON_TEXT", "放入车库"); }
int DVR::KEEP_BUTTON_SIZE() { return eng::MediationSdk::Get().GetRemoteInt("I_KEEP_BUTTON_SIZE", 0); }
bool DVR::ID_CARD_PRESENT() { return eng::MediationSdk::Get().GetRemoteBool("B_ID_CARD_PRESENT", true); }
bool DVR::KEEP_BUTTON_LEFT() { return eng::MediationSdk::Get().GetRemoteBool("B_KEEP_BUTTON_LEFT", false); }
bool DVR::SLOT_MACHINE_OFF() { return eng::MediationSdk::Get().GetRemoteBool("B_SLOT_MACHINE_OFF", false); }
int DVR::SHOWROOM_WALK_SPEED_INCREASE() { return eng::MediationSdk::Get().GetRemoteInt("I_SHOWROOM_WALK_SPEED_INCREASE", 15); }
bool DVR::FORCE_SHOWROOM_AFTER_KEEPING() { return eng::MediationSdk::Get().GetRemoteBool("B_FORCE_SHOWROOM_AFTER_KEEPING", false); }
// The default of 1 is the neutral factor: multiplying by it changes nothing.
int DVR::CAR_VALUE_MULTIPLIER() { return eng::MediationSdk::Get().GetRemoteInt("I_CAR_VALUE_MULTIPLIER", 1); }
bool DVR::BONUS_LEVEL_GIF() { return eng::MediationSdk::Get().GetRemoteBool("B_BONUS_LEVEL_GIF", false); }
int DVR::LEVEL_SET_VARIANT() { return eng::MediationSdk::Get().GetRemoteInt("I_LEVEL_SET_VARIANT", 1); }
int DVR::IS_LEVEL_START() { return eng::MediationSdk::Get().GetRemoteInt("I_IS_LEVEL_START", 3); }
// An int despite the "IS_" in its name. Read as IfInitialised(&DVR::IS_TIMER, 30.0f), it gives 30
// before the configuration arrives, and 45 afterwards if the key is missing.
int DVR::IS_TIMER() { return eng::MediationSdk::Get().GetRemoteInt("I_IS_TIMER", 45); }
int DVR::BONUS_LEVEL_SKIPBUTTON() { return eng::MediationSdk::Get().GetRemoteInt("I_BONUS_LEVEL_SKIPBUTTON", 0); }
int DVR::SUB_LEVEL_VARIANTS() { return eng::MediationSdk::Get().GetRemoteInt("I_SUB_LEVEL_VARIANTS", 0); }
int DVR::RUNNER_CAMERA_ZOOM() { return eng::MediationSdk::Get().GetRemoteInt("I_RUNNER_CAMERA_ZOOM", 0); }
int DVR::META_CAMERA_ZOOM() { return eng::MediationSdk::Get().GetRemoteInt("I_META_CAMERA_ZOOM", 0); }
// This and the next two default to true, so only an explicit remote false turns them off.
bool DVR::FURNITURE_RV_ON() { return eng::MediationSdk::Get().GetRemoteBool("B_FURNITURE_RV_ON", true); }
bool DVR::SEGWAY_RV_ON() { return eng::MediationSdk::Get().GetRemoteBool("B_SEGWAY_RV_ON", true); }
bool DVR::SKIN_RV_ON() { return eng::MediationSdk::Get().GetRemoteBool("B_SKIN_RV_ON", true); }
// The three rating delays have separate keys and defaults (4, 8 and 3); changing one does not move
// the others.
int DVR::RATING_LAUNCH_FIRST_LEVEL_DELAY() { return eng::MediationSdk::Get().GetRemoteInt("I_RATING_LAUNCH_FIRST_LEVEL_DELAY", 4); }
int DVR::RATING_NEXT_LEVEL_DELAY() { return eng::MediationSdk::Get().GetRemoteInt("I_RATING_NEXT_LEVEL_DELAY", 8); }
int DVR::RATING_SESSION_FIRST_LEVEL_DELAY() { return eng::MediationSdk::Get().GetRemoteInt("I_RATING_SESSION_FIRST_LEVEL_DELAY", 3); }
bool DVR::SHADOWS_ENABLE() { return eng::MediationSdk::Get().GetRemoteBool("B_SHADOWS_ENABLE", true); }
int DVR::NO_AD_POPUP_TRIGGER() { return eng::MediationSdk::Get().GetRemoteInt("I_NO_AD_POPUP_TRIGGER", 0); }
int DVR::NO_AD_POPUP_FREQUENCY() { return eng::MediationSdk::Get().GetRemoteInt("I_NO_AD_POPUP_FREQUENCY", 5); }
int DVR::NO_AD_POPUP_LEVEL_START() { return eng::MediationSdk::Get().GetRemoteInt("I_NO_AD_POPUP_LEVEL_START", 5); }
// The day and level-ten variants below share IS_TIMER's default of 45 but do not fall back to its
// remote value: setting I_IS_TIMER to 60 alone leaves them at 45.
int DVR::IS_TIMER_AFTER_DAY_TWO() { return eng::MediationSdk::Get().GetRemoteInt("I_IS_TIMER_AFTER_DAY_TWO", 45); }
int DVR::IS_TIMER_DAY_TWO() { return eng::MediationSdk::Get().GetRemoteInt("I_IS_TIMER_DAY_TWO", 45); }
int DVR::IS_TIMER_DAY_ONE() { return eng::MediationSdk::Get().GetRemoteInt("I_IS_TIMER_DAY_ONE", 45); }
bool DVR::ENABLE_NEW_FTUE() { return eng::MediationSdk::Get().GetRemoteBool("B_ENABLE_NEW_FTUE", false); }
int DVR::IS_TIMER_LEVELTEN() { return eng::MediationSdk::Get().GetRemoteInt("I_IS_TIMER_LEVELTEN", 45); }
int DVR::IS_TIMER_BEFORE_LEVELTEN() { return eng::MediationSdk::Get().GetRemoteInt("I_IS_TIMER_BEFORE_LEVELTEN", 45); }
bool DVR::ENABLE_DAILY_TIMER() { return eng::MediationSdk::Get().GetRemoteBool("B_ENABLE_DAILY_TIMER", false); }
bool DVR::CHESTROOM_AUTOWIN() { return eng::MediationSdk::Get().GetRemoteBool("B_CHESTROOM_AUTOWIN", false); }
bool DVR::CINEMATIC_AUTOSKIP() { return eng::MediationSdk::Get().GetRemoteBool("B_CINEMATIC_AUTOSKIP", false); }

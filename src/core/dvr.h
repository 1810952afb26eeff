#pragma once
// The remote-tuned variables: one read-only property per variable, each
// read from the mediation SDK's remote configuration on every access, with
// the game's compiled default when the configuration holds no usable value
// for its key or has not arrived yet. Nothing else in the game names a
// remote key. The key is the property name with its type's prefix: "B_" for
// a bool, "I_" for an int, "S_" for a string.
//
// An int outside the range its use can take, or an empty text, falls back to
// the default with a warning; each variable's range stands beside it in
// dvr.cpp.
//
// Readers that must not see defaults in place of values still on their way
// check Initialised() first, or read through IfInitialised, and otherwise
// keep their own value.
#include <string>

class DVR {
public:
    DVR() = delete;

    // The remote configuration has arrived.
    static bool Initialised();
    // The property's value once the configuration has arrived, else `own`
    // (the reader's own field default).
    template <class T, class U>
    static U IfInitialised(T (*property)(), U own) {
        return Initialised() ? static_cast<U>(property()) : own;
    }

    // In the order of the remote configuration's table. Those marked "read
    // guarded" are read by the game only once the configuration has arrived.
    static bool ENABLE_GDPR();
    static bool ENABLE_IDFA_PREPOPUP();
    static bool ENABLE_IDFA();
    static int IS_META_WALKING_INT();  // read guarded
    static std::string KEEPCAR_BUTTON_TEXT();
    static int KEEP_BUTTON_SIZE();
    static bool ID_CARD_PRESENT();
    static bool KEEP_BUTTON_LEFT();
    static bool SLOT_MACHINE_OFF();
    static int SHOWROOM_WALK_SPEED_INCREASE();
    static bool FORCE_SHOWROOM_AFTER_KEEPING();
    static int CAR_VALUE_MULTIPLIER();
    static bool BONUS_LEVEL_GIF();  // read guarded
    static int LEVEL_SET_VARIANT();
    static int IS_LEVEL_START();  // read guarded
    static int IS_TIMER();  // read guarded
    static int BONUS_LEVEL_SKIPBUTTON();
    static int SUB_LEVEL_VARIANTS();
    static int RUNNER_CAMERA_ZOOM();
    static int META_CAMERA_ZOOM();  // read guarded
    static bool FURNITURE_RV_ON();  // read guarded
    static bool SEGWAY_RV_ON();  // read guarded
    static bool SKIN_RV_ON();  // read guarded
    static int RATING_LAUNCH_FIRST_LEVEL_DELAY();
    static int RATING_NEXT_LEVEL_DELAY();
    static int RATING_SESSION_FIRST_LEVEL_DELAY();
    static bool SHADOWS_ENABLE();
    static int NO_AD_POPUP_TRIGGER();
    static int NO_AD_POPUP_FREQUENCY();
    static int NO_AD_POPUP_LEVEL_START();
    static int IS_TIMER_AFTER_DAY_TWO();  // read guarded
    static int IS_TIMER_DAY_TWO();  // read guarded
    static int IS_TIMER_DAY_ONE();  // read guarded
    static bool ENABLE_NEW_FTUE();
    static int IS_TIMER_LEVELTEN();  // read guarded
    static int IS_TIMER_BEFORE_LEVELTEN();  // read guarded
    static bool ENABLE_DAILY_TIMER();  // read guarded
    static bool CHESTROOM_AUTOWIN();
    static bool CINEMATIC_AUTOSKIP();
};

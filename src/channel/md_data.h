#pragma once
// Names of the channel events and of their attribute keys. Only the first
// three events and the "level" and "type" keys are sent by the game; the
// rest belong to the channel's reporting scheme.

class MDData {
public:
    MDData() = delete;

    static constexpr const char* Event_app_loading_show = "app_loading_show";  // the loader scene starts
    static constexpr const char* Event_app_home_show = "app_home_show";        // the main scene starts
    static constexpr const char* Event_self_ingame = "self_ingame";            // a car is revealed
    static constexpr const char* Event_self_loading_success = "self_loading_success";

    static constexpr const char* Key_level = "level";
    static constexpr const char* Key_type = "type";
    static constexpr const char* Key_time = "time";
    static constexpr const char* Key_phone = "phone";
};

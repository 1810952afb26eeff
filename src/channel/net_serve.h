#pragma once
// What the game knows about its distribution channel and the network:
// whether the device is online, which channel family the build is published
// on (oppo and xiaomi channels place plaques and the mini video differently),
// whether video buttons carry their video icon (the server switch "vlogo"),
// the plaque interval of the server configuration ("cp"), and the
// configuration file shipped with the app ("gameconfig.json").
//
// Everything is static. The stepped routines run on the start-up controller
// (GameController), which lives for the whole run; without one they do not
// run. GameController calls IsHaveNet at start-up and every 15 s while
// offline, so the switches and the file are read at the first check that
// finds the network, and once per run at most.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "channel/game_configs.h"
#include "platform/routine.h"

namespace eng {
class Object;
}

class NetServe {
public:
    NetServe() = delete;
    using TextCallback = std::function<void(const std::string&)>;

    static inline bool isHaveNet = true;             // the channel SDK reports a network
    static inline int GetVideoIconShowTimes = 0;     // retries of the "vlogo" switch
    static inline bool isVideoIconShow = true;       // video buttons carry their video icon
    static inline float showAdPlaqueInterval_Time = 0;    // plaque interval of the "cp" value
    static inline int showAdPlaqueInterval_Time_Times = 0;  // attempts to read it
    static inline bool isGetInfo = false;            // the "cp" value arrived
    static inline int showAdPlaqueInterval_Level = 0;       // plaque interval by level (nothing fills it)
    static inline int showAdPlaqueInterva_Level_Times = 0;
    static inline bool isOppoChanel = false;         // "oppo", "oppo2", "oppoml", "oppomj"
    static inline bool isXiaomiChanel = false;       // "xiaomi", "xiaomimj", "xioamiml", "xmyy"
    static constexpr const char* gameConfigPath = "gameconfig.json";
    // The parsed file: absent until the first online check has read it;
    // empty when the file was missing, unreadable, empty or malformed.
    static inline std::optional<GameConfigs> gameConfig;

    static constexpr const char* kVideoIconSwitch = "vlogo";
    static constexpr const char* kPlaqueIntervalKey = "cp";
    static constexpr const char* kReviewChannel = "common";  // the review package
    static constexpr int kMaxRetries = 5;        // of the switch and of the "cp" reads
    static constexpr float kRetryDelay = 3;      // seconds between them

    // Asks the SDK for the network. Online: sets isHaveNet, starts the
    // "vlogo" and "cp" routines on GameController and reads the file.
    // Offline: clears isHaveNet. Either way sets the channel flags.
    static void IsHaveNet();
    // Sets the channel flags from the SDK's channel name (compared exactly,
    // case-sensitive); "common" switches the review package on
    // (GameController::UsePingCePackage).
    static void ChanelSetting();
    // Reads "gameconfig.json" into gameConfig.
    static void LoadGameConfigs();
    // Reads a file shipped inside the app package (a path relative to the
    // packaged assets folder; one leading "/" is allowed) and calls back
    // with its text, or with "" when it cannot be read. A blank path calls
    // back with "" at once.
    static void LoadStreamingAsset(std::string_view path, TextCallback callback);
    // Reads a URL on GameController and calls back with the body, or with ""
    // on a network or HTTP error (and at once when there is no
    // GameController to host the read).
    static void LoadWebText(std::string url, TextCallback callback);
    // Parses the file's text into gameConfig: blank text gives an empty
    // configuration; so does malformed text, with the error logged.
    static void onLoadedGameConfig(const std::string& text);

    // The stepped routines. "vlogo": "0" hides the video icons, "1" shows
    // them, anything else is read again 3 s later, at most five times in the
    // run. "cp": asks for the server configuration up to five times, 3 s
    // apart, until a value arrives; a decimal number is kept as the plaque
    // interval.
    static eng::Routine IsVideoIconShow();
    static eng::Routine GetAdPlaqueInterval_Time2();

    // Back to the values a new process starts with (tests; a restart).
    static void Reset();

private:
    static eng::Routine LoadWebTextRoutine(std::string url, TextCallback callback, const eng::Object* host);
};

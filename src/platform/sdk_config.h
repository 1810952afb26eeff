#pragma once
// Settings of the two simulated SDKs (the publisher's mediation SDK and the
// distribution channel's SDK), read from the JSON file given by
// --sdk-config. docs/SDK_CONFIG.md documents every key with its default.
//
// A bad file never stops the game: a missing or unreadable file, or text that
// is not a JSON object, gives the defaults and an error message; unknown keys
// and values of the wrong kind are warned about in the engine log and the
// rest of the file applies.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class World;
class EventLog;

// What an ad request comes to. The numbers are the channel SDK's result
// codes as its callbacks deliver them.
enum class AdResult : int {
    NotReady = -1,  // nothing loaded for that position (or no network)
    Success = 0,    // shown to the end: a rewarded video pays out
    Failed = 1,     // could not be shown, or was left early
};
std::string_view AdResultName(AdResult r);  // "not_ready", "success", "failed"

// A remote-configuration value as the configuration holds it.
using RemoteValue = std::variant<bool, long long, double, std::string>;
using RemoteValues = std::map<std::string, RemoteValue, std::less<>>;

// How a held value reads as each type. Remote configurations often carry
// numbers and flags as text, so "2" reads as the int 2 and "true" or "1" as
// true; a value that does not fit the type (an int out of range, a
// fraction, other text) reads as absent and the caller's default applies.
std::optional<int> RemoteAsInt(const RemoteValue& v);
std::optional<float> RemoteAsFloat(const RemoteValue& v);
std::optional<bool> RemoteAsBool(const RemoteValue& v);
std::string RemoteAsString(const RemoteValue& v);

struct MediationSdkConfig {
    bool initialised = true;       // the remote configuration arrives at all
    int initDelayFrames = 1;       // frames after start-up until it arrives (at least 1)
    RemoteValues remote;           // the remote-tuned values it then holds
    bool gdprRegion = false;       // the player is in a GDPR-protected region
    bool bannerLoads = true;
    bool interstitialReady = true;
    int interstitialFrames = 1;      // frames an interstitial stays up (at least 1)
    double interstitialSeconds = 0;  // and at least this much real time
    AdResult rewardedResult = AdResult::Success;
};

// Which levels a position may open at.
struct LevelRule {
    int minLevel = 1;          // used when `levels` is empty
    std::vector<int> levels;   // when given: exactly these levels
    bool Allows(int level) const;
};

struct ChannelIdentity {
    std::string packageName = "com.showroomrush.sim";
    std::string projectId = "0";
    std::string imei = "000000000000000";
    std::string appId = "0";
    std::string appName = "Showroom Rush";
    std::string appKey;
    std::string lsn;
};

struct ChannelSdkConfig {
    std::string name = "sim";
    bool network = true;
    double networkUpAfter = -1;  // >= 0 with network off: seconds after start-up until it comes up

    // Ads.
    bool allReady = true;                     // every position is ready while online ...
    std::set<std::string, std::less<>> ready;     // ... or only these
    std::set<std::string, std::less<>> notReady;  // never ready
    AdResult result = AdResult::Success;      // what a ready full-screen ad comes to
    std::map<std::string, AdResult, std::less<>> results;  // per position
    std::set<std::string, std::less<>> banners{"banner"};  // positions that are banners
    LevelRule levelRule;                      // for positions without their own
    std::map<std::string, LevelRule, std::less<>> levelRules;
    int adFrames = 1;       // frames a full-screen ad stays up
    double adSeconds = 0;   // and at least this much real time

    // Switches and server values.
    std::map<std::string, std::string, std::less<>> switches;
    double switchDelay = 0;
    std::map<std::string, std::string, std::less<>> serverValues;
    double serverDelay = 0;
    bool serverArrives = true;
    bool garbageAnswers = false;  // switches and server values answer unreadable text

    ChannelIdentity identity;
    bool exitDialog = false;    // the SDK has its own exit dialog
    bool exitConfirms = false;  // ... and the simulated player confirms it (the game quits)
    bool moreGames = false;     // the SDK supports a more-games button
    bool vibrateFails = false;  // every vibrate request fails
};

struct SdkConfig {
    MediationSdkConfig mediation;
    ChannelSdkConfig channel;

    // Reads the --sdk-config file; an empty path gives the defaults without
    // an error. On failure the defaults are returned and `*error` says why,
    // naming the file.
    static SdkConfig Load(const std::string& path, std::string* error);
    // Same for text in hand; `source` names it in messages.
    static SdkConfig Parse(std::string_view text, std::string_view source, std::string* error);
};

// Installs the simulated mediation and channel SDKs into a world (once;
// later calls warn and do nothing). `log` may be null: then no event is
// written anywhere. The log must outlive the world.
void InstallSdks(World& world, const SdkConfig& config, EventLog* log);

}  // namespace eng

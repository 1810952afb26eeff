/*
 * Checks the network and, when there is one, starts two polling routines against the channel SDK
 * and reads the shipped configuration file; the channel flags are set on either outcome. Results
 * land in static members, so the retry counters and the isGetInfo flag outlive the routine that
 * changed them. A retry is a fresh routine started through StartOnHost, not a loop. File text
 * travels from LoadStreamingAsset through LoadWebText and its waiting routine to
 * onLoadedGameConfig, which leaves gameConfig filled for good, blank and malformed text alike.
 */
#include "channel/net_serve.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>

#include "channel/debug.h"
#include "channel/game_controller.h"
#include "channel/platform.h"
#include "platform/channel_sdk.h"
#include "platform/log.h"
#include "platform/web.h"

namespace {

constexpr std::array<std::string_view, 4> kOppoChannels{"oppo", "oppo2", "oppoml", "oppomj"};
// Entries count only in the exact spelling given, "xioamiml" included. Keep the array size equal
// to the number of entries: a spare slot would be an empty string and would match an empty channel
// name.
constexpr std::array<std::string_view, 4> kXiaomiChannels{"xiaomi", "xiaomimj", "xioamiml", "xmyy"};

bool Contains(const auto& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The result is a view into the caller's characters and must not outlive them. The cast is needed
// because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool Blank(std::string_view s) { return Trim(s).empty(); }

// A decimal number ("30", "-1.5", " 12 "); no hex, no exponent-only text,
// nothing after the number, nothing that does not fit a float.
std::optional<float> ParseDecimal(std::string_view text) {
    text = Trim(text);
    // std::from_chars takes no leading plus sign, so "+2.5" is cut to "2.5" first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // "30s" parses as 30 but stops before the "s", "1e99" is out of range for a float, and "inf"
    // parses without an error yet is not finite; each needs its own test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

void StartOnHost(eng::Routine routine) {
    if (GameController* host = GameController::Instance()) host->StartCoroutine(std::move(routine));
}

}  // namespace

void NetServe::IsHaveNet() {
    if (eng::ChannelSdk::Get().IsHaveNet()) {
        isHaveNet = true;
        StartOnHost(IsVideoIconShow());
        StartOnHost(GetAdPlaqueInterval_Time2());
        LoadGameConfigs();
    } else {
        isHaveNet = false;
    }
    ChanelSetting();
}

void NetServe::ChanelSetting() {
    const std::string name = Platform::GetChannel();
    // Both flags are assigned anew at every call, so a name in neither list clears them.
    isOppoChanel = Contains(kOppoChannels, name);
    isXiaomiChanel = Contains(kXiaomiChannels, name);
    if (name == kReviewChannel)
        if (GameController* host = GameController::Instance()) host->UsePingCePackage();
}

void NetServe::LoadGameConfigs() { LoadStreamingAsset(gameConfigPath, onLoadedGameConfig); }

void NetServe::LoadStreamingAsset(std::string_view path, TextCallback callback) {
    // Has to come before path.front() below, which is undefined on an empty view.
    if (Blank(path)) {
        if (callback) callback(std::string());
        return;
    }
    // The packaged folder's URL already ends in the folder; a path that
    // begins with "/" is still inside it.
    if (path.front() == '/') path.remove_prefix(1);
    LoadWebText(eng::WebRequest::AssetUrl(path), std::move(callback));
}

void NetServe::LoadWebText(std::string url, TextCallback callback) {
    GameController* host = GameController::Instance();
    if (!host) {
        eng::log::Warning("NetServe: no GameController to read " + url + " on");
        if (callback) callback(std::string());
        return;
    }
    host->StartCoroutine(LoadWebTextRoutine(std::move(url), std::move(callback), host));
}

// The URL and the callback are taken by value so that the coroutine frame owns them across the
// wait.
eng::Routine NetServe::LoadWebTextRoutine(std::string url, TextCallback callback, const eng::Object* host) {
    // The optional tells "no answer yet" (nullopt) from "failed or empty" (""), which a plain
    // string could not. The response lambda shares ownership, so its target exists even if this
    // routine is gone first.
    auto body = std::make_shared<std::optional<std::string>>();
    eng::WebRequest::Get(
        url, 0, [body](const eng::WebResponse& r) { *body = r.ok() ? r.text : std::string(); }, host);
    // The condition captures a plain pointer: this compiler mishandles
    // awaited temporaries that own resources. `body` outlives the wait.
    const std::optional<std::string>* read = body.get();
    co_await eng::WaitUntil{[read] { return read->has_value(); }};
    if (callback) callback(**body);
}

void NetServe::onLoadedGameConfig(const std::string& text) {
    if (Blank(text)) {
        gameConfig = GameConfigs{};
        return;
    }
    std::string error;
    std::optional<GameConfigs> parsed = GameConfigs::Parse(text, gameConfigPath, &error);
    if (!parsed) {
        // A broken file must not stop the game: it plays with the defaults.
        debug::LogError(error + "; the channel configuration is left empty", debug::red);
        // Both paths now hold a value, so a bad file still marks the configuration as read.
        parsed.emplace();
    }
    gameConfig = std::move(parsed);
}

eng::Routine NetServe::IsVideoIconShow() {
    GameController* host = GameController::Instance();
    if (!host) co_return;
    auto answer = std::make_shared<std::optional<std::string>>();
    eng::ChannelSdk::Get().GetCustomSwitch(kVideoIconSwitch, host,
                                           [answer](const std::string& value) { *answer = value; });
    const std::optional<std::string>* heard = answer.get();  // see LoadWebTextRoutine
    co_await eng::WaitUntil{[heard] { return heard->has_value(); }};
    if (**answer == "0") {
        isVideoIconShow = false;
        co_return;
    }
    if (**answer == "1") {
        isVideoIconShow = true;
        co_return;
    }
    // An answer such as "" costs one retry. The static counter goes from 1 to 5 over the first
    // five, with a wait and a new request after each; the sixth makes it 6 and ends the chain with
    // isVideoIconShow unchanged.
    if (++GetVideoIconShowTimes > kMaxRetries) co_return;
    co_await eng::WaitForSeconds{kRetryDelay};
    StartOnHost(IsVideoIconShow());
}

eng::Routine NetServe::GetAdPlaqueInterval_Time2() {
    // Calls 1 to 5 pass and the sixth ends here. The first waits 0 s and the later ones 3 s, so
    // requests go out at about 0, 3, 6, 9 and 12 s unless a value arrives.
    if (++showAdPlaqueInterval_Time_Times > kMaxRetries) co_return;
    co_await eng::WaitForSeconds{showAdPlaqueInterval_Time_Times == 1 ? 0.0f : kRetryDelay};
    // Tested after the wait, since the answer to the previous attempt may have come meanwhile.
    if (isGetInfo) co_return;
    GameController* host = GameController::Instance();
    if (!host) co_return;
    eng::ChannelSdk& sdk = eng::ChannelSdk::Get();
    // Set before InitGameConfig so that a quick answer finds its handler. The lambda captures
    // nothing and writes statics, so it does not depend on this routine's frame. A value that is
    // not a decimal number leaves isGetInfo false and the attempts go on.
    sdk.SetGameConfigCallback(host, [](bool arrived) {
        if (!arrived) return;
        if (std::optional<float> interval = ParseDecimal(eng::ChannelSdk::Get().GetConfigValue(kPlaqueIntervalKey))) {
            showAdPlaqueInterval_Time = *interval;
            isGetInfo = true;
        }
    });
    sdk.InitGameConfig();
    // Started without knowing the answer; the next routine checks isGetInfo itself.
    StartOnHost(GetAdPlaqueInterval_Time2());
}

// Only values go back: a routine already waiting is not stopped here. GameConfigs::channelCfg is
// cleared too, although it belongs to another class.
void NetServe::Reset() {
    isHaveNet = true;
    GetVideoIconShowTimes = 0;
    isVideoIconShow = true;
    showAdPlaqueInterval_Time = 0;
    showAdPlaqueInterval_Time_Times = 0;
    isGetInfo = false;
    showAdPlaqueInterval_Level = 0;
    showAdPlaqueInterva_Level_Times = 0;
    isOppoChanel = false;
    isXiaomiChanel = false;
    gameConfig.reset();
    GameConfigs::channelCfg.reset();
}

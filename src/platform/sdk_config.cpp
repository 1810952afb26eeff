/*
 * Turns the JSON settings text into an SdkConfig and installs the two simulated SDKs built from
 * it. Load reads the file and hands its text to Parse, which starts from a default-constructed
 * config and lets one Read function per section overwrite fields in place. A Reader carries the
 * source name and checks each value's kind before storing it, so a value it refuses leaves the
 * earlier one standing and logs a warning with the dotted path. Failures that reject the whole
 * text go to the error string instead of the log. The RemoteAs functions convert held values on
 * request and also serve here to check remote keys while they are read.
 */
#include "platform/sdk_config.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/channel_sdk.h"
#include "platform/log.h"
#include "platform/mediation_sdk.h"
#include "platform/world.h"

namespace eng {

// Reader::Result compares configuration text with these names, so changing one also changes what
// the file accepts. The return after the switch covers an int value outside the three enumerators,
// which the enum can hold.
std::string_view AdResultName(AdResult r) {
    switch (r) {
        case AdResult::NotReady: return "not_ready";
        case AdResult::Success: return "success";
        case AdResult::Failed: return "failed";
    }
    return "failed";
}

// A non-empty list overrides minLevel entirely: with levels {3, 5} and minLevel 1, level 4 is
// refused and level 5 allowed. With no list, minLevel itself is allowed.
bool LevelRule::Allows(int level) const {
    if (!levels.empty()) return std::find(levels.begin(), levels.end(), level) != levels.end();
    return level >= minLevel;
}

// ---- reading remote values ----------------------------------------------------------

namespace {

// Succeeds only if the number uses up the whole text. As an int, "12" gives 12, while "12a",
// "2.5", " 2" and "+2" give nothing; so does a number too large for T, through the error code.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T out{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// A held bool falls through every branch and reads as absent; it is not turned into 0 or 1.
std::optional<int> RemoteAsInt(const RemoteValue& v) {
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (auto* i = std::get_if<long long>(&v)) {
        if (*i < lo || *i > hi) return std::nullopt;
        return static_cast<int>(*i);
    }
    if (auto* d = std::get_if<double>(&v)) {
        // A double counts only if it is whole and in range: 3.0 reads as 3, 2.5 as absent. The
        // checks must come before the cast, since casting a double outside int's range is
        // undefined. Infinity equals its own trunc, so it needs a test of its own.
        if (!std::isfinite(*d) || std::trunc(*d) != *d || *d < lo || *d > hi) return std::nullopt;
        return static_cast<int>(*d);
    }
    // Text is held to a stricter form than a double: "2" reads as 2, but "2.0" is absent because
    // parsing stops at the point.
    if (auto* s = std::get_if<std::string>(&v)) return ParseWhole<int>(*s);
    return std::nullopt;
}

std::optional<float> RemoteAsFloat(const RemoteValue& v) {
    if (auto* i = std::get_if<long long>(&v)) return static_cast<float>(*i);
    if (auto* d = std::get_if<double>(&v)) return static_cast<float>(*d);
    if (auto* s = std::get_if<std::string>(&v)) {
        auto d = ParseWhole<double>(*s);
        // from_chars accepts "inf" and "nan" as doubles, so text needs the finite check as well.
        if (d && std::isfinite(*d)) return static_cast<float>(*d);
    }
    return std::nullopt;
}

// A held double is never a flag, so 1.0 reads as absent although the integer 1 and the text "1"
// both read as true. Text is compared without regard to case.
std::optional<bool> RemoteAsBool(const RemoteValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<long long>(&v)) {
        if (*i == 0 || *i == 1) return *i == 1;
        return std::nullopt;
    }
    if (auto* s = std::get_if<std::string>(&v)) {
        std::string l = Lower(*s);
        if (l == "true" || l == "1") return true;
        if (l == "false" || l == "0") return false;
    }
    return std::nullopt;
}

std::string RemoteAsString(const RemoteValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
    // By this point only the double alternative is left. Another alternative added to RemoteValue
    // would need its own branch above, or this get would throw.
    return fmt::format("{}", std::get<double>(v));
}

// ---- the file -------------------------------------------------------------------------

namespace {

using json = nlohmann::json;

// Reads one section, warning about everything it cannot use: the value
// concerned keeps its default.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    void Warn(const std::string& path, const std::string& message) const {
        log::Warning("sdk config " + source_ + ": " + path + ": " + message);
    }

    bool IsObject(const json& j, const std::string& path) const {
        if (j.is_object()) return true;
        Warn(path, "expected an object; using the defaults");
        return false;
    }
    // Warns about every key of `j` not in `known`.
    void CheckKeys(const json& j, const std::string& path, std::initializer_list<std::string_view> known) const {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                Warn(Join(path, it.key()), "unknown key, ignored");
    }

    // The top level passes an empty path, which must not produce a leading dot: "" and "channel"
    // give "channel", then "channel" and "name" give "channel.name".
    static std::string Join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }

    // The contains test is required, not just a shortcut: operator[] on a const json is undefined
    // for a missing key. An explicit null counts as present and gets the warning. The readers
    // below follow the same pattern.
    void Bool(const json& j, const std::string& path, const char* key, bool& out) const {
        if (!j.contains(key)) return;
        const json& v = j[key];
        if (v.is_boolean()) out = v.get<bool>();
        else Warn(Join(path, key), "expected true or false");
    }
    void Int(const json& j, const std::string& path, const char* key, int& out, int min) const {
        if (!j.contains(key)) return;
        const json& v = j[key];
        // The comparison is made in long long before narrowing, so 3000000000 is refused instead
        // of wrapping to a negative int. A number written as 2.0 is a floating-point value to the
        // JSON library and is refused too.
        if (v.is_number_integer() && v.get<long long>() >= min && v.get<long long>() <= std::numeric_limits<int>::max())
            out = static_cast<int>(v.get<long long>());
        else Warn(Join(path, key), fmt::format("expected a whole number of at least {}", min));
    }
    // Whole numbers are accepted as well as fractions, and min itself is allowed.
    void Seconds(const json& j, const std::string& path, const char* key, double& out, double min) const {
        if (!j.contains(key)) return;
        const json& v = j[key];
        if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= min) out = v.get<double>();
        else Warn(Join(path, key), fmt::format("expected a number of at least {}", min));
    }
    void String(const json& j, const std::string& path, const char* key, std::string& out) const {
        if (!j.contains(key)) return;
        const json& v = j[key];
        if (v.is_string()) out = v.get<std::string>();
        else Warn(Join(path, key), "expected a string");
    }
    // Returns whether out was written, so callers filling a map can skip a bad entry.
    bool Result(const json& v, const std::string& path, AdResult& out) const {
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            for (AdResult r : {AdResult::Success, AdResult::Failed, AdResult::NotReady})
                if (s == AdResultName(r)) { out = r; return true; }
        }
        Warn(path, "expected \"success\", \"failed\" or \"not_ready\"");
        return false;
    }
    void StringSet(const json& v, const std::string& path, std::set<std::string, std::less<>>& out) const {
        if (!v.is_array()) { Warn(path, "expected a list of position names"); return; }
        // The list replaces the earlier set and is not merged with it: a banners list of
        // ["bottom"] drops the default "banner", and an empty list leaves the set empty. The kind
        // check comes first so that a value that is not a list keeps the old set.
        out.clear();
        for (const json& e : v) {
            if (e.is_string()) out.insert(e.get<std::string>());
            else Warn(path, "ignoring an entry that is not a string");
        }
    }
    // Text values; numbers and flags are taken as their text.
    void TextMap(const json& v, const std::string& path, std::map<std::string, std::string, std::less<>>& out) const {
        if (!IsObject(v, path)) return;
        // Entries are added to or overwrite those already in the map. The integer test must
        // precede is_number, which is true for integers too; 5 becomes "5" and true becomes
        // "true". Null, lists and objects are skipped with a warning.
        for (auto it = v.begin(); it != v.end(); ++it) {
            const json& e = it.value();
            if (e.is_string()) out[it.key()] = e.get<std::string>();
            else if (e.is_number_integer()) out[it.key()] = std::to_string(e.get<long long>());
            else if (e.is_number()) out[it.key()] = fmt::format("{}", e.get<double>());
            else if (e.is_boolean()) out[it.key()] = e.get<bool>() ? "true" : "false";
            else Warn(Join(path, it.key()), "expected a string");
        }
    }
    // A number gives a minimum level and a list gives the exact levels. The result is built aside
    // and out is written only on success, so one bad list entry rejects the whole rule and leaves
    // out as it was.
    bool Rule(const json& v, const std::string& path, LevelRule& out) const {
        if (v.is_number_integer()) {
            // Starting from a fresh rule clears any list in out, which would otherwise take
            // precedence over the new minimum in Allows.
            out = LevelRule{};
            out.minLevel = static_cast<int>(std::clamp<long long>(v.get<long long>(), std::numeric_limits<int>::min(),
                                                                  std::numeric_limits<int>::max()));
            return true;
        }
        if (v.is_array()) {
            LevelRule r;
            for (const json& e : v) {
                if (!e.is_number_integer()) { Warn(path, "expected whole level numbers"); return false; }
                // Levels beyond int's range are pinned to its ends instead of wrapping, so
                // 3000000000 becomes 2147483647.
                r.levels.push_back(static_cast<int>(std::clamp<long long>(
                    e.get<long long>(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
            }
            // An empty list cannot be stored as a rule, because Allows treats empty levels as "use
            // minLevel" and would open the position from level 1 up.
            if (r.levels.empty()) { Warn(path, "an empty list would never allow the position; ignored"); return false; }
            out = r;
            return true;
        }
        Warn(path, "expected a minimum level or a list of levels");
        return false;
    }

private:
    std::string source_;
};

void ReadRemote(const Reader& rd, const json& j, const std::string& path, RemoteValues& out) {
    if (!rd.IsObject(j, path)) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        const std::string where = Reader::Join(path, key);
        RemoteValue value;
        // Each value keeps the kind it has in the JSON. The unsigned case must come before the
        // integer one, which also matches unsigned numbers: a value above long long's maximum
        // would turn negative there, so it is held as a double.
        if (v.is_boolean()) value = v.get<bool>();
        else if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(
                                                                            std::numeric_limits<long long>::max()))
            value = v.get<double>();
        else if (v.is_number_integer()) value = v.get<long long>();
        else if (v.is_number()) value = v.get<double>();
        else if (v.is_string()) value = v.get<std::string>();
        else { rd.Warn(where, "expected a bool, a number or a string; ignored"); continue; }
        // The prefix names the type the game reads the key as.
        if (key.starts_with("I_") && !RemoteAsInt(value)) rd.Warn(where, "does not read as an int; the game's default applies");
        if (key.starts_with("B_") && !RemoteAsBool(value)) rd.Warn(where, "does not read as a bool; the game's default applies");
        // The value is stored even after a warning above; the typed read then finds it absent. For
        // an I_ key, the text "2" passes quietly while 2.5 warns.
        out[key] = std::move(value);
    }
}

void ReadMediation(const Reader& rd, const json& j, MediationSdkConfig& m) {
    const std::string path = "mediation";
    if (!rd.IsObject(j, path)) return;
    // This list has to match the keys read below. A key read but not listed would take effect and
    // still be reported as ignored.
    rd.CheckKeys(j, path, {"initialised", "init_delay_frames", "remote", "gdpr_region", "banner_loads",
                           "interstitial_ready", "interstitial_frames", "interstitial_seconds",
                           "rewarded_result"});
    rd.Bool(j, path, "initialised", m.initialised);
    rd.Int(j, path, "init_delay_frames", m.initDelayFrames, 1);
    if (j.contains("remote")) ReadRemote(rd, j["remote"], path + ".remote", m.remote);
    rd.Bool(j, path, "gdpr_region", m.gdprRegion);
    rd.Bool(j, path, "banner_loads", m.bannerLoads);
    rd.Bool(j, path, "interstitial_ready", m.interstitialReady);
    rd.Int(j, path, "interstitial_frames", m.interstitialFrames, 1);
    rd.Seconds(j, path, "interstitial_seconds", m.interstitialSeconds, 0);
    if (j.contains("rewarded_result")) rd.Result(j["rewarded_result"], path + ".rewarded_result", m.rewardedResult);
}

void ReadAds(const Reader& rd, const json& j, ChannelSdkConfig& c) {
    const std::string path = "channel.ads";
    if (!rd.IsObject(j, path)) return;
    rd.CheckKeys(j, path, {"ready", "not_ready", "result", "results", "banners", "min_level", "levels",
                           "show_frames", "show_seconds"});
    if (j.contains("ready")) {
        const json& r = j["ready"];
        if (r.is_string() && r.get<std::string>() == "all") {
            c.allReady = true;
            c.ready.clear();
        } else if (r.is_array()) {
            // Naming positions switches off the all-ready default, so an empty list means that no
            // position is named as ready. Any other kind of value changes neither field.
            c.allReady = false;
            rd.StringSet(r, path + ".ready", c.ready);
        } else {
            rd.Warn(path + ".ready", "expected \"all\" or a list of position names");
        }
    }
    if (j.contains("not_ready")) rd.StringSet(j["not_ready"], path + ".not_ready", c.notReady);
    if (j.contains("result")) rd.Result(j["result"], path + ".result", c.result);
    if (j.contains("results") && rd.IsObject(j["results"], path + ".results")) {
        for (auto it = j["results"].begin(); it != j["results"].end(); ++it) {
            // Reading into a local first means a bad result creates no map entry, and the other
            // positions still apply.
            AdResult r{};
            if (rd.Result(it.value(), path + ".results." + it.key(), r)) c.results[it.key()] = r;
        }
    }
    if (j.contains("banners")) rd.StringSet(j["banners"], path + ".banners", c.banners);
    if (j.contains("min_level")) {
        // Starting from the current minimum keeps it when the value is refused. The lower bound is
        // int's own minimum, so zero and negative levels are accepted. The rule is then rebuilt so
        // that only a minimum remains.
        int min = c.levelRule.minLevel;
        rd.Int(j, path, "min_level", min, std::numeric_limits<int>::min());
        c.levelRule = LevelRule{};
        c.levelRule.minLevel = min;
    }
    if (j.contains("levels") && rd.IsObject(j["levels"], path + ".levels")) {
        for (auto it = j["levels"].begin(); it != j["levels"].end(); ++it) {
            // A refused rule is not stored, so its position gets no entry of its own in
            // levelRules.
            LevelRule r;
            if (rd.Rule(it.value(), path + ".levels." + it.key(), r)) c.levelRules[it.key()] = r;
        }
    }
    rd.Int(j, path, "show_frames", c.adFrames, 1);
    rd.Seconds(j, path, "show_seconds", c.adSeconds, 0);
}

// Identity fields take strings only. Unlike the text maps, an app_id written as the number 123 is
// refused with a warning and the default stays.
void ReadIdentity(const Reader& rd, const json& j, ChannelIdentity& id) {
    const std::string path = "channel.identity";
    if (!rd.IsObject(j, path)) return;
    rd.CheckKeys(j, path, {"package_name", "project_id", "imei", "app_id", "app_name", "app_key", "lsn"});
    rd.String(j, path, "package_name", id.packageName);
    rd.String(j, path, "project_id", id.projectId);
    rd.String(j, path, "imei", id.imei);
    rd.String(j, path, "app_id", id.appId);
    rd.String(j, path, "app_name", id.appName);
    rd.String(j, path, "app_key", id.appKey);
    rd.String(j, path, "lsn", id.lsn);
}

void ReadChannel(const Reader& rd, const json& j, ChannelSdkConfig& c) {
    const std::string path = "channel";
    if (!rd.IsObject(j, path)) return;
    rd.CheckKeys(j, path, {"name", "network", "network_up_after", "ads", "switches", "switch_delay", "server",
                           "server_delay", "server_arrives", "garbage_answers", "identity", "exit_dialog",
                           "exit_confirms", "more_games", "vibrate_fails"});
    rd.String(j, path, "name", c.name);
    rd.Bool(j, path, "network", c.network);
    // The default of -1 cannot be written in the file: a negative number draws a warning, though
    // the field then still holds -1.
    rd.Seconds(j, path, "network_up_after", c.networkUpAfter, 0);
    if (j.contains("ads")) ReadAds(rd, j["ads"], c);
    if (j.contains("switches")) rd.TextMap(j["switches"], path + ".switches", c.switches);
    rd.Seconds(j, path, "switch_delay", c.switchDelay, 0);
    if (j.contains("server")) rd.TextMap(j["server"], path + ".server", c.serverValues);
    rd.Seconds(j, path, "server_delay", c.serverDelay, 0);
    rd.Bool(j, path, "server_arrives", c.serverArrives);
    rd.Bool(j, path, "garbage_answers", c.garbageAnswers);
    if (j.contains("identity")) ReadIdentity(rd, j["identity"], c.identity);
    rd.Bool(j, path, "exit_dialog", c.exitDialog);
    rd.Bool(j, path, "exit_confirms", c.exitConfirms);
    rd.Bool(j, path, "more_games", c.moreGames);
    rd.Bool(j, path, "vibrate_fails", c.vibrateFails);
}

}  // namespace

// Fills *error only when nothing in the text could be used; problems with single values reach the
// log and leave *error empty. The error is cleared first so that a message from an earlier call is
// not taken for this one. A null error is accepted.
SdkConfig SdkConfig::Parse(std::string_view text, std::string_view source, std::string* error) {
    SdkConfig config;
    if (error) error->clear();
    json root;
    try {
        // Only the parse needs the try block, since the readers check a value's kind before
        // converting it. Nothing has been written to config when it throws, so the catch returns
        // pure defaults.
        root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        if (error) *error = "sdk config " + std::string(source) + ": not valid JSON: " + e.what() + "; using the defaults";
        return config;
    }
    if (!root.is_object()) {
        if (error) *error = "sdk config " + std::string(source) + ": expected a JSON object at the top; using the defaults";
        return config;
    }
    Reader rd{std::string(source)};
    rd.CheckKeys(root, "", {"mediation", "channel"});
    if (root.contains("mediation")) ReadMediation(rd, root["mediation"], config.mediation);
    if (root.contains("channel")) ReadChannel(rd, root["channel"], config.channel);
    return config;
}

SdkConfig SdkConfig::Load(const std::string& path, std::string* error) {
    if (error) error->clear();
    if (path.empty()) return SdkConfig{};
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    // On some platforms a directory opens as a stream without an error, so it is tested
    // separately. The error_code overload keeps that test from throwing.
    if (!in || std::filesystem::is_directory(path, ec)) {
        if (error) *error = "sdk config " + path + ": cannot be read; using the defaults";
        return SdkConfig{};
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only the input stream is tested. Copying an empty file sets the fail bit on the output
    // stream, which is not an input error; the empty text goes on to Parse and is reported there
    // as invalid JSON.
    if (in.bad()) {
        if (error) *error = "sdk config " + path + ": cannot be read; using the defaults";
        return SdkConfig{};
    }
    return Parse(text.str(), path, error);
}

void InstallSdks(World& world, const SdkConfig& config, EventLog* log) {
    // Either SDK being present stops the whole call, so a world that has only one of them does not
    // gain the other here.
    if (world.GetService<SimMediationSdk>() || world.GetService<SimChannelSdk>()) {
        log::Warning("InstallSdks: this world has its SDKs already");
        return;
    }
    // The service must exist in the world before Bind can be given its address. Both SDKs receive
    // the same log pointer, which lets their events go to one place.
    MediationSdk::Bind(world, &world.AddService<SimMediationSdk>(world, config.mediation, log));
    ChannelSdk::Bind(world, &world.AddService<SimChannelSdk>(world, config.channel, log));
}

}  // namespace eng

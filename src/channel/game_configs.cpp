/*
 * Reads the channel configuration text into a list of entries and picks the one for this run.
 * Parse checks each entry through an EntryReader and gives back a whole model or none. The lookups
 * then build dictConfigs from the list on first need, and GetConfigOfChannel keeps its choice in
 * the static channelCfg, which all GameConfigs objects share.
 */
#include "channel/game_configs.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

#include "channel/net_serve.h"
#include "channel/platform.h"

namespace {

using json = nlohmann::json;

constexpr const char* kDefaultEntry = "def";

bool Blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::optional<int> AsInt(const json& v) {
    // The parser stores 5 as unsigned and -5 as signed, so each kind gets its own range test.
    // 3000000000 is above the int maximum and 2.0 is a float, so both give nullopt.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        if (u <= static_cast<unsigned long long>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
    }
    return std::nullopt;
}

// Reads the members of one entry, stopping at the first of the wrong type.
class EntryReader {
public:
    // The entry is held by reference and Fail writes through the error pointer unchecked, so the
    // entry must outlive the reader and the pointer must not be null.
    EntryReader(const json& j, std::string path, std::string* error) : j_(j), path_(std::move(path)), error_(error) {}

    bool ok() const { return ok_; }

    void Text(const char* name, std::string& out) {
        if (const json* v = Member(name)) {
            if (v->is_string()) out = v->get<std::string>();
            else Fail(name, "expected a text", *v);
        }
    }
    void Flag(const char* name, bool& out) {
        if (const json* v = Member(name)) {
            if (v->is_boolean()) out = v->get<bool>();
            else Fail(name, "expected true or false", *v);
        }
    }
    void Whole(const char* name, int& out) {
        if (const json* v = Member(name)) {
            if (auto n = AsInt(*v)) out = *n;
            else Fail(name, "expected a whole number in the range of an int", *v);
        }
    }

private:
    // The member, or null when it is missing, null, or an earlier one failed.
    const json* Member(const char* name) {
        if (!ok_) return nullptr;
        auto it = j_.find(name);
        // Returning null here leaves the caller's field untouched, which is how a missing member
        // keeps its initial value.
        if (it == j_.end() || it->is_null()) return nullptr;
        return &*it;
    }
    void Fail(const char* name, const char* what, const json& v) {
        ok_ = false;
        std::string shown = v.dump();
        // Long values are cut so the message stays short: 50 bytes become the first 37 plus three
        // dots, 40 in all.
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        *error_ = path_ + "." + name + ": " + what + ", found " + shown;
    }

    const json& j_;
    std::string path_;
    std::string* error_;
    bool ok_ = true;
};

}  // namespace

std::optional<GameConfigs> GameConfigs::Parse(std::string_view text, std::string_view source, std::string* error) {
    std::string local;
    // A caller that wants no message passes null; the local string then takes it, so the code
    // below can write without testing.
    if (!error) error = &local;
    const std::string file(source);
    json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (root.is_discarded()) {
        *error = file + ": not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        *error = file + ": the top level must be an object with a \"configs\" list";
        return std::nullopt;
    }
    GameConfigs out;
    auto list = root.find("configs");
    // A file without a list is still valid and gives an empty model, whose lookups end at the
    // built-in default.
    if (list == root.end() || list->is_null()) return out;
    if (!list->is_array()) {
        *error = file + ": configs: expected a list of channel entries";
        return std::nullopt;
    }
    out.configs.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        const std::string path = file + ": configs[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            *error = path + ": expected an object";
            return std::nullopt;
        }
        ChannelConfig c;
        EntryReader rd(e, path, error);
        rd.Text("channel", c.channel);
        rd.Whole("initCoin", c.initCoin);
        rd.Whole("initGems", c.initGems);
        rd.Flag("iap", c.iap);
        rd.Flag("skipIAP", c.skipIAP);
        rd.Flag("notify", c.notify);
        rd.Flag("oppoHutui", c.oppoHutui);
        rd.Flag("allUnlock", c.allUnlock);
        rd.Flag("wxLogin", c.wxLogin);
        rd.Flag("skipAd", c.skipAd);
        rd.Flag("skipPlaqueAd", c.skipPlaqueAd);
        rd.Flag("tool", c.tool);
        rd.Text("contact_us", c.contact_us);
        // One wrong member rejects the whole file, including the entries already read.
        if (!rd.ok()) return std::nullopt;
        out.configs.push_back(std::move(c));
    }
    return out;
}

void GameConfigs::FillDictionary() {
    // A filled dictionary is not rebuilt, so entries added to configs after the first lookup are
    // not seen.
    if (configs.empty() || !dictConfigs.empty()) return;
    for (const ChannelConfig& c : configs)
        if (!Blank(c.channel)) dictConfigs.insert_or_assign(c.channel, c);
}

const ChannelConfig& GameConfigs::defaultChannelConfig() {
    FillDictionary();
    auto it = dictConfigs.find(kDefaultEntry);
    return it == dictConfigs.end() ? kDefaultChannelConfig : it->second;
}

const ChannelConfig& GameConfigs::GetConfigOfChannel() {
    if (channelCfg) return *channelCfg;
    FillDictionary();
    auto it = dictConfigs.find(Platform::GetChannel());
    // The entry is copied into the cache, so it stays valid after this object and its dictionary
    // are gone. With only a "def" entry in the file, a channel named "oppo" gets that one.
    channelCfg = it == dictConfigs.end() ? defaultChannelConfig() : it->second;
    return *channelCfg;
}

const ChannelConfig& GameConfigs::channelConfig() {
    // Without a loaded file nothing is cached, so a file that loads later can still decide this
    // run's entry.
    if (NetServe::gameConfig) return NetServe::gameConfig->GetConfigOfChannel();
    return kDefaultChannelConfig;
}

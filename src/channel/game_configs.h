#pragma once
// The model of "gameconfig.json", the per-channel configuration file shipped
// read-only with the app:
//
//   { "configs": [ { "channel": "def", "contact_us": "..." },
//                  { "channel": "oppo", "contact_us": "...", "iap": false } ] }
//
// This run's entry is chosen once, on first use, by the channel name the SDK
// reports: that channel's entry, else the "def" entry, else the built-in
// default. The choice is cached for the whole run, so a file read again
// later does not change it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel/channel_config.h"

class GameConfigs {
public:
    std::vector<ChannelConfig> configs;
    // Channel name -> entry, built from `configs` on first use (not in the
    // file). A later entry of the same name replaces an earlier one; entries
    // with a blank name are left out.
    std::map<std::string, ChannelConfig, std::less<>> dictConfigs;

    // The built-in default: every field at its initial value.
    static inline const ChannelConfig kDefaultChannelConfig{};
    // This run's entry, once chosen.
    static inline std::optional<ChannelConfig> channelCfg;

    // This run's entry: chosen on the first call (from the channel name of
    // Platform::GetChannel) and cached in channelCfg.
    const ChannelConfig& GetConfigOfChannel();
    // The file's "def" entry, or the built-in default when it has none.
    const ChannelConfig& defaultChannelConfig();
    // This run's entry from the loaded file (NetServe::gameConfig), or the
    // built-in default while no file was loaded.
    static const ChannelConfig& channelConfig();

    // Reads the file's text. Broken JSON, or members of the wrong shape or
    // type (a "configs" that is not a list, an entry that is not an object,
    // a text where a flag belongs ...), give nullopt and `*error` naming
    // `source` and the member. Unknown members are ignored and a null member
    // counts as missing. Comments are allowed.
    static std::optional<GameConfigs> Parse(std::string_view text, std::string_view source, std::string* error);

private:
    void FillDictionary();
};

#pragma once
// One channel's entry in the configuration file shipped with the app
// ("gameconfig.json"): what the build does on that channel. The JSON member
// names are the field names; a member missing from an entry keeps the value
// below. The entry named "def" is the default for channels the file does not
// list. Of these only contact_us is read by the game today (the contact line,
// LXFS); the rest are the channel operator's switches, kept so that a file
// written for them loads.
#include <string>

struct ChannelConfig {
    std::string channel;      // the channel name it applies to ("def": the default)
    int initCoin = 0;         // starting coins granted on that channel
    int initGems = 0;         // starting gems
    bool iap = true;          // in-app purchases offered
    bool skipIAP = false;     // purchases granted without payment (review builds)
    bool notify = true;       // local notifications
    bool oppoHutui = false;   // oppo's cross-promotion placement
    bool allUnlock = false;   // everything unlocked (review builds)
    bool wxLogin = false;     // WeChat login offered
    bool skipAd = false;      // videos granted without an ad
    bool skipPlaqueAd = false;  // plaques suppressed
    bool tool = false;        // the developer tools shown
    std::string contact_us;   // the contact line shown in the settings

    bool operator==(const ChannelConfig&) const = default;
};

#pragma once
// What the autoplay bot keeps while it plays the bonus rounds: its own
// random draws (so that the game's generator sees the same calls with or
// without the bot's choices), the race's shift plan and the chest room's
// findings.
#include <random>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"

struct AutoplayBot::BonusPlay {
    std::mt19937 rng{19};
    float sincePress = 0;  // seconds since it last pressed a bonus-round button

    // ---- the race ----
    std::string gearShown;  // the gear the dial showed last frame
    float aim = 0;          // degrees past the top of the dial it shifts at in this gear
    int shifts = 0;
    int perfect = 0;
    bool doubleTried = false;
    bool doubled = false;

    // ---- the chest room ----
    bool roomOpen = false;
    std::vector<bool> recorded;  // by chest: its prize is written down
    std::vector<std::string> prizes;
    int keysBought = 0;
};

#pragma once
// The channel's ad positions. Every ad the game asks the channel SDK for is
// named by one of these; each value equals its constant's name, except the
// banner ("banner") and the cross-promotion mini video ("mini_video").
#include <string_view>

class ADData {
public:
    ADData() = delete;

    // Native panels and the banner.
    static constexpr std::string_view load_msg = "load_msg";  // native message panel at a rectangle
    static constexpr std::string_view Banner = "banner";
    static constexpr std::string_view Hutui = "mini_video";   // cross-promotion mini video at a rectangle

    // Plaques (interstitials). The level-gated ones go through
    // AD::OpenPlaque_byLevel: game_win, game_fail, activity_fail, level_fail.
    static constexpr std::string_view exit_game = "exit_game";
    static constexpr std::string_view game_win = "game_win";
    static constexpr std::string_view game_fail = "game_fail";
    static constexpr std::string_view activity_fail = "activity_fail";
    static constexpr std::string_view activity_win = "activity_win";
    static constexpr std::string_view extra_win = "extra_win";
    static constexpr std::string_view extra_fail = "extra_fail";
    static constexpr std::string_view game_in = "game_in";
    static constexpr std::string_view level_win = "level_win";
    static constexpr std::string_view level_fail = "level_fail";
    static constexpr std::string_view pause = "pause";
    static constexpr std::string_view sign_game = "sign_game";
    static constexpr std::string_view level_up = "level_up";
    static constexpr std::string_view back = "back";

    // Rewarded videos.
    static constexpr std::string_view skin_mfzs = "skin_mfzs";              // a locked glove
    static constexpr std::string_view rotary_mfzs = "rotary_mfzs";          // spin-wheel sale; keep anyway
    static constexpr std::string_view upgrade_dj_mfzs = "upgrade_dj_mfzs";  // value or resale upgrade
    static constexpr std::string_view skin = "skin";                        // a customization item
    static constexpr std::string_view double_mfzs = "double_mfzs";          // drag race double reward
    static constexpr std::string_view mission_mfzs = "mission_mfzs";        // the bonus level
    static constexpr std::string_view dj_mfzs = "dj_mfzs";                  // showroom cosmetics; the segway
    static constexpr std::string_view item_mfzs = "item_mfzs";              // an unlockable slot; a special car
    static constexpr std::string_view gift_mfzs = "gift_mfzs";              // the slot-machine gate
    static constexpr std::string_view box_mfzs = "box_mfzs";                // more chest keys
    static constexpr std::string_view sign_mfzs = "sign_mfzs";              // the double-money start
    static constexpr std::string_view extra_mfzs = "extra_mfzs";            // the glove unlock panel
    static constexpr std::string_view coin_mfzs = "coin_mfzs";              // the collector panel's sale
};

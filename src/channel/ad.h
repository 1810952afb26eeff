#pragma once
// The static facade through which the game asks the channel SDK for ads:
// rewarded videos, plaques (interstitials), the banner and the
// cross-promotion mini video. Positions are the channel's names ("banner",
// "mission_mfzs" ...). The skip-video switch turns every video into an
// immediate reward and suppresses plaques and the banner.
#include <functional>
#include <string>
#include <string_view>

class AD {
public:
    AD() = delete;
    using Action = std::function<void()>;

    static inline bool isSkipVideo = false;
    static inline bool haveOpenedBanner = false;  // the banner was requested this run

    // A rewarded video: success, failed and not-loaded each run when the SDK
    // reports that result (any may be empty). Nothing is granted otherwise.
    static void OpenVideo(std::string_view position, Action success, Action failed = {}, Action notLoaded = {});
    static bool IsVideoReady(std::string_view position);
    // A plaque whose result is ignored; nothing for an empty name.
    static void OpenPlaque(std::string_view position);
    // The banner, at most once per run.
    static void OpenBanner();
    // The cross-promotion mini video at its holder's rectangle; the holder
    // arrives with the channel panels, so for now there is nothing to open.
    static void ShowHutui();
    static void CloseHutui();

    static constexpr const char* kBanner = "banner";
    static constexpr const char* kHutui = "mini_video";
};

#pragma once
// The static facade through which the game asks the channel SDK for ads:
// rewarded videos, plaques (interstitials), the banner, the native message
// panel ("load_msg") and the cross-promotion mini video ("mini_video").
// Positions are the channel's names, declared in ADData.
//
// The skip-video switch (review and material builds) turns every video into
// an immediate reward and keeps plaques, the banner and the message panel
// shut; the mini video still opens and closes. On oppo channels the game's
// own mini-video calls (ShowHutui, CloseHutui) do nothing: those channels
// place their plaques differently and have no mini video.
//
// No call reports failure: a video that is not ready or fails simply grants
// nothing. The SDK answers on a later frame, never inside the call.
#include <functional>
#include <string_view>
#include <utility>

#include "channel/ad_data.h"
#include "platform/vec.h"

namespace eng {
class RectTransform;
enum class AdResult : int;  // platform/sdk_config.h
}

// The three actions of one video request; the result code the SDK reports
// picks the one that runs.
class ADResultHandler {
public:
    using Action = std::function<void()>;
    ADResultHandler(Action success, Action failed, Action notLoaded)
        : success_(std::move(success)), failed_(std::move(failed)), notLoaded_(std::move(notLoaded)) {}

    // NotReady runs the not-loaded action, Failed the failed one, Success
    // the success one; an absent action and any other code run nothing.
    void OnResult(eng::AdResult code) const;

private:
    Action success_;
    Action failed_;
    Action notLoaded_;
};

class AD {
public:
    AD() = delete;
    using Action = std::function<void()>;

    static inline bool isSkipVideo = false;
    static inline double ecpm = 0;               // kept for the channel's reports; nothing reads it
    static inline bool haveOpenedBanner = false;  // the banner was requested this run
    // Height over width of a 16:9 portrait screen, the shape the message
    // panel's maths is laid out for.
    static constexpr float screenRate169 = 1.7777778f;

    // ---- videos and plaques ---------------------------------------------------
    // A rewarded video: with skip-video on, `success` runs at once; otherwise
    // the SDK's result later picks which action runs (any may be empty).
    static void OpenVideo(std::string_view position, Action success, Action failed = {}, Action notLoaded = {});
    // True with skip-video on; else whether the SDK has the position ready.
    static bool IsVideoReady(std::string_view position);
    // A plaque whose result is ignored; nothing for an empty name or with
    // skip-video on.
    static void OpenPlaque(std::string_view position);
    // A plaque with actions, handled exactly like OpenVideo.
    static void OpenPlaque(std::string_view position, Action success, Action failed = {}, Action notLoaded = {});
    // As OpenPlaque(position), and also nothing at level 0 or below or where
    // the channel's level rule for the position says no. Callers pass the
    // level list index, so these plaques never open while it is 0.
    static void OpenPlaque_byLevel(std::string_view position, int level);
    // Close the position's ad; nothing for an empty name.
    static void ClosePlaque(std::string_view position);
    static void CloseAD(std::string_view position);

    // ---- banner ---------------------------------------------------------------------
    // Requests the banner once per run; nothing with skip-video on.
    static void OpenBanner();
    static void CloseBanner();
    static bool isBannerShowing() { return haveOpenedBanner; }

    static bool SkipAD() { return isSkipVideo; }
    static void SetSkipVideo() { isSkipVideo = !isSkipVideo; }

    // ---- native message panel ("load_msg") --------------------------------------
    // The panel is open (set by the open calls, cleared by CloseLoadMsg).
    static bool isLoadMsgOpened() { return loadMsgOpened_; }
    // Opens the panel at a UI rectangle's place on screen; nothing with
    // skip-video on.
    static void OpenMSGRect(const eng::RectTransform& rect);
    // A square panel of `rate` times the screen width (of a 16:9 part of a
    // wider screen) at the bottom centre, inset by 20 pixels. `autoScaleUp`
    // grows a rate below 1 on screens taller than 16:9. A rate below 0, or
    // below 0.2 after clamping to 1, opens nothing.
    static void OpenLoadMsg(float rate, bool autoScaleUp);
    // The same with a 4:3 panel: a quarter of its width shorter, its top
    // that much lower.
    static void OpenLoadMsg_4_3(float rate, bool autoScaleUp);
    static void CloseLoadMsg();

    // ---- mini video ("mini_video") ------------------------------------------------
    // Not on oppo: opens the mini video at the place of the scene's holder
    // (AdHutui) as soon as it is ready. Nothing without a holder.
    static void ShowHutui();
    // Opens it, when ready, at a UI rectangle's place on screen.
    static void OpenHutuiRect(const eng::RectTransform& rect);
    // Opens it, when ready, at a UI rectangle's place measured against its
    // canvas: x from the canvas's left edge, y down from its top, the
    // canvas's size as the window.
    static void OpenHutui(const eng::RectTransform& rect);
    static void OpenHutui(eng::Vector2 position, eng::Vector2 size, eng::Vector2 windowSize);
    // x from the left, y down from the top; the window is the space these
    // numbers are measured in.
    static void OpenHutui(float x, float y, float width, float height, float windowWidth, float windowHeight);
    // Not on oppo: closes the mini video.
    static void CloseHutui();
    static void HideHutui(bool willRestore);  // the flag is not used: CloseHutui
    static void RestoreHutui() {}

private:
    static void OpenLoadMsgShaped(float rate, bool autoScaleUp, bool fourByThree);
    static inline bool loadMsgOpened_ = false;
};

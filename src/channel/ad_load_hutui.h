#pragma once
// Nested control of the cross-promotion mini video: a screen that covers it
// hides it "to restore", and when every such screen has gone it comes back,
// provided it was showing. Hiding without restore forgets both.
#include "platform/object.h"

class AdHutui;

class ADLoadHuTui {
public:
    ADLoadHuTui() = delete;

    static inline bool hutuiIsShowing = false;
    static inline int hutuiDeepWillRestore = 0;  // hides waiting for their restore

    // Shows it at the scene's holder (or a given holder's fitted area, or
    // its own rectangle), unless a restore is pending; with no holder the
    // mini video is closed.
    static void ShowHutui();
    static void ShowHutui(AdHutui* holder);
    static void ShowHutuiRect(AdHutui* holder);
    // Closes it; `willRestore` counts one more pending restore, otherwise
    // the count and the showing flag are cleared.
    static void HideHutui(bool willRestore);
    // One pending restore done; at the last one it shows again if it was showing.
    static void RestoreHutui();
    static void Reset() { hutuiIsShowing = false, hutuiDeepWillRestore = 0; }

private:
    static AdHutui* SceneHolder();
};

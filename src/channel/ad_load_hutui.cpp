/*
 * Opens and closes the mini video while counting nested temporary hides. A show requested during
 * such a hide is only remembered, and the last matching restore opens it. A hide without restore
 * clears both the count and the request.
 */
#include "channel/ad_load_hutui.h"

#include "channel/ad.h"
#include "channel/ad_hutui.h"
#include "platform/world.h"

AdHutui* ADLoadHuTui::SceneHolder() {
    eng::World* world = eng::World::current();
    return world ? world->FindObjectOfType<AdHutui>() : nullptr;
}

void ADLoadHuTui::ShowHutui() { ShowHutui(SceneHolder()); }

void ADLoadHuTui::ShowHutui(AdHutui* holder) {
    hutuiIsShowing = true;
    if (hutuiDeepWillRestore > 0) return;
    if (holder) holder->OpenHutui();
    else AD::CloseHutui();
}

void ADLoadHuTui::ShowHutuiRect(AdHutui* holder) {
    hutuiIsShowing = true;
    if (hutuiDeepWillRestore > 0) return;
    if (holder) holder->OpenHutuiRect();
    else AD::CloseHutui();
}

void ADLoadHuTui::HideHutui(bool willRestore) {
    if (willRestore) {
        ++hutuiDeepWillRestore;
    } else {
        hutuiDeepWillRestore = 0;
        hutuiIsShowing = false;
    }
    AD::CloseHutui();
    if (AdHutui* holder = SceneHolder()) holder->HideHutui();
}

void ADLoadHuTui::RestoreHutui() {
    if (hutuiDeepWillRestore <= 0) return;
    // After two restoring hides the count is 2: the first restore leaves 1 and opens nothing, the
    // second reaches 0 and shows.
    if (--hutuiDeepWillRestore == 0 && hutuiIsShowing) ShowHutui();
}

/*
 * Lets the player pick a glove skin, or win one by watching a video, and keeps the highlights, the
 * purchase badges, the saved choice and the avatar's hands in step. The saved flags are laid over
 * the scene's list on waking, and that list then decides whether a press selects the skin or
 * offers the video. A finished video leads to RewardedGlove, which stores the skin as owned and
 * worn. Opening and closing the panel also switches the avatar's camera.
 */
#include "customization/glove_selection_handler.h"

#include "channel/ad.h"
#include "channel/net_serve.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "customization/glove_ownership.h"
#include "platform/haptics.h"
#include "platform/mediation_sdk.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"
#include "ui/ui_access.h"

namespace {

AvatarController* Avatar() {
    GameManager* hub = GameManager::instance.get();
    PlayerController* player = hub ? hub->playerControllerReference.get() : nullptr;
    return player ? player->avatarReference.get() : nullptr;
}

eng::Image* At(const std::vector<eng::Ref<eng::Image>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].get();
}

}  // namespace

void GloveSelectionHandler::Awake() { LoadGloves(); }

void GloveSelectionHandler::LoadGloves() {
    // Must come before the badges are set. Entries the save does not reach keep the scene's value,
    // so a skin marked 1 there counts as owned without a save.
    GloveOwnership::Overlay(ActivatedList);
    for (int i = 0; i < SkinCount(); ++i)
        if (ActivatedList[static_cast<size_t>(i)] == 1)
            if (eng::Image* badge = At(GloveButtonPurchaseImages, i)) badge->gameObject()->SetActive(false);
    const int chosen = GloveOwnership::Selected(SkinCount());
    // Goes through every highlight image, so one left on in the scene is switched off unless it
    // belongs to the worn skin.
    for (int i = 0; i < static_cast<int>(GloveButtonSelectedImages.size()); ++i) Highlight(i, i == chosen);
}

void GloveSelectionHandler::GloveSelected(int GloveID) {
    eng::Haptics::Light();
    // An unknown number changes nothing saved; the hands are just given the worn skin again below.
    if (GloveID >= 0 && GloveID < SkinCount()) {
        if (ActivatedList[static_cast<size_t>(GloveID)] == 1) {
            gloveID = GloveID;
            // The old highlight is found through the saved choice, so this must run before SetInt
            // replaces it; otherwise the old image would stay lit.
            Highlight(GloveOwnership::Selected(SkinCount()), false);
            Highlight(GloveID, true);
            PrefStore::SetInt(GloveOwnership::kSelectedKey, GloveID);
        } else if (AD::IsVideoReady(kVideoKey)) {
            // The video ends later, so the callback looks the handler up again. It also carries
            // its own GloveID, because gloveID may have changed in the meantime.
            eng::Ref<GloveSelectionHandler> self(this);
            AD::OpenVideo(kVideoKey, [self, GloveID] {
                if (GloveSelectionHandler* me = self.get()) {
                    me->gloveID = GloveID;
                    me->RewardedGlove();
                }
            });
        }
    }
    // Uses the saved choice and not the pressed number, so a skin that has not been won is not put
    // on here.
    PutOnHands(GloveOwnership::Selected(SkinCount()));
}

void GloveSelectionHandler::RewardedGlove() {
    // This method can also be called by name, and gloveID is a scene field, so the range is
    // checked again before it is used as an index.
    if (gloveID < 0 || gloveID >= SkinCount()) return;
    Highlight(GloveOwnership::Selected(SkinCount()), false);
    ActivatedList[static_cast<size_t>(gloveID)] = 1;
    // The flag is set in the list first, because Store writes the list as it stands.
    GloveOwnership::Store(ActivatedList);
    Highlight(gloveID, true);
    if (eng::Image* badge = At(GloveButtonPurchaseImages, gloveID)) badge->gameObject()->SetActive(false);
    PrefStore::SetInt(GloveOwnership::kSelectedKey, gloveID);
    PutOnHands(gloveID);
}

void GloveSelectionHandler::PanelActivated() {
    if (NetServe::isOppoChanel) AD::OpenPlaque("level_win");
    eng::Haptics::Light();
    eng::MediationSdk::Get().DesignEvent("GloveSkinButtonClicked:" + ui_access::LevelTag(), 0.0f);
    if (AvatarController* avatar = Avatar()) avatar->ActivateGloveSelectionCamera();
}

void GloveSelectionHandler::PanelDeactivated() {
    AD::ShowHutui();
    if (AvatarController* avatar = Avatar()) avatar->DeactivateGloveSelectionCamera();
    eng::Haptics::Light();
}

void GloveSelectionHandler::OpenPanel() {
    // The panel is shown before its camera is asked for; ClosePanel goes through the matching
    // steps in reverse effect.
    if (eng::GameObject* panel = selectionPanel.get()) panel->SetActive(true);
    PanelActivated();
}

void GloveSelectionHandler::ClosePanel() {
    if (eng::GameObject* panel = selectionPanel.get()) panel->SetActive(false);
    PanelDeactivated();
}

void GloveSelectionHandler::Highlight(int skin, bool on) {
    // A skin without an image is passed over.
    if (eng::Image* image = At(GloveButtonSelectedImages, skin)) image->gameObject()->SetActive(on);
}

void GloveSelectionHandler::PutOnHands(int skin) {
    if (AvatarController* avatar = Avatar()) avatar->ActivateGlove(skin);
}

void GloveSelectionHandler::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "ActivatedList", ActivatedList);
    eng::Field(v, "GloveButtonSelectedImages", GloveButtonSelectedImages);
    eng::Field(v, "GloveButtonPurchaseImages", GloveButtonPurchaseImages);
    eng::Field(v, "gloveID", gloveID);
    eng::Field(v, "selectionPanel", selectionPanel);
}

void GloveSelectionHandler::CheckRules(eng::RuleChecker& r) const {
    r.NotEmpty(ActivatedList, "ActivatedList");
    // One skin number indexes all three lists, so their lengths must agree.
    r.Require(GloveButtonSelectedImages.size() == ActivatedList.size(), "GloveButtonSelectedImages",
              "needs one highlight per skin");
    r.Require(GloveButtonPurchaseImages.size() == ActivatedList.size(), "GloveButtonPurchaseImages",
              "needs one entry per skin (an entry may be empty)");
}

void GloveSelectionHandler::Declare(eng::ComponentType<GloveSelectionHandler>& t) {
    t.Op("LoadGloves", &GloveSelectionHandler::LoadGloves)
        .Op("GloveSelected", &GloveSelectionHandler::GloveSelected)
        .Op("RewardedGlove", &GloveSelectionHandler::RewardedGlove)
        .Op("PanelActivated", &GloveSelectionHandler::PanelActivated)
        .Op("PanelDeactivated", &GloveSelectionHandler::PanelDeactivated)
        .Op("OpenPanel", &GloveSelectionHandler::OpenPanel)
        .Op("ClosePanel", &GloveSelectionHandler::ClosePanel);
}

/*
 * Offers the first glove the player does not own, in exchange for a video. ShowPanel decides by
 * level, video readiness and two saved counters whether an offer is due, then keeps the glove in
 * gloveID. Grant reads that field after the video, so it has to follow a ShowPanel that made an
 * offer. Not leaves ownership untouched.
 */
#include "channel/glove_unlock_panel.h"

#include "channel/ad.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "customization/glove_ownership.h"
#include "customization/glove_selection_handler.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"

namespace {

constexpr const char* kStartKey = "startLevel";
// The spelling is part of the saved data; changing it would start the count afresh.
constexpr const char* kIntervalKey = "interalLevel";

void SetActive(const eng::Ref<eng::Button>& ref, bool on) {
    if (eng::Button* b = ref.get()) b->gameObject()->SetActive(on);
}

}  // namespace

void GloveUnlockPanel::Awake() {
    // The flag keeps a repeated call from adding the listeners twice.
    if (bound_) return;
    bound_ = true;
    eng::Ref<GloveUnlockPanel> self(this);
    if (eng::Button* b = VideoBuyBtn.get()) b->AddListener([self] {
            if (GloveUnlockPanel* me = self.get()) me->videoUnlock();
        });
    if (eng::Button* b = NotBtn.get()) b->AddListener([self] {
            if (GloveUnlockPanel* me = self.get()) me->Not();
        });
}

void GloveUnlockPanel::ShowPanel() {
    GameManager* hub = GameManager::instance.get();
    LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
    const int index = levels ? levels->currentLevelIndex : 0;
    // Level indices 0, 5, 10 and so on make no offer, and neither does a missing level manager,
    // which counts as index 0. Such calls return before the counters move.
    if (index % 5 == 0 || !AD::IsVideoReady(kVideoKey)) return;
    const int start = PrefStore::GetInt(kStartKey) + 1;
    PrefStore::SetInt(kStartKey, start);
    if (start <= 1) return;
    // With both counters starting at 0, the first qualifying call makes no offer and the second
    // does. The third brings the interval to 1 and is skipped, the fourth brings it to 2 and
    // offers, and so on at every other call. The counters advance even when all gloves turn out to
    // be owned.
    if (start > 2) {
        const int interval = PrefStore::GetInt(kIntervalKey) + 1;
        PrefStore::SetInt(kIntervalKey, interval);
        if (interval % 2 != 0) return;
    }
    GloveOwnership::Overlay(ActivatedList);
    gloveID = -1;
    for (size_t i = 0; i < ActivatedList.size(); ++i)
        if (ActivatedList[i] != 1) {
            gloveID = static_cast<int>(i);
            break;
        }
    if (gloveID < 0) return;
    const auto g = static_cast<size_t>(gloveID);
    if (eng::Image* image = GloveImage.get()) {
        // Icons and colours are indexed by glove. A missing icon leaves the present sprite in
        // place, and a missing colour falls back to white.
        if (g < GloveIcons.size()) image->SetSprite(GloveIcons[g]);
        image->SetColor(g < GloveIconColors.size() ? GloveIconColors[g] : eng::Color{1, 1, 1, 1});
    }
    gameObject()->SetActive(true);
    // The decline button appears only after kDeclineDelay. The name given to Invoke must match the
    // one declared in Declare.
    SetActive(NotBtn, false);
    Invoke("ShowNotButton", kDeclineDelay);
}

void GloveUnlockPanel::ShowNotButton() { SetActive(NotBtn, true); }

void GloveUnlockPanel::videoUnlock() {
    eng::Ref<GloveUnlockPanel> self(this);
    AD::OpenVideo(kVideoKey, [self] {
        if (GloveUnlockPanel* me = self.get()) me->Grant();
    });
}

void GloveUnlockPanel::Grant() {
    // Nothing is granted without a valid gloveID, such as the -1 that ShowPanel sets when it finds
    // no glove to offer.
    if (gloveID < 0 || gloveID >= static_cast<int>(ActivatedList.size())) return;
    ActivatedList[static_cast<size_t>(gloveID)] = 1;
    // Ownership and selection are saved before LoadGloves is called below, so that the store
    // already holds the new glove by then.
    GloveOwnership::Store(ActivatedList);
    PrefStore::SetInt(GloveOwnership::kSelectedKey, gloveID);
    GameManager* hub = GameManager::instance.get();
    PlayerController* player = hub ? hub->playerControllerReference.get() : nullptr;
    if (AvatarController* avatar = player ? player->avatarReference.get() : nullptr) avatar->ActivateGlove(gloveID);
    // Looked up only when the field is empty, then kept for later grants.
    if (!gloveSelectionHandler.get()) gloveSelectionHandler = world().FindObjectOfType<GloveSelectionHandler>(true);
    if (GloveSelectionHandler* handler = gloveSelectionHandler.get()) handler->LoadGloves();
    gameObject()->SetActive(false);
}

void GloveUnlockPanel::Not() {
    AD::OpenPlaque("back");
    gameObject()->SetActive(false);
}

void GloveUnlockPanel::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "ActivatedList", ActivatedList);
    eng::Field(v, "GloveIcons", GloveIcons);
    eng::Field(v, "GloveIconColors", GloveIconColors);
    eng::Field(v, "GloveImage", GloveImage);
    eng::Field(v, "VideoBuyBtn", VideoBuyBtn);
    eng::Field(v, "NotBtn", NotBtn);
    eng::Field(v, "gloveSelectionHandler", gloveSelectionHandler);
}

void GloveUnlockPanel::CheckRules(eng::RuleChecker& r) const {
    // Without these the offer could be shown but neither taken nor declined.
    r.Require(VideoBuyBtn.get() != nullptr, "VideoBuyBtn", "must name the video button");
    r.Require(NotBtn.get() != nullptr, "NotBtn", "must name the decline button");
}

void GloveUnlockPanel::Declare(eng::ComponentType<GloveUnlockPanel>& t) {
    t.Op("ShowPanel", &GloveUnlockPanel::ShowPanel)
        .Op("videoUnlock", &GloveUnlockPanel::videoUnlock)
        .Op("Not", &GloveUnlockPanel::Not)
        .Op("ShowNotButton", &GloveUnlockPanel::ShowNotButton);
}

#include "channel/glove_unlock_panel.h"

#include "channel/ad.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "platform/registry.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"

namespace {

constexpr int kNoLevelOffer = 5;  // no offer at a level list index that is a multiple of this

void SetActive(const eng::Ref<eng::Button>& button, bool on) {
    if (eng::Button* b = button.get()) b->gameObject()->SetActive(on);
}

}  // namespace

void GloveUnlockPanel::LoadOwned(std::vector<int>& list) {
    const std::vector<int> stored = PrefArrays::GetIntArray(kOwnedKey);
    if (stored.size() > list.size()) list.resize(stored.size(), 0);
    for (size_t i = 0; i < stored.size(); ++i) list[i] = stored[i];
}

void GloveUnlockPanel::Wire() {
    if (wired_) return;
    wired_ = true;
    eng::Ref<GloveUnlockPanel> self(this);
    if (eng::Button* b = VideoBuyBtn.get()) b->AddListener([self] {
        if (GloveUnlockPanel* p = self.get()) p->videoUnlock();
    });
    if (eng::Button* b = NotBtn.get()) b->AddListener([self] {
        if (GloveUnlockPanel* p = self.get()) p->Not();
    });
}

void GloveUnlockPanel::ShowPanel() {
    GameManager* hub = GameManager::instance.get();
    LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
    const int levelIndex = levels ? levels->currentLevelIndex : 0;
    if (levelIndex % kNoLevelOffer == 0 || !AD::IsVideoReady(kVideo)) return;

    const int opportunities = PrefStore::GetInt(kStartLevelKey, 0) + 1;
    PrefStore::SetInt(kStartLevelKey, opportunities);
    if (opportunities <= 1) return;
    if (opportunities > 2) {
        const int later = PrefStore::GetInt(kIntervalKey, 0) + 1;
        PrefStore::SetInt(kIntervalKey, later);
        if (later % 2 != 0) return;
    }

    LoadOwned(ActivatedList);
    gloveID = -1;
    for (size_t i = 0; i < ActivatedList.size(); ++i)
        if (ActivatedList[i] != 1) {
            gloveID = static_cast<int>(i);
            break;
        }
    if (gloveID < 0) return;  // every glove is owned

    if (eng::Image* picture = GloveImage.get())
        if (static_cast<size_t>(gloveID) < GloveIcons.size()) picture->SetSprite(GloveIcons[static_cast<size_t>(gloveID)]);
    Wire();
    gameObject()->SetActive(true);
    SetActive(NotBtn, false);
    StopAllCoroutines();
    StartCoroutine(RevealDecline());
}

eng::Routine GloveUnlockPanel::RevealDecline() {
    co_await eng::WaitForSeconds{kDeclineDelaySeconds};
    SetActive(NotBtn, true);
}

void GloveUnlockPanel::videoUnlock() {
    eng::Ref<GloveUnlockPanel> self(this);
    AD::OpenVideo(kVideo, [self] {
        if (GloveUnlockPanel* p = self.get()) p->Granted();
    });
}

void GloveUnlockPanel::Granted() {
    if (gloveID < 0) {
        gameObject()->SetActive(false);
        return;
    }
    // Read again: the glove selection may have changed the flags meanwhile.
    LoadOwned(ActivatedList);
    if (static_cast<size_t>(gloveID) >= ActivatedList.size()) ActivatedList.resize(static_cast<size_t>(gloveID) + 1, 0);
    ActivatedList[static_cast<size_t>(gloveID)] = 1;
    PrefArrays::SetIntArray(kOwnedKey, ActivatedList);
    PrefStore::SetInt(kSelectedKey, gloveID);
    GameManager* hub = GameManager::instance.get();
    PlayerController* player = hub ? hub->playerControllerReference.get() : nullptr;
    if (AvatarController* avatar = player ? player->avatarReference.get() : nullptr) avatar->ActivateGlove(gloveID);
    gameObject()->SetActive(false);
}

void GloveUnlockPanel::Not() {
    AD::OpenPlaque(kDeclinePlaque);
    gameObject()->SetActive(false);
}

void GloveUnlockPanel::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "ActivatedList", ActivatedList);
    eng::Field(v, "GloveIcons", GloveIcons);
    eng::Field(v, "GloveImage", GloveImage);
    eng::Field(v, "VideoBuyBtn", VideoBuyBtn);
    eng::Field(v, "NotBtn", NotBtn);
}

void GloveUnlockPanel::CheckRules(eng::RuleChecker& r) const {
    // Without these the offer could be shown but neither taken nor declined.
    r.Require(VideoBuyBtn.get() != nullptr, "VideoBuyBtn", "must name the video button");
    r.Require(NotBtn.get() != nullptr, "NotBtn", "must name the decline button");
}

void GloveUnlockPanel::Declare(eng::ComponentType<GloveUnlockPanel>& t) {
    t.Op("ShowPanel", &GloveUnlockPanel::ShowPanel)
        .Op("videoUnlock", &GloveUnlockPanel::videoUnlock)
        .Op("Not", &GloveUnlockPanel::Not);
}

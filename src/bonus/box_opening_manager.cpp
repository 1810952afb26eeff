/*
 * Runs one visit to the chest room, from filling the chests to handing over to the sell-or-keep
 * screen. PopulatePanel sets the multiplier and keys, SetChests deals the contents, and PopIn
 * unlocks the chests once the elements have appeared. Each opened chest reports back through
 * ChestOpened, which spends a key and then either lets play go on, schedules the more-keys offer
 * or schedules the exit. Leaving deactivates the object, and OnDisable then puts the chests, keys
 * and buttons back for the next visit. The later steps are started by name through Invoke, so they
 * run after a delay and must cope with what changed meanwhile.
 */
#include "bonus/box_opening_manager.h"

#include "bonus/chest_object_ui.h"
#include "channel/ad.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "platform/mediation_sdk.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/ui_manager.h"
#include "ui/ui_access.h"

namespace {

constexpr float kKeyShrink = 0.1f;
constexpr float kOfferPop = 0.4f;

// Null when there is no game manager or it holds no UI manager, so callers test the result.
UIManager* UI() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->uiManager.get() : nullptr;
}

void SetScale(eng::Transform& t, float s) { t.SetLocalScale({s, s, s}); }

}  // namespace

// Both ends are valid: 0 to 4 name the next gift, and 5 means all are handed out. A stored -1 or 7
// reads as 0, which starts the gifts over.
int BoxOpeningManager::SavedGiftIndex() {
    const int index = PrefStore::GetInt(kGiftIndexKey);
    return index < 0 || index > kGiftCount ? 0 : index;
}

void BoxOpeningManager::Start() {
    // The listeners hold a Ref rather than a bare pointer and look it up at click time, so a click
    // that finds the room gone does nothing.
    eng::Ref<BoxOpeningManager> self(this);
    if (eng::Button* b = MoreKeysButton.get())
        b->AddListener([self] {
            if (BoxOpeningManager* room = self.get()) room->ShowMoreKeysRewardedVideo();
        });
    if (eng::Button* b = NoThanksButton.get())
        b->AddListener([self] {
            if (BoxOpeningManager* room = self.get()) room->NoThanksClicked();
        });
    for (const eng::Ref<ChestObjectUI>& ref : ChestObjects)
        if (ChestObjectUI* chest = ref.get())
            if (eng::Button* b = chest->ChestButton.get()) {
                // Each listener gets its own handle to its chest, since the loop variable does not
                // outlive the loop.
                eng::Ref<ChestObjectUI> c(chest);
                b->AddListener([c] {
                    if (ChestObjectUI* target = c.get()) target->OnClickChest();
                });
            }
}

void BoxOpeningManager::OnDisable() { ResetChests(); }

void BoxOpeningManager::PopulatePanel(float priceMultiplier) {
    gameObject()->SetActive(true);
    // Has to be set before SetChests, which multiplies it into the money amounts and their labels.
    PriceMultiplier = priceMultiplier;
    KeyCount = kKeysPerVisit;
    SetChests();
    if (UIManager* ui = UI()) ui->RecordRegularAnalytics("ChestPanelActivated");
}

void BoxOpeningManager::SetChests() {
    const int gifts = SavedGiftIndex();
    if (gifts < kGiftCount) {
        const size_t i = static_cast<size_t>(gifts);
        // A picture list shorter than the gift count falls back to the money picture instead of
        // reading past its end.
        PriceSprite = i < PriceSprites.size() ? PriceSprites[i] : MoneySprite;
        if (eng::Image* image = PriceImage.get()) image->SetSprite(PriceSprite);
        if (eng::Text* t = MoneyPriceText.get()) t->gameObject()->SetActive(false);
    } else {
        IsPricesEnded = true;
        PriceSprite = MoneySprite;
        if (eng::Image* image = PriceImage.get()) image->SetSprite(MoneySprite);
        if (eng::Text* t = MoneyPriceText.get()) {
            // The label names what the prize chest pays.
            t->SetText(EconomyManager::FormatString(PriceMultiplier * MoneyPriceAmount));
            t->gameObject()->SetActive(true);
        }
    }
    if (ChestObjects.empty()) return;
    // The draw is used directly as an index into the chests, which is why an empty list returns
    // first. With nine chests it gives 0 to 8, and exactly that position is treated as the prize.
    const int prize = eng::random().Range(0, static_cast<int>(ChestObjects.size()));
    for (size_t k = 0; k < ChestObjects.size(); ++k) {
        ChestObjectUI* chest = ChestObjects[k].get();
        if (!chest) continue;
        eng::Image* content = chest->ContentImage.get();
        eng::Text* amount = chest->MoneyAmountText.get();
        if (static_cast<int>(k) == prize) {
            // This mark is what OnClickChest reads to choose the prize reveal over a plain
            // opening.
            chest->boxContent = 1;
            if (IsPricesEnded) {
                if (content) content->SetSprite(MoneySprite);
                chest->MoneyAmount = PriceMultiplier * MoneyPriceAmount;
                if (amount) {
                    amount->SetText(EconomyManager::FormatString(chest->MoneyAmount));
                    amount->gameObject()->SetActive(true);
                }
            } else {
                if (content) content->SetSprite(PriceSprite);
                if (amount) amount->gameObject()->SetActive(false);
            }
            // Drawn over its neighbours when it grows.
            chest->transform().SetAsLastSibling();
        } else {
            chest->boxContent = 0;
            if (content) content->SetSprite(MoneySprite);
            float base = 0;
            // With no bases listed the chest holds 0. Otherwise each chest draws separately, so
            // two may hold the same sum: a base of 200 with a multiplier of 1.5 makes 300.
            if (!MoneyAmountList.empty())
                base = MoneyAmountList[static_cast<size_t>(
                    eng::random().Range(0, static_cast<int>(MoneyAmountList.size())))];
            chest->MoneyAmount = base * PriceMultiplier;
            if (amount) {
                amount->SetText(EconomyManager::FormatString(chest->MoneyAmount));
                amount->gameObject()->SetActive(true);
            }
        }
    }
    StartCoroutine(PopIn());
}

// Pops overlap, because the next element starts after 0.1 s while one takes 0.15 s. A null entry
// still costs its gap. Chests take clicks only after the whole list, so ten elements keep them
// locked for about a second.
eng::Routine BoxOpeningManager::PopIn() {
    for (const eng::Ref<eng::RectTransform>& ref : AnimatedUIObjects) {
        if (eng::RectTransform* rt = ref.get())
            eng::Tween::Scale(rt->transform(), 1.0f, kPopTime).SetEase(eng::Ease::OutBack);
        co_await eng::WaitForSeconds{kPopGap};
    }
    for (const eng::Ref<ChestObjectUI>& ref : ChestObjects)
        if (ChestObjectUI* chest = ref.get()) chest->SetInteractable(true);
}

// Called once per opened chest, including a gift chest. The opened count runs on across key
// refills, while KeyCount is refilled to three.
void BoxOpeningManager::ChestOpened(float moneyAmount) {
    TotalMoneyEarned += moneyAmount;
    OpenedChestsCount += 1;
    const int old = KeyCount;
    KeyCount -= 1;
    // The keys go from the last to the first.
    const int icon = old - 1;
    if (icon >= 0 && icon < static_cast<int>(KeysOwned.size()))
        if (eng::GameObject* key = KeysOwned[static_cast<size_t>(icon)].get())
            eng::Tween::Scale(key->transform(), 0.0f, kKeyShrink).SetEase(eng::Ease::OutSine);
    // Tested before the key count, because the ninth chest also uses up the last key (three
    // visits' worth of three). In the other order the player would be offered keys with nothing
    // left to open.
    if (OpenedChestsCount > 8) {
        if (eng::GameObject* panel = KeysOwnedPanel.get()) panel->SetActive(false);
        Invoke("NoThanksClicked", kCloseDelay);
    } else if (KeyCount <= 0) {
        SwitchButtons(false);
        // OnClickChest raises IsRevealingPrice before calling here, so a prize opened with the
        // last key holds the offer back 3.5 s instead of 1 s, leaving time for the reveal.
        Invoke("EnableMoreKeys", IsRevealingPrice ? kOfferAfterReveal : kOfferDelay);
    }
}

void BoxOpeningManager::EnableMoreKeys() {
    if (eng::GameObject* panel = KeysOwnedPanel.get()) panel->SetActive(false);
    if (eng::Button* b = MoreKeysButton.get())
        eng::Tween::Scale(b->transform(), 1.0f, kOfferPop).SetEase(eng::Ease::OutBack);
    // The way out appears 2.5 s after the offer, not together with it.
    Invoke("EnableNoThanks", kLeaveOffer);
}

void BoxOpeningManager::EnableNoThanks() {
    // A video may have refilled the keys during the delay; KeyCount is then above zero and the
    // leave button stays hidden.
    if (KeyCount == 0)
        if (eng::Button* b = NoThanksButton.get()) b->gameObject()->SetActive(true);
}

void BoxOpeningManager::ShowMoreKeysRewardedVideo() {
    // Recorded on the press, before the video opens, so the event counts requests and not granted
    // keys.
    RecordMoreKeys("MoreKeysButton");
    eng::Ref<BoxOpeningManager> self(this);
    AD::OpenVideo(kMoreKeysVideo, [self] {
        if (BoxOpeningManager* room = self.get()) room->MoreKeysClicked();
    });
}

// Undoes the offer and starts a new set of three keys in the same room: contents, opened chests
// and the opened count stay as they are.
void BoxOpeningManager::MoreKeysClicked() {
    if (eng::GameObject* panel = KeysOwnedPanel.get()) panel->SetActive(true);
    if (eng::Button* b = MoreKeysButton.get()) {
        // A running tween would go on writing the scale and overrule the value set next, so it is
        // killed first. The same holds for the key icons below.
        eng::Tween::Kill(b->transform());
        SetScale(b->transform(), 0);
    }
    if (eng::Button* b = NoThanksButton.get()) b->gameObject()->SetActive(false);
    for (const eng::Ref<eng::GameObject>& ref : KeysOwned)
        if (eng::GameObject* key = ref.get()) {
            eng::Tween::Kill(key->transform());
            SetScale(key->transform(), 1);
        }
    KeyCount = kKeysPerVisit;
    SwitchButtons(true);
}

// Reached from the leave button and, by name, after the ninth chest. Deactivating the object
// brings on OnDisable and with it the reset, before the next screen is shown.
void BoxOpeningManager::NoThanksClicked() {
    AD::OpenPlaque("sign_game");
    gameObject()->SetActive(false);
    if (UIManager* ui = UI()) ui->ActivateCarSellKeepRelatedCanvas();
}

void BoxOpeningManager::SwitchButtons(bool ButtonSwitch) {
    // Opened chests are passed over, so switching the room back on cannot make one clickable
    // again.
    for (const eng::Ref<ChestObjectUI>& ref : ChestObjects)
        if (ChestObjectUI* chest = ref.get(); chest && !chest->IsOpened) chest->SetInteractable(ButtonSwitch);
}

// Returns the room to the state PopIn expects: chests closed and locked, and the animated elements
// at scale 0 so that they can grow to 1.
void BoxOpeningManager::ResetChests() {
    for (const eng::Ref<ChestObjectUI>& ref : ChestObjects)
        if (ChestObjectUI* chest = ref.get()) chest->ResetChest(MoneySprite);
    if (eng::GameObject* panel = KeysOwnedPanel.get()) panel->SetActive(true);
    if (eng::Button* b = MoreKeysButton.get()) {
        eng::Tween::Kill(b->transform());
        SetScale(b->transform(), 0);
    }
    if (eng::Button* b = NoThanksButton.get()) b->gameObject()->SetActive(false);
    for (const eng::Ref<eng::RectTransform>& ref : AnimatedUIObjects)
        if (eng::RectTransform* rt = ref.get()) {
            eng::Tween::Kill(rt->transform());
            SetScale(rt->transform(), 0);
        }
    for (const eng::Ref<eng::GameObject>& ref : KeysOwned)
        if (eng::GameObject* key = ref.get()) {
            eng::Tween::Kill(key->transform());
            SetScale(key->transform(), 0);
        }
    // Without this the next visit would count on from here and close before its ninth chest.
    OpenedChestsCount = 0;
}

void BoxOpeningManager::RecordMoreKeys(const std::string& initialString) {
    eng::MediationSdk::Get().DesignEvent(initialString + ":" + ui_access::LevelTag(), 0);
}

void BoxOpeningManager::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "PriceSprites", PriceSprites);
    eng::Field(v, "PriceImage", PriceImage);
    eng::Field(v, "MoneyPriceText", MoneyPriceText);
    eng::Field(v, "MoneyPriceAmount", MoneyPriceAmount);
    eng::Field(v, "AnimatedUIObjects", AnimatedUIObjects);
    eng::Field(v, "ChestObjects", ChestObjects);
    eng::Field(v, "MoneyAmountList", MoneyAmountList);
    eng::Field(v, "MoneySprite", MoneySprite);
    eng::Field(v, "KeysOwned", KeysOwned);
    eng::Field(v, "KeysOwnedPanel", KeysOwnedPanel);
    eng::Field(v, "MoreKeysButton", MoreKeysButton);
    eng::Field(v, "NoThanksButton", NoThanksButton);
    eng::Field(v, "PriceGoPos", PriceGoPos);
}

void BoxOpeningManager::CheckRules(eng::RuleChecker& r) const {
    // ChestOpened closes the room at a fixed nine, so with fewer chests that automatic exit would
    // never come.
    r.Require(ChestObjects.size() == 9, "ChestObjects", "needs the nine chests");
    r.Require(PriceSprites.size() == kGiftCount, "PriceSprites", "needs the five gift pictures");
    r.NotEmpty(MoneyAmountList, "MoneyAmountList");
    r.Require(KeysOwned.size() == kKeysPerVisit, "KeysOwned", "needs the three key icons");
    r.Require(MoreKeysButton && NoThanksButton, "MoreKeysButton", "needs the more-keys and leave buttons");
}

// The strings given to Invoke in this class match names listed here; rename both together.
void BoxOpeningManager::Declare(eng::ComponentType<BoxOpeningManager>& t) {
    t.Op("SetChests", &BoxOpeningManager::SetChests)
        .Op("EnableMoreKeys", &BoxOpeningManager::EnableMoreKeys)
        .Op("EnableNoThanks", &BoxOpeningManager::EnableNoThanks)
        .Op("ShowMoreKeysRewardedVideo", &BoxOpeningManager::ShowMoreKeysRewardedVideo)
        .Op("MoreKeysClicked", &BoxOpeningManager::MoreKeysClicked)
        .Op("NoThanksClicked", &BoxOpeningManager::NoThanksClicked)
        .Op("ResetChests", &BoxOpeningManager::ResetChests)
        .Op("PopulatePanel", &BoxOpeningManager::PopulatePanel);
}

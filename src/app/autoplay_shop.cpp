// The bot on the start screen before a run: it takes the channel's free
// glove when offered (and declines once the video has not paid), now and
// then looks at a kept car in the showroom and puts a part on it (one it
// owns, or the cheapest it can pay for), now and then opens the glove panel
// and puts on another glove it owns, then buys upgrades while its money
// covers one, the cheaper first, as a player saving for the next car would.
// It presses only buttons in their money look: a video look means money is
// short.
//
// The parts visit walks into the hall from the start screen to the car's
// podium and out by the exit (autoplay_hall.cpp); every
// button of the close-up view and of the glove panel it presses on the
// screen.
#include <string>
#include <utility>

#include "app/autoplay_bot.h"
#include "channel/glove_unlock_panel.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "core/level_manager.h"
#include "customization/customization_button.h"
#include "customization/glove_selection_handler.h"
#include "customization/upgrade_controller.h"
#include "showroom/char_movement.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/showroom_controller.h"
#include "ui/ui_manager.h"
#include "platform/ui.h"

namespace {

constexpr const char* kGloveOffer = "UI/GloveUnlockPanel";
constexpr const char* kGloveAccept = "UI/GloveUnlockPanel/Card/VideoBuyBtn";
constexpr const char* kGloveDecline = "UI/GloveUnlockPanel/Card/NotBtn";
constexpr const char* kValueButton = "UI/UpgradeCanvas/ValueButton";
constexpr const char* kResaleButton = "UI/UpgradeCanvas/ResaleButton";
constexpr const char* kShowroomButton = "UI/ShowroomButton";
constexpr const char* kCloseView = "UI/ShowroomView/CustomizationCanvas/CloseCustomizationButton";
const std::string kParts = "UI/ShowroomView/CustomizationCanvas/PartsPanel/";
constexpr const char* kGloveButton = "UI/GloveSkinButton";
constexpr const char* kGloveSelection = "UI/GloveSelection";
const std::string kGlovePanel = "UI/GloveSelection/Panel/";
constexpr const char* kKindButtons[] = {"SelectRimButton", "SelectSpoilerButton", "SelectWindowButton"};
constexpr const char* kKindLists[] = {"RimList", "SpoilerList", "WindowList"};
constexpr const char* kKindNames[] = {"rim", "spoiler", "window"};
constexpr float kViewWait = 0.7f;  // a black fade in and out, or the camera's move

enum Step { kNone, kChoosingKind, kChoosingPart, kBack, kClosing };
enum GloveStep { kGloveNone, kGloveOpening, kGloveClosing, kGloveDone };

}  // namespace

bool AutoplayBot::PressAt(const char* path) {
    eng::Vector2 at;
    if (!Pressable(path, &at)) return false;
    Down(at);
    pressing_ = true;
    return true;
}

void AutoplayBot::NoteBought(std::string what) {
    if (options_.out) {
        std::fprintf(options_.out, "shop: %s\n", what.c_str());
        std::fflush(options_.out);
    }
    bought_.push_back(std::move(what));
}

bool AutoplayBot::HandleShop() {
    if (eng::GameObject* offer = world_.Find(kGloveOffer); offer && offer->activeInHierarchy()) {
        if (!gloveOfferTried_ && PressAt(kGloveAccept)) {
            gloveOfferTried_ = true;
            return true;
        }
        if (gloveOfferTried_) PressAt(kGloveDecline);
        // The offer covers the screen until it is taken or declined.
        return true;
    }
    gloveOfferTried_ = false;
    if (!options_.shop) return false;
    if (VisitCarView()) return true;
    if (ChangeGlove()) return true;
    GameManager* hub = GameManager::instance.get();
    UpgradeController* upgrades = hub ? hub->upgradeController.get() : nullptr;
    EconomyManager* economy = hub ? hub->economyManager.get() : nullptr;
    if (!upgrades || !economy) return false;
    const float money = economy->GlobalMoney();
    struct Offer {
        const char* path;
        float cost;
        bool video;
        const char* name;
        const char* levelKey;
    };
    Offer offers[] = {
        {kValueButton, upgrades->currentValueUpgradeCost, upgrades->isValueRewardEnabled, "value",
         UpgradeController::kValueLevelKey},
        {kResaleButton, upgrades->currentResellerUpgradeCost, upgrades->isResellerRewardEnabled, "resale",
         UpgradeController::kResellerLevelKey},
    };
    if (offers[1].cost < offers[0].cost) std::swap(offers[0], offers[1]);
    for (const Offer& o : offers) {
        if (o.video || o.cost > money || !PressAt(o.path)) continue;
        // The level the button shows once the click lands ("lvl n" is the saved level + 1).
        NoteBought("bought " + std::string(o.name) + " lvl " + std::to_string(PrefStore::GetInt(o.levelKey) + 2));
        return true;
    }
    return false;
}

bool AutoplayBot::VisitCarView() {
    GameManager* hub = GameManager::instance.get();
    LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
    ShowroomController* showroom = hub ? hub->showroomController.get() : nullptr;
    if (!levels || !showroom) return false;
    const int level = levels->loopingLevelIndex;
    if (options_.partsEvery <= 0 || level == 0 || level % options_.partsEvery != 0 || visitedAtLevel_ == level)
        return false;
    ShowRoomItem* slot = nullptr;
    for (auto& s : showroom->showroomItems)
        if (s && s->assignedCar.get() && !s->assignedCar->isF1Car) {
            slot = s.get();
            break;
        }
    // The showroom button shows a moment after the level; until then, wait.
    if (slot && !Pressable(kShowroomButton)) {
        visitWait_ += world_.time().deltaTime;
        if (visitWait_ < 3) return true;
    }
    visitWait_ = 0;
    visitedAtLevel_ = level;
    if (!slot || !EnterHallFromStart(slot)) return false;
    // On foot to its podium (autoplay_hall.cpp); the parts are played in
    // its close-up view (PlayParts).
    partsDue_ = true;
    visitStep_ = kChoosingKind;
    return true;
}

bool AutoplayBot::PlayParts() {
    GameManager* hub = GameManager::instance.get();
    visitWait_ += world_.time().deltaTime;
    if (visitWait_ < kViewWait) return false;
    const int kind = visits_ % 3;
    const std::string list = kParts + "CustomizationPanel/" + kKindLists[kind] + "/";
    auto next = [&](int step) {
        visitStep_ = step;
        visitWait_ = 0;
        return false;
    };
    switch (visitStep_) {
        case kChoosingKind: return PressAt((kParts + "SelectionButtonPanel/" + kKindButtons[kind]).c_str())
                                       ? next(kChoosingPart)
                                       : next(kClosing);
        case kChoosingPart: {
            // One it owns and the car does not wear, else the cheapest it can pay for.
            EconomyManager* economy = hub ? hub->economyManager.get() : nullptr;
            const float money = economy ? economy->GlobalMoney() : 0.0f;
            eng::GameObject* listObject = world_.Find(list);
            CustomizationButton* pick = nullptr;
            bool owned = false;
            for (CustomizationButton* b : listObject ? listObject->GetComponentsInChildren<CustomizationButton>() : std::vector<CustomizationButton*>{}) {
                if (!b->gameObject()->activeInHierarchy()) continue;
                const bool wearing = b->selectedText.get() && b->selectedText->text() == "SELECTED";
                if (b->purchased && !wearing) {
                    pick = b, owned = true;
                    break;
                }
                const bool buyLook = b->buyContainer.get() && b->buyContainer->activeSelf();
                if (!b->purchased && buyLook && b->itemCost <= money && (!pick || b->itemCost < pick->itemCost)) pick = b;
            }
            if (pick && PressAt(pick->gameObject()->Path().c_str())) {
                NoteBought(std::string(owned ? "put on " : "bought ") + kKindNames[kind] + " " +
                                  std::to_string(pick->itemIndex));
            }
            ++visits_;
            return next(kBack);
        }
        case kBack:
            PressAt((kParts + "CustomizationPanel/BackButton").c_str());
            return next(kClosing);
        default:
            // Closing the view takes it back to the hall's walk.
            if (!PressAt(kCloseView)) return false;
            visitStep_ = kNone;
            partsDue_ = false;
            return true;
    }
}

bool AutoplayBot::ChangeGlove() {
    GameManager* hub = GameManager::instance.get();
    LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
    eng::GameObject* selection = world_.Find(kGloveSelection);
    GloveSelectionHandler* handler = selection ? selection->GetComponent<GloveSelectionHandler>() : nullptr;
    if (!levels || !handler) return false;
    auto next = [&](int step) {
        gloveStep_ = step;
        gloveWait_ = 0;
        return true;
    };
    const std::string skin = kGlovePanel + "Skin";
    if (gloveStep_ == kGloveNone) {
        // Every few levels, between the car visits.
        const int level = levels->loopingLevelIndex;
        if (options_.partsEvery <= 0 || level % options_.partsEvery != 1 || glovedAtLevel_ == level) return false;
        glovedAtLevel_ = level;
        // The worn skin is the highlighted one (the highlights keep their
        // state while the panel is closed); the next glove it owns after it,
        // never the bare hand.
        const int skins = static_cast<int>(handler->ActivatedList.size());
        int worn = 0;
        for (size_t i = 0; i < handler->GloveButtonSelectedImages.size(); ++i)
            if (eng::Image* ring = handler->GloveButtonSelectedImages[i].get(); ring && ring->gameObject()->activeSelf())
                worn = static_cast<int>(i);
        gloveTarget_ = -1;
        for (int k = 1; k < skins && gloveTarget_ < 0; ++k) {
            const int i = (worn + k) % skins;
            if (i != 0 && handler->ActivatedList[static_cast<size_t>(i)] == 1) gloveTarget_ = i;
        }
        if (gloveTarget_ < 0 || !PressAt(kGloveButton)) return false;
        return next(kGloveOpening);
    }
    gloveWait_ += world_.time().deltaTime;
    if (gloveWait_ < kViewWait) return true;
    switch (gloveStep_) {
        case kGloveOpening:
            if (PressAt((skin + std::to_string(gloveTarget_)).c_str()))
                NoteBought("put on glove " + std::to_string(gloveTarget_));
            return next(kGloveClosing);
        case kGloveClosing:
            PressAt((kGlovePanel + "CloseButton").c_str());
            return next(kGloveDone);
        default:
            gloveStep_ = kGloveNone;
            return false;
    }
}

// The bot on the start screen before a run: it takes the channel's free
// glove when offered (and declines once the video has not paid), then buys
// upgrades while its money covers one, the cheaper first, as a player
// saving for the next car would. It presses only buttons in their money
// look: a video look means money is short.
#include <string>
#include <utility>

#include "app/autoplay_bot.h"
#include "channel/glove_unlock_panel.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "customization/upgrade_controller.h"
#include "platform/ui.h"

namespace {

constexpr const char* kGloveOffer = "UI/GloveUnlockPanel";
constexpr const char* kGloveAccept = "UI/GloveUnlockPanel/Card/VideoBuyBtn";
constexpr const char* kGloveDecline = "UI/GloveUnlockPanel/Card/NotBtn";
constexpr const char* kValueButton = "UI/UpgradeCanvas/ValueButton";
constexpr const char* kResaleButton = "UI/UpgradeCanvas/ResaleButton";

}  // namespace

bool AutoplayBot::PressAt(const char* path) {
    eng::Vector2 at;
    if (!Pressable(path, &at)) return false;
    Down(at);
    pressing_ = true;
    return true;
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
        bought_.push_back(std::string(o.name) + " lvl " + std::to_string(PrefStore::GetInt(o.levelKey) + 2));
        return true;
    }
    return false;
}

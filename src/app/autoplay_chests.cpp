// The bot's chest room. It opens one chest after another (a random one of
// those still closed), buys three more keys by video once per visit when
// the video is ready, and leaves when the room offers nothing else. It
// writes down what each chest held: an amount of money or a gift spoiler.
#include <random>

#include "app/autoplay_bonus.h"
#include "bonus/box_opening_manager.h"
#include "bonus/chest_object_ui.h"
#include "channel/ad.h"
#include "core/game_manager.h"
#include "platform/ui.h"
#include "ui/ui_manager.h"

namespace {

constexpr float kChestPause = 0.5f;  // seconds between two presses in the room
constexpr const char* kMoreKeys = "ChestRoom/MoreKeysButton";
constexpr const char* kLeave = "ChestRoom/NoThanksButton";

std::string ChestPath(size_t k) { return "ChestRoom/Chests/Chest" + std::to_string(k); }

// "gift spoiler 2" for a gift picture, else the amount the chest showed.
std::string PrizeOf(const ChestObjectUI& chest) {
    const std::string sprite = chest.ContentImage ? chest.ContentImage->sprite() : "";
    const std::string gift = "gift_spoiler_";
    if (chest.boxContent == 1 && sprite.rfind(gift, 0) == 0) return "gift spoiler " + sprite.substr(gift.size());
    return chest.MoneyAmountText ? chest.MoneyAmountText->text() : "?";
}

}  // namespace

bool AutoplayBot::PlayChests(Result& r) {
    GameManager* hub = GameManager::instance.get();
    UIManager* ui = hub ? hub->uiManager.get() : nullptr;
    BoxOpeningManager* room = ui ? ui->boxOpeningManager.get() : nullptr;
    if (!bonus_) bonus_ = std::make_unique<BonusPlay>();
    BonusPlay& b = *bonus_;
    if (!room || !room->gameObject()->activeInHierarchy()) {
        b.roomOpen = false;
        return false;
    }
    bool found = !b.roomOpen;  // the report line is written anew when it changes
    if (!b.roomOpen) {
        b.roomOpen = true;
        b.recorded.assign(room->ChestObjects.size(), false);
        b.prizes.clear();
        b.keysBought = 0;
    }
    for (size_t k = 0; k < room->ChestObjects.size(); ++k)
        if (ChestObjectUI* chest = room->ChestObjects[k].get(); chest && chest->IsOpened && !b.recorded[k]) {
            b.recorded[k] = true;
            b.prizes.push_back(PrizeOf(*chest));
            found = true;
        }
    if (found) {
        std::string words = "chests:";
        for (size_t i = 0; i < b.prizes.size(); ++i) words += (i ? ", " : " ") + b.prizes[i];
        if (b.prizes.size() > static_cast<size_t>(BoxOpeningManager::kKeysPerVisit)) words += " (more keys by video)";
        r.chests = words;
    }

    if (pressing_) return true;
    b.sincePress += world_.time().unscaledDeltaTime;
    if (b.sincePress < kChestPause) return true;
    std::string want;
    if (b.keysBought == 0 && AD::IsVideoReady(BoxOpeningManager::kMoreKeysVideo) && Pressable(kMoreKeys)) {
        want = kMoreKeys;
        b.keysBought = 1;
    } else if (Pressable(kLeave)) {
        want = kLeave;
    } else {
        std::vector<std::string> closed;
        for (size_t k = 0; k < room->ChestObjects.size(); ++k)
            if (Pressable(ChestPath(k).c_str())) closed.push_back(ChestPath(k));
        if (!closed.empty())
            want = closed[std::uniform_int_distribution<size_t>(0, closed.size() - 1)(b.rng)];
    }
    if (want.empty() || !PressAt(want.c_str())) return true;
    b.sincePress = 0;
    return true;
}

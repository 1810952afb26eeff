/*
 * Fills, shows and hides the ID card. SetupCard goes from the game manager to the player, the
 * level end controller and its enabled car, and any link may be null; it writes the texts that are
 * assigned and makes the group opaque. DisableCard only makes the group transparent, so the old
 * texts stay until the next SetupCard.
 */
#include "level_end/vehicle_id_card.h"

#include <charconv>
#include <cmath>

#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "platform/ui.h"
#include "runner/player_controller.h"

namespace {

void SetCard(eng::CanvasGroup* group, bool shown) {
    if (!group) return;
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
}

}  // namespace

void VehicleIDCard::SetupCard() {
    GameManager* hub = GameManager::instance.get();
    PlayerController* player = hub ? hub->playerControllerReference.get() : nullptr;
    LevelEndController* end = player ? player->levelEndController.get() : nullptr;
    Car* car = end ? end->enabledCar.get() : nullptr;
    // Without a car at the level end the garage's enabled car is used; with neither, the name is
    // empty and the share 0.
    if (!car && hub) car = hub->enabledGarageCar.get();
    if (eng::Text* t = carValue.get()) t->SetText(EconomyManager::GetFormattedString(player ? player->totalWorth : 0.0f));
    if (eng::Text* t = carName.get()) t->SetText(car ? car->carName : std::string());
    if (eng::Text* t = perecentage.get()) t->SetText(PercentageText(car ? car->percentage : 0.0f));
    SetCard(cardGroup.get(), true);
}

void VehicleIDCard::DisableCard() { SetCard(cardGroup.get(), false); }

std::string VehicleIDCard::PercentageText(float percentage) {
    char buf[32];
    if (!std::isfinite(percentage)) percentage = 0;
    // to_chars writes no terminating null, so the string is built from the range up to end.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, percentage);
    std::string number = ec == std::errc() ? std::string(buf, end) : std::string("0");
    return number + "% 人拥有同款车型";
}

void VehicleIDCard::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "cardGroup", cardGroup);
    eng::Field(v, "carName", carName);
    eng::Field(v, "carValue", carValue);
    eng::Field(v, "perecentage", perecentage);
}

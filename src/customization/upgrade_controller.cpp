/*
 * Turns the saved upgrade levels into a starting worth and a resale multiplier, and can put double
 * that worth on the live player. Awake computes both values first, since UpdateDoubleWorthPlayer
 * uses currentValue as last computed.
 */
#include "customization/upgrade_controller.h"

#include <algorithm>

#include "core/dvr.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"

void UpgradeController::Awake() { InitializeButtons(false); }

void UpgradeController::InitializeButtons(bool /*fromUpgrade*/) {
    const float m = static_cast<float>(DVR::CAR_VALUE_MULTIPLIER());
    const int v = std::max(0, PrefStore::GetInt("ValueUpgradeLevel"));
    const int r = std::max(0, PrefStore::GetInt("ResellerUpgradeLevel"));
    // With the default fields and a scale of 1, value level 3 gives 1000 * 3 = 3000, and resale
    // level 2 gives 1 + 0.1 * 2 = 1.2.
    currentValue = initialValueGiven * static_cast<float>(v) * m;
    currentResellerMultiplier = resellerMultiplierInitialAmount + resellerMultiplierIncreaseAmount * static_cast<float>(r);
}

// Nothing yet: the value level cannot be bought, so a run starts at 0,
// which is where every player starts anyway.
void UpgradeController::UpdatePlayer() {}

// currentValue itself stays as it is, so a second call sets the same worth again.
void UpgradeController::UpdateDoubleWorthPlayer() { SetPlayerWorth(currentValue * 2); }

void UpgradeController::SetPlayerWorth(float worth) {
    GameManager* hub = GameManager::instance.get();
    PlayerController* player = hub ? hub->playerControllerReference.get() : nullptr;
    if (!player) return;
    // The worth is stored before the display and the model are refreshed from it.
    player->totalWorth = worth;
    player->UpdateValueImmidiate();
    if (AvatarController* avatar = player->avatarReference.get()) avatar->SelectModelIndex(player->totalWorth);
}

void UpgradeController::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "initialValueGiven", initialValueGiven);
    eng::Field(v, "resellerMultiplierInitialAmount", resellerMultiplierInitialAmount);
    eng::Field(v, "resellerMultiplierIncreaseAmount", resellerMultiplierIncreaseAmount);
}

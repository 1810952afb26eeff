/*
 * Flips the movement switch and keeps the level text opposite to it: hidden while movement is on,
 * set and shown again when it goes off.
 */
#include "showroom/char_movement.h"

#include "ads_analytics/ad_manager.h"
#include "core/game_manager.h"
#include "ui/ui_manager.h"

void CharMovement::EnableCharMovement(bool /*fromMain*/) {
    movementEnabled = true;
    if (GameManager* hub = GameManager::instance.get())
        if (UIManager* ui = hub->uiManager.get()) ui->DisableLevelText();
}

void CharMovement::DisableCharMovement() {
    // Cleared before the hub is looked up, so movement stops even without one.
    movementEnabled = false;
    GameManager* hub = GameManager::instance.get();
    if (!hub) return;
    if (AdManager* ads = hub->adManager.get()) ads->isInShowroom = false;
    if (UIManager* ui = hub->uiManager.get()) ui->EnableAndSetLevelText();
}

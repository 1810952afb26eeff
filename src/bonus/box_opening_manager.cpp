/*
 * Opens the room and resets its visit state; the report is skipped when no game or UI manager
 * exists.
 */
#include "bonus/box_opening_manager.h"

#include "core/game_manager.h"
#include "ui/ui_manager.h"

void BoxOpeningManager::PopulatePanel(float priceMultiplier) {
    gameObject()->SetActive(true);
    PriceMultiplier = priceMultiplier;
    KeyCount = kKeysPerVisit;
    if (GameManager* hub = GameManager::instance.get())
        if (UIManager* ui = hub->uiManager.get()) ui->RecordRegularAnalytics("ChestPanelActivated");
}

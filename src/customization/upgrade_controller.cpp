#include "customization/upgrade_controller.h"

void UpgradeController::InitializeButtons(bool /*fromUpgrade*/) {}

void UpgradeController::UpdatePlayer() {}

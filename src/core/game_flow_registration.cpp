/*
 * Registers the game-flow components with the engine's registry, each under its class name as
 * text, and gives most of them an explicit execution order. The numbers run upwards from
 * GameManager at -1000 to UIManager at 100.
 */
#include "core/game_flow_registration.h"

#include "ads_analytics/ad_manager.h"
#include "ads_analytics/quil_console_controller.h"
#include "bonus/drag_race_controller.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "customization/customization_controller.h"
#include "customization/upgrade_controller.h"
#include "level_end/garage_value_slider.h"
#include "platform/registry.h"
#include "runner/level.h"
#include "runner/level_economy.h"
#include "showroom/char_movement.h"
#include "showroom/showroom_controller.h"
#include "ui/random_video_selector.h"
#include "ui/rating_panel_controller.h"
#include "ui/ui_manager.h"

namespace eng {

void RegisterGameFlowComponents() {
    // Taken by reference, so the entries go into the shared registry and not into a copy.
    auto& r = Registry::instance();
    // The order is set on what Register returns. Steps of 100 leave room to place another
    // component between two neighbours without renumbering.
    r.Register<GameManager>("GameManager").executionOrder = -1000;
    r.Register<LevelManager>("LevelManager").executionOrder = -900;
    r.Register<EconomyManager>("EconomyManager").executionOrder = -800;
    r.Register<UpgradeController>("UpgradeController").executionOrder = -700;
    r.Register<ShowroomController>("ShowroomController").executionOrder = -600;
    r.Register<CharMovement>("CharMovement").executionOrder = -500;
    r.Register<AdManager>("AdManager").executionOrder = -400;
    r.Register<DragRaceController>("DragRaceController").executionOrder = -300;
    // This and the next four share -200, so the number does not rank them among themselves; code
    // in them should not count on one another's turn.
    r.Register<LevelEconomy>("LevelEconomy").executionOrder = -200;
    r.Register<CustomizationController>("CustomizationController").executionOrder = -200;
    r.Register<QuilConsoleController>("QuilConsoleController").executionOrder = -200;
    r.Register<GarageValueSlider>("GarageValueSlider").executionOrder = -200;
    r.Register<RatingPanelController>("RatingPanelController").executionOrder = -200;
    r.Register<UIManager>("UIManager").executionOrder = 100;
    // This and Level set no number and keep the registry's default order.
    r.Register<RandomVideoSelector>("RandomVideoSelector");
    r.Register<Level>("Level");
}

}  // namespace eng

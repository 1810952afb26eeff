/*
 * Fills the engine's component registry with the types that scenes refer to by name, engine types
 * first and the game's own after them. Single types are registered directly, the rest through one
 * function per group.
 */
#include "app/registration.h"

#include "bonus/bonus_registration.h"
#include "channel/channel_registration_c1.h"
#include "channel/channel_registration_c2.h"
#include "core/game_flow_registration.h"
#include "core/haptic_manager.h"
#include "core/main_scene_loader.h"
#include "core/sound_manager.h"
#include "customization/customization_registration.h"
#include "level_end/reveal_registration.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "runner/avatar_registration.h"
#include "runner/camera_registration.h"
#include "runner/input_handler.h"
#include "runner/level_registration.h"
#include "runner/player_registration.h"
#include "showroom/showroom_registration.h"
#include "ui/ui_effects_registration.h"

void RegisterAllComponents() {
    // The flag is set before any work, so a second call returns at once and no name is registered
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    eng::RegisterEngineComponents();
    auto& r = eng::Registry::instance();
    r.Register<MainSceneLoader>("MainSceneLoader");
    // Keep the sequence when adding a group: some components, such as the chest room, sit in
    // another group's list for the sake of their order.
    eng::RegisterGameFlowComponents();
    r.Register<SoundManager>("SoundManager");
    r.Register<HapticManager>("HapticManager");
    r.Register<Utilities::InputHandler>("InputHandler");
    eng::RegisterLevelComponents();
    eng::RegisterAvatarComponents();
    eng::RegisterPlayerComponents();
    eng::RegisterRevealComponents();
    eng::RegisterBonusComponents();
    eng::RegisterRunnerCameraComponents();
    eng::RegisterShowroomComponents();
    eng::RegisterCustomizationComponents();
    eng::RegisterChannelStartupComponents();
    eng::RegisterChannelAdComponents();
    eng::RegisterUiEffectComponents();
}

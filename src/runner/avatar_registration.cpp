/*
 * Ties the AvatarController type to its registered name in the one shared Registry instance.
 */
#include "runner/avatar_registration.h"

#include "platform/registry.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"

namespace eng {

void RegisterAvatarComponents() { Registry::instance().Register<AvatarController>("AvatarController"); }

}  // namespace eng

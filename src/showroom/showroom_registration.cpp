/*
 * Binds the hall's component classes to the names the registry knows them by, one Register call
 * per class. Each name is spelled exactly like its class.
 */
#include "showroom/showroom_registration.h"

#include "platform/registry.h"
#include "showroom/area_blocker.h"
#include "showroom/floating_joystick.h"
#include "showroom/money.h"
#include "showroom/money_unlockable_collider.h"
#include "showroom/show_room_item_collider.h"
#include "showroom/showroom_player_collider.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/unlock_car_rv.h"
#include "showroom/showroom_tutorial_controller.h"
#include "showroom/tutorial_arrow_movement.h"
#include "showroom/unlockable_cosmetics.h"
#include "showroom/unlockable_item.h"
#include "showroom/unlockable_item_collider.h"
#include "showroom/unlockable_segway.h"

namespace eng {

void RegisterShowroomComponents() {
    // Register hands back an entry whose settings can be changed in the same statement, as the
    // joystick's execution order is below.
    auto& r = Registry::instance();
    r.Register<ShowRoomItem>("ShowRoomItem");
    r.Register<ShowroomCarEntity>("ShowroomCarEntity");
    r.Register<ShowroomCar>("ShowroomCar");
    // No include above is named after this class; its declaration arrives through one of the other
    // showroom headers.
    r.Register<ShowroomCarProperties>("ShowroomCarProperties");
    r.Register<AreaBlocker>("AreaBlocker");
    r.Register<UnlockableItem>("UnlockableItem");
    r.Register<UnlockCarRV>("UnlockCarRV");
    r.Register<UnlockableItemCollider>("UnlockableItemCollider");
    r.Register<UnlockableCosmetics>("UnlockableCosmetics");
    r.Register<UnlockableSegway>("UnlockableSegway");
    r.Register<ShowroomTutorialController>("ShowroomTutorialController");
    r.Register<TutorialArrowMovement>("TutorialArrowMovement");
    // Read by the character in the same frame: it steps first.
    r.Register<FloatingJoystick>("FloatingJoystick").executionOrder = -550;
    // CharMovement, which this component looks up on its own object, is not registered in this
    // function, so its execution order is not set here either.
    r.Register<ShowroomPlayerCollider>("ShowroomPlayerCollider");
    r.Register<MoneyUnlockableCollider>("MoneyUnlockableCollider");
    r.Register<Money>("Money");
    r.Register<ShowRoomItemCollider>("ShowRoomItemCollider");
}

}  // namespace eng

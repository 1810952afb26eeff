/*
 * Registers the hall's component types with the single shared Registry, each under a string equal
 * to its class name. A lookup by name can find these types only after this call has run.
 */
#include "showroom/showroom_registration.h"

#include "platform/registry.h"
#include "showroom/area_blocker.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/unlock_car_rv.h"
#include "showroom/unlockable_item.h"

namespace eng {

void RegisterShowroomComponents() {
    auto& r = Registry::instance();
    r.Register<ShowRoomItem>("ShowRoomItem");
    r.Register<ShowroomCarEntity>("ShowroomCarEntity");
    r.Register<ShowroomCar>("ShowroomCar");
    r.Register<ShowroomCarProperties>("ShowroomCarProperties");
    r.Register<AreaBlocker>("AreaBlocker");
    r.Register<UnlockableItem>("UnlockableItem");
    r.Register<UnlockCarRV>("UnlockCarRV");
}

}  // namespace eng

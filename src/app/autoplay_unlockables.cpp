// The autoplay bot and the hall's video rings: now and then it walks into a
// ring whose unlock is still to come (a piece of furniture, the video
// podium, a special car, the segway) and stands there until the ring has
// filled and the video has been watched.
#include <string>

#include "app/autoplay_unlockables.h"
#include "core/pref_store.h"
#include "platform/world.h"
#include "showroom/unlock_car_rv.h"
#include "showroom/unlockable_cosmetics.h"
#include "showroom/unlockable_item.h"
#include "showroom/unlockable_item_collider.h"
#include "showroom/unlockable_segway.h"

namespace autoplay {

namespace {

bool Reachable(const eng::Component& c) { return c.gameObject()->activeInHierarchy() && c.enabled(); }

}  // namespace

std::optional<VideoRing> NextVideoRing(eng::World& world) {
    for (UnlockableCosmetics* c : world.FindObjectsOfType<UnlockableCosmetics>())
        if (Reachable(*c) && c->unlockWithFill && PrefStore::GetInt(c->prefsKey) != 1)
            return VideoRing{c->transform().position(), c->unlockAreaName, c->fillTime};
    for (UnlockableItemCollider* r : world.FindObjectsOfType<UnlockableItemCollider>()) {
        UnlockableItem* item = r->linkedUnlockableItem.get();
        if (Reachable(*r) && item && item->openByReward && !item->GetUnlockedStatus())
            return VideoRing{r->transform().position(), r->unlockAreaName, r->fillTime};
    }
    for (UnlockCarRV* car : world.FindObjectsOfType<UnlockCarRV>())
        if (Reachable(*car) && car->currentRewardWatchCount < UnlockCarRV::kVideosToUnlock)
            return VideoRing{car->transform().position(), car->unlockAreaName, car->fillTime};
    return std::nullopt;
}

std::string VideoRingOutcome(eng::World& world, const std::string& name) {
    for (UnlockableCosmetics* c : world.FindObjectsOfType<UnlockableCosmetics>(true))
        if (c->unlockAreaName == name) return PrefStore::GetInt(c->prefsKey) == 1 ? "unlocked" : "still locked";
    for (UnlockableItemCollider* r : world.FindObjectsOfType<UnlockableItemCollider>(true))
        if (r->unlockAreaName == name)
            if (UnlockableItem* item = r->linkedUnlockableItem.get())
                return item->GetUnlockedStatus() ? "unlocked" : "still locked";
    for (UnlockCarRV* car : world.FindObjectsOfType<UnlockCarRV>(true))
        if (car->unlockAreaName == name)
            return std::to_string(car->currentRewardWatchCount) + "/" + std::to_string(UnlockCarRV::kVideosToUnlock);
    return "gone";
}

}  // namespace autoplay

#pragma once
// A special car of the hall unlocked by rewarded videos. For now only its
// saved video count and the reset when the special car is sold; the ring,
// the videos and the silhouette look come with the hall's unlockables.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
class Text;
}  // namespace eng

class ShowRoomItem;
class ShowroomCarEntity;

class UnlockCarRV : public eng::Component {
public:
    static constexpr int kVideosToUnlock = 2;

    eng::Ref<ShowRoomItem> targetShowroomItem;   // the slot the special car stands on
    eng::Ref<ShowroomCarEntity> carReference;    // the special car
    std::vector<eng::Ref<eng::GameObject>> rims; // the car's rim objects; 0 is its own
    std::string unlockAreaName;
    std::string prefsKey;                        // unlockAreaName + "_TotalRewardWatch"
    eng::Ref<eng::Text> rewardWatchTimeText;     // "count/2"
    int currentRewardWatchCount = 0;

    void Awake() override;

    // The special car standing here was sold: its parts and its video count
    // start over in the store. Called inside the sale's transaction, so the
    // money and the car's return to locked are saved together.
    void SaveSpecialCarSold();
    // Shows the sold car as it stands again: own rims, parts reset (saving
    // them again, which is harmless when the sale saved them already).
    void OnSpecialCarSold();

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<UnlockCarRV>& t);

private:
    void ShowCount();
};

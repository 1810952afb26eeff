#pragma once
// One podium slot of the showroom hall.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/particles.h"

class ShowroomCarEntity;
class UnlockableItem;
class UnlockCarRV;

class ShowRoomItem : public eng::Component {
public:
    eng::Ref<eng::GameObject> cameraTargetPosition;  // where the slot camera stands to show this slot
    eng::Ref<eng::GameObject> carPositionObject;     // the turntable the car stands on
    bool isEnabled = true;                            // the slot may hold a car
    int unlockLevel = 0;                              // looping counter from which it is enabled
    eng::Ref<UnlockableItem> unlockableItemReference; // the unlockable podium that gates it, or none
    eng::Ref<eng::ParticleSystem> blastConfettiParticle;
    eng::Ref<UnlockCarRV> unlockCarRV;                // the video-unlocked special car, or none
    bool isSpecialCarArea = false;
    int indexInSaveData = -1;                         // roster position of the car standing here
    eng::Ref<ShowroomCarEntity> assignedCar;

    bool isEmpty() const { return isEmpty_; }
    void SetIsEmpty(bool empty) { isEmpty_ = empty; }

    // The player looks at this car: the turntable spins.
    void RotatePodium() {}
    // The spin stops and the turntable is back at once.
    void RotateToDefault() {}

private:
    bool isEmpty_ = true;
};

#pragma once
// One podium slot of the showroom hall: the turntable a car stands on, the
// camera mark for the close-up view, the gear icon shown while it holds a
// car, and its gate (a looping-counter level, or an unlockable podium).
#include <functional>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/tween.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
}  // namespace eng

class ShowroomCarEntity;
class UnlockableItem;
class UnlockCarRV;

class ShowRoomItem : public eng::Component {
public:
    static constexpr float kSpinSeconds = 16.0f;         // one full turn of the turntable
    static constexpr float kBackToInitialSeconds = 0.5f;

    eng::Ref<eng::GameObject> cameraTargetPosition;  // where the slot camera stands to show this slot
    eng::Ref<eng::GameObject> rimCameraTargetPosition;
    eng::Ref<eng::GameObject> pistonObject;          // the podium's lift part
    eng::Ref<eng::GameObject> carPositionObject;     // the turntable the car stands on
    bool isEnabled = true;                            // the slot may hold a car
    int unlockLevel = 0;                              // looping counter from which it is enabled
    eng::Ref<UnlockableItem> unlockableItemReference; // the unlockable podium that gates it, or none
    eng::Ref<eng::GameObject> gearIconHolder;         // shown while a car stands here
    eng::Vector3 pistonDefaultPosition;
    float pistonMinYPosition = 0;
    eng::Quaternion podiumDefaultRotation;            // turntable world rotation at set-up
    int indexInSaveData = -1;                         // roster position of the car standing here
    eng::Ref<ShowroomCarEntity> assignedCar;
    eng::Vector3 carDefaultRotation;                  // turntable local Euler angles at set-up
    std::function<void()> afterTweenAction;
    bool foredByUnlocableItem = false;                // an unlockable podium owns the slot
    eng::Ref<eng::ParticleSystem> blastConfettiParticle;
    eng::Ref<UnlockCarRV> unlockCarRV;                // the video-unlocked special car, or none
    bool isSpecialCarArea = false;

    bool isEmpty() const { return isEmpty_; }
    // Also shows the gear icon exactly when a car stands here.
    void SetIsEmpty(bool empty);

    void Awake() override;

    // Records the turntable's rest pose and evaluates the gate.
    void InitializePodiumStatus();
    // Re-evaluates only the gate: the looping counter against unlockLevel,
    // or, for a slot an unlockable podium gates, its saved unlock flag.
    void RefreshEnabled();
    // Puts the car on the turntable and marks the slot taken.
    void PlaceCarInitial(eng::GameObject* carObject, int indexInData);
    // Does nothing: a kept car is shown by the next rebuild.
    void ShowNewCar(eng::GameObject* carObject);

    // The player looks at this car: its lamps may blink and the turntable
    // spins without end (rebuilt on each call).
    void RotatePodium();
    // Lamps off, spin paused, the turntable turns back to its rest pose in
    // 0.5 s. The action is not used.
    void RotatePodiumToInitial(std::function<void()> tw = {});
    // Spin paused, the turntable back to its rest pose at once, lamps off.
    void RotateToDefault();
    void GenerateSequence();
    void InvokeTweenAction();

    eng::SequenceHandle rotationSequence;
    bool sequenceGenerated = false;

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<ShowRoomItem>& t);

private:
    bool isEmpty_ = true;
};

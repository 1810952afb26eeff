#pragma once
// The opponent in the drag race: no gears, one straight acceleration from
// standstill to its top speed over 13 s, then it holds that speed. It sits
// on the opponent's lane carrier and drives along the facing of the car
// placed on it.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
}

class Car;

class EnemyDragCar : public eng::Component {
public:
    static constexpr float kReachTime = 13;  // seconds to top speed

    eng::Ref<Car> assignedCarReference;
    float currentSpeed = 0;
    float maxSpeed = 220;
    bool moving = false;
    bool finishedRace = false;

    void Start() override;
    void Update() override;

    void StartMovingCar();
    void StopMovingCar();
    // Stops the running acceleration; the speed stays where it is.
    void StopAcceleration();
    void InitializeDragCarToDefaults();
    float ConvertMeterPerSecond() const { return currentSpeed / 3600; }
    eng::Vector3 DriveDirection() const;

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<EnemyDragCar>& t);

private:
    eng::RoutineId acceleration_ = 0;
};

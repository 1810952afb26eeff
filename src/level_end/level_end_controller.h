#pragma once
// The level end of one runner level: the revealable cars, indexed by car
// model index, and the reveal of the car the avatar's worth names. For now
// the reveal only picks the car (what the player's finish and the runner's
// bot read); the unboxing and the ride into the car arrive with the reveal.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
}

class AvatarController;
class Car;

class LevelEndController : public eng::Component {
public:
    std::vector<eng::Ref<Car>> carList;             // by car model index
    eng::Ref<eng::GameObject> carTargetTransform;   // where a kept car drives to
    eng::Ref<Car> enabledCar;                       // the car revealed in this level
    int carIndexInList = -1;                        // its index; -1 before the reveal

    // Picks the car of the avatar's current car model index (null when the
    // list has no car there) and remembers the index.
    void EnableCarByIndex(AvatarController* avatarRef);

    void VisitFields(eng::FieldVisitor& v) override;
};

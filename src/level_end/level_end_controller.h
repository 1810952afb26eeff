#pragma once
// The level end of one runner level: the revealable cars, indexed by car
// model index, and the reveal of the car the avatar's worth names: the gift
// box opens, the car is shown painted in the road's colour and the avatar's
// rig rides into it; the drag-race opponent is chosen, the model is marked
// as revealed, and the reveal is reported.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
class Animator;
class ParticleSystem;
class Random;
}  // namespace eng

class AvatarController;
class Car;
class CameraRotateAround;

class LevelEndController : public eng::Component {
public:
    std::vector<eng::Ref<Car>> carList;             // by car model index
    eng::Ref<eng::GameObject> carTargetTransform;   // where a kept car drives to
    eng::Ref<Car> enabledCar;                       // the car revealed in this level
    eng::Ref<Car> enabledDragCar;                   // the drag-race opponent
    int carIndexInList = -1;                        // its index; -1 before the reveal
    std::string garageTweenID = "GarageTween";
    eng::Ref<eng::Animator> boxAnimator;            // the gift box ("UnboxTrigger")
    eng::Ref<CameraRotateAround> cameraRotator;
    eng::Ref<eng::ParticleSystem> blastParticle;
    std::vector<eng::Ref<eng::ParticleSystem>> boxDropParticle;
    eng::Ref<eng::ParticleSystem> baloonParticle;

    void Start() override;
    void OnDestroy() override;

    // The whole reveal for the avatar's current car model index. An index
    // with no car in the list picks none (enabledCar null, the index kept)
    // and plays only the box.
    void EnableCarByIndex(AvatarController* avatarRef);
    void DisableAllCars();
    void LateBlast();
    void CallBoxDropParticles();
    void RecordShowCarAtEnd(const std::string& initialString, int selectedCarIndex);

    // The drag-race opponent for revealed car i of n: car 0 races any of
    // 1 ... n-1, the top car any of 1 ... n-2, any other car i-1. -1 when
    // there is none (fewer cars than the rule needs).
    static int PickDragOpponent(int i, int n, eng::Random& random);

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<LevelEndController>& t);
};

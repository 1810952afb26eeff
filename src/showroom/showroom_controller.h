#pragma once
// The showroom roster of kept cars. For now only what the game flow touches:
// the close-up camera and the slot re-check on every level load, and the
// paint lists the runner's gates read (a colour number: 0 to 5 a plain
// colour of colorList, 6 and above a coating numbered after them).
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

class ShowRoomItem;
class UnlockableItem;

class ShowroomController : public eng::Component {
public:
    eng::Ref<eng::GameObject> showroomCamera;  // the close-up camera of a showroom car
    std::vector<eng::Color> colorList;              // plain paint colours (six expected)
    std::vector<std::string> coatingSpriteList;     // coating pictures shown on coating gates
    std::vector<eng::Color> coatingParticleColors;  // one per coating, for the runner's paint particles
    std::vector<std::string> coatingList;           // coating textures painted on cars

    // The candidate of the last reveal and what the level end reads of it.
    int newCarModelIndex = -1;
    int newCarColorIndex = -1;
    std::string newCarCandidate;  // "model;colour;-1;-1;-1"
    bool alreadyHaveCar = false;
    bool showroomFull = false;
    eng::Ref<ShowRoomItem> targetShowroomItem;  // the slot the next kept car takes, or just took

    // The first unlockable podium whose slot is not enabled yet, or null.
    UnlockableItem* GetNextUnlockablePoduim() { return nullptr; }
    // Stores the candidate and shows it on its slot.
    void SaveNewCarToShowroom() {}
    // Rebuilds the hall from the saved roster.
    void SortShowroomCars() {}
    // Marks roster entry i as sold and saves the roster.
    void DeleteCarByIndex(int /*i*/) {}

    // Re-evaluates which podium slots are open.
    void CheckPodiumStatus();
    // Prepares the revealed car as the showroom candidate. For now the
    // roster holds no cars: the model is never owned and a slot is free.
    void GenerateShowroomCar(int carIndex, int colorIndex);

    void VisitFields(eng::FieldVisitor& v) override {
        eng::Field(v, "showroomCamera", showroomCamera);
        eng::Field(v, "colorList", colorList);
        eng::Field(v, "coatingSpriteList", coatingSpriteList);
        eng::Field(v, "coatingParticleColors", coatingParticleColors);
        eng::Field(v, "coatingList", coatingList);
    }
};

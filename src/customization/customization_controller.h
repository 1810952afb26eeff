#pragma once
// The catalogue of car parts (rims, spoilers, window tints) that showroom
// cars can wear, reached through the hub. A part's index in its list is the
// number a roster record stores for it.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
}  // namespace eng

class CustomizationUIController;
class ShowroomCarEntity;

// The kinds of parts; the names are used in save keys and event names.
enum class CustomizationType { Rim = 0, Spoiler = 1, Window = 2 };

// "Rim", "Spoiler" or "Window".
const char* CustomizationTypeName(CustomizationType type);

// One catalogue entry.
struct CustomizationItem {
    float cost = 0;    // money
    std::string icon;  // picture on its button

    void Visit(eng::FieldVisitor& v) {
        eng::Field(v, "cost", cost);
        eng::Field(v, "icon", icon);
    }
};

class CustomizationController : public eng::Component {
public:
    // The close-up view's panel; when the scene leaves it unset, the one
    // panel of the scene (found among inactive objects too).
    eng::Ref<CustomizationUIController> customizationUiController;
    std::vector<CustomizationItem> rimList;
    std::vector<CustomizationItem> spoilerList;
    std::vector<CustomizationItem> windowList;
    std::vector<eng::Color> windowColorList;  // one glass colour per window item
    eng::Ref<ShowroomCarEntity> assignedShowroomCar;  // the car the player stands at
    int interactedItemIndexInSaveData = -1;  // roster position of the car in the close-up view

    // Fills the close-up view's part buttons for the viewed car.
    void InitializeCustomizationUI();

    // The catalogue entry at `index`, or null when there is none.
    const CustomizationItem* GetRimByIndex(int index) const;
    const CustomizationItem* GetSpoilerByIndex(int index) const;
    const CustomizationItem* GetWindowByIndex(int index) const;
    const CustomizationItem* GetItem(CustomizationType type, int index) const;
    // How many entries the list of that kind holds.
    int ItemCount(CustomizationType type) const;

    void VisitFields(eng::FieldVisitor& v) override;
    // Every window item needs its glass colour.
    void CheckRules(eng::RuleChecker& r) const override;
};

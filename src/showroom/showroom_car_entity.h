#pragma once
// A car standing in the showroom hall: its parts (rims, spoilers, window
// tint) taken from its roster record or, for a special car, from its own
// saved string; its price with those parts; its paint; and the indicator
// lamps that blink while the player looks at it.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
class Renderer;
}  // namespace eng

struct ShowroomCarData;
enum class CustomizationType;

class ShowroomCarEntity : public eng::Component {
public:
    static constexpr float kMissingPartPrice = 50000;  // a part the catalogue does not list
    static constexpr float kBlinkPeriod = 1.0f;
    static constexpr float kBlinkLitTime = 0.5f;
    static constexpr float kHaloScale = 1.2f;
    static constexpr float kPunchSeconds = 0.6f;
    static constexpr const char* kSpecialReset = "-1;-1;-1;-1;-1";

    eng::Ref<eng::GameObject> carBody;            // shaken when a part changes
    eng::Ref<eng::GameObject> rimCameraPosition;  // camera mark for the close view of a rim
    std::vector<eng::Ref<eng::Renderer>> paintables;
    float carPrice = 0;                           // the model's base price
    float customizedCarPrice = 0;                 // last computed price with parts
    std::vector<eng::Ref<eng::Renderer>> glasses; // tinted by the window choice
    eng::Ref<eng::GameObject> initialRim;         // the model's own rims
    std::vector<eng::Ref<eng::GameObject>> rimList;      // selectable rims, in catalogue order
    eng::Ref<eng::GameObject> initialSpoiler;
    std::vector<eng::Ref<eng::GameObject>> spoilerList;  // selectable spoilers, in catalogue order
    std::vector<eng::Ref<eng::Renderer>> blinkerFarRenderers;
    std::vector<eng::Ref<eng::GameObject>> blinkerSemiSpheres;
    std::vector<eng::Ref<eng::GameObject>> blinkerPointLights;
    eng::Color blinkerDefaultColor;
    eng::Color blinkerLitColor;
    bool blinkEnabled = false;
    bool blinking = false;
    int selectedRimIndex = -1;
    int selectedSpoilerIndex = -1;
    int selectedWindowIndex = -1;
    int indexInSaveData = -1;                     // roster position of this car
    eng::Vector3 initialBodyPos;
    bool isF1Car = false;                         // a racing model: never blinks, cannot be customised
    eng::Vector3 rimCamPosVector;
    eng::Vector3 rimCamRotVector;
    int indexInList = 0;                          // the model number
    bool isPremiumCar = false;                    // painted with a coating
    bool isSpecialCar = false;
    std::string specialCarID;                     // save key of a special car's parts
    std::string specialCarCustomizationString;

    void Awake() override;
    void Update() override;

    // A roster car: its parts from the record, its roster position.
    void SetupShowroomCar(const ShowroomCarData& carData, int indexInData);
    // Shows each given part (-1 leaves that kind as it is).
    void SetupCarInitial(int rimIndex, int spoilerIndex, int windowIndex);
    // A special car: its parts from its own saved string.
    void SetupSpecialShowroomCar();

    // The base price plus each chosen part's catalogue cost (50000 for a
    // part the catalogue does not list).
    float GetCustomizedCarPrice();

    // Applies a part and saves the choice in the car's record.
    void CustomizeItem(CustomizationType type, int itemIndex);
    void SetRim(int i);
    void SetSpoiler(int i);
    void SetWindow(int i);

    void ChangeColor(eng::Color clr);
    void ChangeTexture(const std::string& txt);

    void StartBlinks();
    void StopBlinks();
    void EnableBlinkLights();
    void DisableBlinkLights();

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<ShowroomCarEntity>& t);

private:
    void ShowRim(int i);
    void ShowSpoiler(int i);
    void ShowWindow(int i);
    // Writes field `field` of the car's record and saves it.
    void WriteBack(int field, int value);
    void PunchBody();
    void SetHalosAndLights(bool on);
};

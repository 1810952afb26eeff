#pragma once
// The customisation panel of the close-up car view: the three kind buttons
// (rims, spoilers, window tints), one list of part buttons per kind, the gift
// spoilers won in the chest room (shown in the spoiler list), and back. The
// rim list turns the slot camera to the car's front wheel (the turntable
// stops and turns back to its start); back returns the camera to the slot's
// view, restarts the spin when the rim view had stopped it, and refreshes
// the sale price.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
class Button;
}  // namespace eng

class CustomizationButton;
class CustomizationController;
class ShowroomCarEntity;

class CustomizationUIController : public eng::Component {
public:
    static constexpr float kCameraMoveSeconds = 0.8f;
    static constexpr float kTurntableBackSeconds = 0.5f;

    eng::Ref<eng::GameObject> selectionButtonPanel;  // the three kind buttons
    eng::Ref<eng::GameObject> customizationPanel;    // the part lists
    eng::Ref<eng::Button> selectRimButton;
    eng::Ref<eng::Button> selectSpoilerButton;
    eng::Ref<eng::Button> selectWindowButton;
    eng::Ref<eng::GameObject> rimScrollRect;
    std::vector<eng::Ref<CustomizationButton>> rimButtonList;  // one per catalogue rim, in order
    eng::Ref<eng::GameObject> spoilerScrollRect;
    std::vector<eng::Ref<CustomizationButton>> spoilerButtonList;
    eng::Ref<eng::GameObject> windowScrollRect;
    std::vector<eng::Ref<CustomizationButton>> windowButtonList;
    std::vector<eng::Ref<CustomizationButton>> giftButtons;
    eng::Ref<eng::Button> backButton;
    eng::Ref<CustomizationController> customizationControllerReference;
    eng::Ref<ShowroomCarEntity> carEntity;  // runtime: the car being customised
    bool rimSelected = false;               // runtime: the rim list was the last one opened

    void Awake() override;

    // Every button of every list for the car the UI manager is showing.
    void InitializeUI(CustomizationController* controller);
    void InitializeRimButtons();
    void InitializeSpoilerButtons();  // the gift buttons too
    void InitializeWindowButtons();
    void InitializeGiftButtons();
    // After a click: every list follows the new money, ownership and choice.
    void RefreshButtons();

    void OnSelectRimButtonClicked();
    void OnSelectSpoilerButtonClicked();
    void OnSelectWindowButtonClicked();
    void OnBackButtonClicked();
    void ChangeViewToRimSmooth();
    void ChangeViewToCarSmooth();
    void EnableRimScroll();
    void EnableSpoilerScroll();
    void EnableWindowScroll();
    void DisableAllScrollRects();
    // "<name>:<level tag>:<car model>" (the model empty without a car), valued 0.
    void RecordCustomizationRelatedAnalytics(const std::string& initialString);
    void RecordRegularAnalytics(const std::string& initialString);

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<CustomizationUIController>& t);

private:
    // The car of the slot the UI manager is showing.
    void TakeViewedCar();
    void InitializeList(std::vector<eng::Ref<CustomizationButton>>& list, int kind);
    CustomizationController* Controller() const;
};

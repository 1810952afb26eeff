#pragma once
// The first look at a car in the hall teaches customisation in four steps:
// open the rim list, pick the first rim, go back, close the car view. An
// arrow points at the one control that may be pressed; the other controls of
// the car view are not interactive until the end. The steps advance only as
// extra click listeners of those controls. The end is saved as
// "ShowroomTutorialCompleted" = 1, and the sequence never runs again.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
class Button;
}  // namespace eng

class ShowroomTutorialController : public eng::Component {
public:
    static constexpr const char* kCompletedKey = "ShowroomTutorialCompleted";

    eng::Ref<eng::Button> viewCarButton;
    eng::Ref<eng::Button> selectRimButton;
    eng::Ref<eng::Button> firstRimButton;  // rim 0
    eng::Ref<eng::Button> backButton;      // back from a part list
    eng::Ref<eng::Button> closeButton;     // leaves the car view
    eng::Ref<eng::Button> selectSpoilerButton;
    eng::Ref<eng::Button> selectWindowButton;
    eng::Ref<eng::Button> sellButton;
    std::vector<eng::Ref<eng::Button>> otherRimButtons;
    eng::Ref<eng::GameObject> arrow1, arrow2, arrow3, arrow4;

    void Awake() override;

    void StartTutorialStep1();
    void StartTutorialStep2();
    void StartTutorialStep3();
    void StartTutorialStep4();
    void EndTutorial();
    void DisableAllArrows();
    void InitializeButtonEvents() {}

    static bool Completed();

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<ShowroomTutorialController>& t);

private:
    struct Listener {
        eng::Ref<eng::Button> button;
        int id = 0;
    };
    std::vector<Listener> listeners_;

    void Listen(const eng::Ref<eng::Button>& button, void (ShowroomTutorialController::*step)());
    void Show(const eng::Ref<eng::GameObject>& arrow);
};

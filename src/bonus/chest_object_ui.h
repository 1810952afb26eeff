#pragma once
// One chest of the chest room: a button that opens with one key and shows
// what it holds, money or the room's prize. Opening the prize chest plays
// the prize reveal: the picture and its ray burst grow and fly to the top
// of the room, come back 2 s later, and the room takes clicks again after
// 3 s.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
class Button;
class Image;
class Text;
}  // namespace eng

class BoxOpeningManager;

class ChestObjectUI : public eng::Component {
public:
    static constexpr float kRevealScale = 3;
    static constexpr float kRevealFly = 0.5f;     // seconds to grow and fly, either way
    static constexpr float kRevealHold = 2.0f;    // the prize stays up this long
    static constexpr float kRevealResume = 1.0f;  // after its way back, clicks resume
    static constexpr float kSunTurnTime = 5.0f;   // one turn of the ray burst

    bool IsOpened = false;
    int boxContent = 0;  // 1: the prize chest
    eng::Ref<eng::Image> BoxImage;      // the closed chest
    eng::Ref<eng::Image> ContentImage;  // money or the prize picture
    float MoneyAmount = 0;
    eng::Ref<eng::Text> MoneyAmountText;
    eng::Ref<eng::Button> ChestButton;
    eng::Ref<BoxOpeningManager> BoxOpeningManager_;
    eng::Ref<eng::GameObject> JapanSun;  // the ray burst behind an opened chest
    eng::Vector3 FirstPos;               // runtime: the chest's world position

    void Start() override;

    void OnClickChest();
    void ResetContentPrice();
    void ResetButtonsAfterReveal();
    // Back to a closed, empty chest that takes no clicks.
    void ResetChest(const std::string& moneySprite);
    void SetInteractable(bool on);

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<ChestObjectUI>& t);
};

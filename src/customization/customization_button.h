#pragma once
// One part button of the close-up car view: a rim, spoiler or window tint
// of the catalogue, or one of the chest room's gift spoilers. A part is
// bought once (with money, or by the "skin" video) and is then free for
// every car; the button shows which of the three it is (owned, buy, video),
// whether the viewed car wears it ("SELECTED" / "CHOOSE"), and applies it
// when pressed. Buttons keep no state between openings of the panel: the
// panel re-initialises them from the owned flags, the money and the video
// availability after every click.
#include <string_view>

#include "customization/customization_controller.h"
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

class ShowroomCarEntity;

class CustomizationButton : public eng::Component {
public:
    static constexpr const char* kVideoKey = "skin";
    static constexpr const char* kNotEnoughMoney = "钱币不足";
    // A gift button shows when "GiftSpoilerIndex" + 6 reaches its
    // giftItemIndex, so the gifts sit at spoiler indices 7 to 11.
    static constexpr int kGiftIndexOffset = 6;
    static constexpr int kMaxGifts = 5;

    eng::Ref<eng::Button> button;
    eng::Ref<eng::GameObject> buyContainer;       // price and buy look
    eng::Ref<eng::GameObject> rewardedContainer;  // video look; has a child "VideoIcon"
    eng::Ref<eng::Text> costText;
    eng::Ref<eng::Image> iconPlacement;
    eng::Ref<eng::Text> selectedText;             // "SELECTED" or "CHOOSE"
    CustomizationType itemType = CustomizationType::Rim;
    eng::Ref<eng::Image> frameImage;
    eng::Ref<eng::Image> checkImage;
    eng::Color defaultColor{1, 1, 1, 1};
    eng::Color selectedColor{0.3f, 0.9f, 0.4f, 1};
    eng::Color RewardedColor{1, 0.8f, 0.2f, 1};
    bool forcedReward = false;   // offer only the video while videos are available
    float itemCost = 0;
    int itemIndex = 0;
    bool purchased = false;
    eng::Ref<ShowroomCarEntity> currentCarEntity;
    bool isGiftObject = false;
    int giftItemIndex = 0;       // the spoiler index a gift button stands for

    void Awake() override;

    // Shows catalogue entry `item` (number `index` of kind `type`) for `car`.
    void InitializeButton(const CustomizationItem& item, int index, CustomizationType type, ShowroomCarEntity* car);
    // A gift spoiler: always owned; shown once enough gifts were won.
    void InitializeGiftButton();
    // "SELECTED" with the selected frame and check when the car wears this
    // part, else "CHOOSE".
    void CheckIfSelected();
    void OnItemButtonClicked();
    // Bought or won: the part goes on the car and is owned from now on.
    void OnCustomizationUnlocked();
    void SaveOnPurchase();
    // The design event "<Type>_changed:<level tag>:<car model>".
    void RecordCustomizationApplied();

    // The owned flag's key: "Rim_3", "Spoiler_0", "Window_5".
    static std::string OwnedKey(CustomizationType type, int index);
    static bool Owned(CustomizationType type, int index);
    // Gifts won so far ("GiftSpoilerIndex", 0 to 5; other values read 0).
    static int GiftsWon();
    // Whether a gift button for spoiler `giftItemIndex` shows with `giftsWon`.
    static bool GiftVisible(int giftsWon, int giftItemIndex);

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<CustomizationButton>& t);

private:
    ShowroomCarEntity* Car() const;
    // The design event: this button's type name, `suffix`, ":" level tag,
    // ":" the car's model (empty without a car).
    void RecordTypeEvent(std::string_view suffix);
    void Buy();
    void PlayVideo();
    void RefreshPanel();
};

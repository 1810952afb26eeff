#pragma once
// The chest room that three collected keys open at the level end: nine
// chests, three keys, one chest per key. Eight chests hold money; one,
// drawn at random, holds the room's prize: a gift spoiler for the first
// five rooms ("GiftSpoilerIndex" counts the gifts handed out), then a large
// money prize. When the keys run out, a video gives three more; declining
// leaves for the podium, and opening all nine chests leaves by itself.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng

class ChestObjectUI;

class BoxOpeningManager : public eng::Component {
public:
    static constexpr int kKeysPerVisit = 3;
    static constexpr int kGiftCount = 5;
    static constexpr const char* kGiftIndexKey = "GiftSpoilerIndex";
    static constexpr const char* kMoreKeysVideo = "box_mfzs";
    static constexpr float kPopTime = 0.15f;     // one element's pop-in
    static constexpr float kPopGap = 0.1f;       // and the wait before the next
    static constexpr float kOfferDelay = 1.0f;   // last key used to the more-keys offer
    static constexpr float kOfferAfterReveal = 3.5f;
    static constexpr float kLeaveOffer = 2.5f;   // the offer to the leave button
    static constexpr float kCloseDelay = 2.5f;   // the ninth chest to leaving

    // Gifts handed out so far, 0 ... 5; a broken saved value reads 0.
    static int SavedGiftIndex();

    // ---- editor fields ----
    std::vector<std::string> PriceSprites;  // the pictures of gift 0 ... 4
    eng::Ref<eng::Image> PriceImage;        // the prize at the top of the room
    eng::Ref<eng::Text> MoneyPriceText;     // the prize amount once the gifts are gone
    float MoneyPriceAmount = 0;             // the money prize's base
    std::vector<eng::Ref<eng::RectTransform>> AnimatedUIObjects;  // pop in one after another
    std::vector<eng::Ref<ChestObjectUI>> ChestObjects;
    std::vector<float> MoneyAmountList;     // a money chest's bases
    std::string MoneySprite;
    std::vector<eng::Ref<eng::GameObject>> KeysOwned;  // the key icons
    eng::Ref<eng::GameObject> KeysOwnedPanel;
    eng::Ref<eng::Button> MoreKeysButton;
    eng::Ref<eng::Button> NoThanksButton;
    eng::Ref<eng::GameObject> PriceGoPos;   // where a revealed prize flies to

    // ---- runtime ----
    std::string PriceSprite;      // this room's prize picture
    int KeyCount = 0;             // keys left of the current three
    int OpenedChestsCount = 0;
    bool IsPricesEnded = false;   // the gifts are gone: the prize is money
    float PriceMultiplier = 0;    // scales the chests' money
    float TotalMoneyEarned = 0;
    bool IsRevealingPrice = false;  // the prize reveal runs; chest clicks are ignored

    void Start() override;
    void OnDisable() override;  // the room closes: every chest back to closed

    // Opens the room with money scaled by `priceMultiplier`.
    void PopulatePanel(float priceMultiplier);
    void SetChests();
    void ChestOpened(float moneyAmount);
    void EnableMoreKeys();
    void EnableNoThanks();
    void ShowMoreKeysRewardedVideo();
    void MoreKeysClicked();
    void NoThanksClicked();
    // The unopened chests take clicks, or stop taking them.
    void SwitchButtons(bool ButtonSwitch);
    void ResetChests();
    // The design event name + ":" + level tag, valued 0.
    void RecordMoreKeys(const std::string& initialString);

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<BoxOpeningManager>& t);

private:
    eng::Routine PopIn();
};

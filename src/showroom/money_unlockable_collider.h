#pragma once
// A spend area of the hall: standing in it pays money into it, one flying
// note at a time, until its price is paid; then its linked podium unlocks.
// What has landed is saved under unlockAreaName + "current_money", so a
// partly paid area goes on where it stopped. The ring around it fills while
// the character stands in it (a cue only).
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
class Image;
class Text;
}  // namespace eng

class UnlockableItem;

class MoneyUnlockableCollider : public eng::Component {
public:
    static constexpr const char* kPlayerTag = "ShowroomPlayer";

    std::string unlockAreaName;
    std::string currentMoneyPrefs = "current_money";  // the store key, once set up
    eng::Ref<eng::GameObject> fillObject;
    eng::Ref<eng::Image> fillImage;  // radial fill
    float fillTime = 1;
    float filltimeSpent = 0;
    bool timerStarted = false;
    float moneyNeeded = 0;   // the price
    float currentMoney = 0;  // landed so far
    // Landed plus in flight: what the character has already sent.
    float moneyCountedBeforeObjectReach = 0;
    eng::Ref<eng::GameObject> moneyTargetTransform;  // where notes land
    bool needMoney = true;
    bool visualNeedMoney = true;
    eng::Ref<eng::Text> moneyAmountText;  // the remaining price
    eng::Ref<UnlockableItem> linkedUnlockableItem;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    // A note landed: takes up to `amount` of the player's money.
    void ReceiveMoney(float amount);
    void CheckNeeds();
    void CheckVisualNeeds();
    void LoadUnlockArea();

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<MoneyUnlockableCollider>& t);

private:
    void ShowRemaining();
    void SetFill(float f);
};

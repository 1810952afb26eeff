#pragma once
// The value and resale upgrades of the start screen. The value upgrade
// raises the worth every run starts at (initialValueGiven per level, times
// the remote value scale); the resale upgrade raises the multiplier of
// level-end sales (the initial amount plus one step per level). Each level
// persists ("ValueUpgradeLevel", "ResellerUpgradeLevel") and costs its
// starting price times its growth raised to the level, times the value
// scale, in single-precision floats. A button offers money, or, when money
// is short and the "upgrade_dj_mfzs" video is ready online, the video; the
// look is chosen at each refresh (every level load and every upgrade).
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
class Button;
class CanvasGroup;
class Text;
}  // namespace eng

class UpgradeController : public eng::Component {
public:
    static constexpr const char* kVideoKey = "upgrade_dj_mfzs";
    static constexpr const char* kValueLevelKey = "ValueUpgradeLevel";
    static constexpr const char* kResellerLevelKey = "ResellerUpgradeLevel";
    static constexpr float kFadeSeconds = 0.5f;

    eng::Ref<eng::CanvasGroup> buttonCanvasGroup;  // holds both buttons

    // ---- value upgrade ----
    eng::Ref<eng::Button> valueUpgradeButton;
    eng::Ref<eng::Text> valueAmountText;        // the starting worth it gives
    eng::Ref<eng::Text> valueUpgradePriceText;
    eng::Ref<eng::Text> valueLevelText;         // "lvl n"
    float valueUpgradeStartingPrice = 1000;
    float valueUpgradePriceIncreaseMultiplier = 1.5f;
    float initialValueGiven = 1000;             // starting worth per value level
    eng::Ref<eng::GameObject> valueButtonMoneyIconAndText;
    eng::Ref<eng::GameObject> valueButtonRewardIconAndText;  // child "Image": the video badge
    bool isValueRewardEnabled = false;          // runtime: the button opens the video
    float currentValueUpgradeCost = 0;          // runtime
    float currentValue = 0;                     // runtime: the run's starting worth

    // ---- resale upgrade ----
    eng::Ref<eng::Button> resellerPriceUpgradeButton;
    eng::Ref<eng::Text> resellerAmountText;     // "x1.25"
    eng::Ref<eng::Text> resellerPriceUpgradePriceText;
    eng::Ref<eng::Text> resellerLevelText;
    float resellerPriceUpgradeStartingPrice = 1000;
    float resellerPriceUpgradeIncreaseMultiplier = 1.5f;
    float resellerMultiplierInitialAmount = 1;  // resale multiplier at level 0
    float resellerMultiplierIncreaseAmount = 0.1f;  // added per resale level
    eng::Ref<eng::GameObject> resellerButtonMoneyIconAndText;
    eng::Ref<eng::GameObject> resellerButtonRewardIconAndText;
    bool isResellerRewardEnabled = false;
    float currentResellerUpgradeCost = 0;
    float currentResellerMultiplier = 1;        // runtime: level-end sales pay this times the worth

    void Awake() override;

    // Recomputes values, costs and labels from the saved levels (negative
    // ones read as 0) and chooses each button's look. fromUpgrade shows the
    // buttons at once; a level load after the first fades them in.
    void InitializeButtons(bool fromUpgrade);
    void UpgradeValueClicked();
    void UpgradeResellerMultiplierClicked();
    // With money: the next level if money covers its cost, else the tip.
    void UpgradeValue();
    void UpgradeResellerMultiplier();
    // By video: the next level, free.
    void UpgradeValueRewarded();
    void UpgradeResellerMultiplierRewarded();
    // The live player's run starts at currentValue, its avatar holding the
    // model for that worth.
    void UpdatePlayer();
    // The same at twice currentValue (the doubled-worth video).
    void UpdateDoubleWorthPlayer();
    // Fades the buttons out over 0.5 s (for binding to a control).
    void HideButtonGroup();
    // "<name>:<level tag>", valued 0.
    void RecordUpgradeAnalytics(const std::string& initialString);

    // The formulas, for the buttons and for anyone planning purchases.
    static float Cost(float startingPrice, float growth, int level, int valueScale);
    float ValueAt(int level, int valueScale) const;
    float ResellerMultiplierAt(int level) const;
    // "x" and two decimals: x1.25.
    static std::string MultiplierLabel(float multiplier);

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<UpgradeController>& t);

private:
    void SetPlayerWorth(float worth);
    // Money look, or the video look when money is short and a video is ready.
    static bool ChooseLook(float cost, const eng::Ref<eng::GameObject>& money, const eng::Ref<eng::GameObject>& reward);
};

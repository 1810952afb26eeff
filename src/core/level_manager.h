#pragma once
// Which runner level is live and how the game moves on: the regular level
// list that loops, the ever-growing looping counter (the level number the
// player sees, minus one), the sky and fog of each level, and the bonus level
// offered by video on every fifth advance.
//
// Saved: "CurrentLevel" (the index into levelList of the live regular level)
// and "LoopingLevels" (the looping counter).
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace eng {
template <class T>
class ComponentType;
}

class Level;
class RandomVideoSelector;

class LevelManager : public eng::Component {
public:
    static constexpr int kBonusOfferEvery = 5;  // advances between bonus offers
    static constexpr int kAlternativeSkies = 4; // skies drawn after the fifth level

    std::vector<eng::Template> levelList;       // regular levels in play order
    eng::Ref<eng::GameObject> currentLevel;     // the live level object
    int currentLevelIndex = 0;
    int loopingLevelIndex = 0;
    std::vector<eng::Template> bonusLevelList;  // levels whose end leads to the drag race
    eng::Ref<Level> currentLevelReference;
    eng::Ref<eng::GameObject> bonusLevelPanel;  // the bonus offer
    eng::Ref<eng::Button> noThanksButton;
    eng::Ref<eng::Button> bonusLevelButton;     // has a child "Image": the video icon
    eng::Ref<RandomVideoSelector> videoSelector;
    eng::Ref<eng::GameObject> videoImageObject;   // animated preview on the offer
    eng::Ref<eng::GameObject> staticImageObject;  // still preview on the offer
    bool isBonusLevel = false;
    int selectedBonusLevelIndex = 0;

    void Start() override;

    // The saved regular level, with the default sky; never offers a bonus.
    void LoadFromStart();
    // Advances to the next regular level (wrapping to the first), grows the
    // looping counter and offers a bonus level on every fifth index.
    void LoadNextLevel();
    // A random bonus level: the success of the bonus video.
    void LoadBonusLevel();
    // Bonus level `index` (the developer console); an index outside the
    // bonus list is refused with a logged error.
    void LoadBonusLevel(int index);

    void ShowBonusLevelPanel();
    void ActivateNoThanksButton();
    void RewardButtonClicked();
    void NoThanksButtonClicked();

    // "level_" + level number, or on a bonus level "bonus_level_" + level
    // number + "_" + (bonus index + 1): the analytics level id.
    std::string LevelTag() const;

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<LevelManager>& t);

private:
    // Deactivates and destroys the live level object, then builds `tmpl`.
    void ReplaceLevel(const eng::Template& tmpl);
};

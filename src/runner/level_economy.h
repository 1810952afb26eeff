#pragma once
// The per-level economy table the levels draw their gate values from: one
// row per level index, in two lists (the remote "level set variant" chooses
// which one plays). The hub holds it as GameManager::levelEconomy.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
}

// One row of the table, before the remote value scale.
struct LevelEconomyItem {
    float levelMinValue = 0;          // lower end of the level's value range
    float levelMaxValue = 0;          // upper end of the level's value range
    bool multiplyGatesEnabled = false;  // gates may carry factors ("x", "/")
    bool wildCardEnabled = false;     // the last gate hides its amounts
    bool isTeaser = false;            // the level leads the player to teasedCarValue
    float teasedCarValue = 0;         // the value a teaser level leads to

    void Visit(eng::FieldVisitor& v);
};

class LevelEconomy : public eng::Component {
public:
    // Chest-room base values below this are raised to it.
    static constexpr int kMinChestRoomBase = 10;

    std::vector<LevelEconomyItem> levelEconomyList;            // variant 0
    std::vector<LevelEconomyItem> levelEconomyList_variant_1;  // variant 1 (the default)

    // The row for the live level index (LevelManager::currentLevelIndex) in
    // the list the remote "I_LEVEL_SET_VARIANT" chooses: 1 the variant list,
    // 0 the plain list, anything else a row of zeros. An index past the
    // list's length takes the last row; otherwise the index wraps (i = n
    // gives row 0). An empty list gives a row of zeros, with an error.
    LevelEconomyItem GetNextEconomyItem() const;
    // levelEconomyList[index]; a row of zeros (with an error) outside it.
    LevelEconomyItem GetEconomyItemByIndex(int index) const;
    // The chest room's base: the average of the row's range rounded to the
    // nearest whole number (halves to even), divided by 100, at least 10.
    // The caller multiplies it by the value scale.
    int GetNextLevelEconomyAverageValue() const;

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
};

/*
 * Turns the live level index and the remote list choice into one economy row, and derives the
 * chest room's base from that same row. Rows are handed out by value, so a caller may scale its
 * copy without touching the table. A lookup that finds no row returns a default-built one, with
 * amounts of 0 and flags off.
 */
#include "runner/level_economy.h"

#include <cmath>
#include <string>

#include "core/dvr.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/log.h"

namespace {

// Without a hub or its level manager the index reads 0, which leads to the first row.
int LiveLevelIndex() {
    if (GameManager* hub = GameManager::instance.get())
        if (LevelManager* levels = hub->levelManager.get()) return levels->currentLevelIndex;
    return 0;
}

}  // namespace

void LevelEconomyItem::Visit(eng::FieldVisitor& v) {
    eng::Field(v, "levelMinValue", levelMinValue);
    eng::Field(v, "levelMaxValue", levelMaxValue);
    eng::Field(v, "multiplyGatesEnabled", multiplyGatesEnabled);
    eng::Field(v, "wildCardEnabled", wildCardEnabled);
    eng::Field(v, "isTeaser", isTeaser);
    eng::Field(v, "teasedCarValue", teasedCarValue);
}

LevelEconomyItem LevelEconomy::GetNextEconomyItem() const {
    int variant = DVR::LEVEL_SET_VARIANT();
    const std::vector<LevelEconomyItem>* list = variant == 1   ? &levelEconomyList_variant_1
                                                : variant == 0 ? &levelEconomyList
                                                               : nullptr;
    // An unknown variant plays with zero amounts.
    if (!list) return {};
    int n = static_cast<int>(list->size());
    if (n == 0) {
        eng::log::Error(std::string("LevelEconomy: ") +
                        (variant == 1 ? "levelEconomyList_variant_1" : "levelEconomyList") +
                        " is empty; the level gets zero amounts");
        return {};
    }
    int i = LiveLevelIndex();
    // The negative test must come before the remainder: in C++ -1 % 5 is -1, which the cast to
    // size_t would turn into a huge index. The empty check above also keeps n from being a zero
    // divisor.
    int index = i > n ? n - 1 : i < 0 ? 0 : i % n;
    return (*list)[static_cast<size_t>(index)];
}

LevelEconomyItem LevelEconomy::GetEconomyItemByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(levelEconomyList.size())) {
        eng::log::Error("LevelEconomy: row " + std::to_string(index) + " is outside levelEconomyList (" +
                        std::to_string(levelEconomyList.size()) + " rows); a row of zeros instead");
        return {};
    }
    return levelEconomyList[static_cast<size_t>(index)];
}

int LevelEconomy::GetNextLevelEconomyAverageValue() const {
    LevelEconomyItem row = GetNextEconomyItem();
    float average = (row.levelMaxValue + row.levelMinValue) * 0.5f;
    // nearbyint rounds halves to the even neighbour in the default mode.
    double m = std::isnan(average) ? 0.0 : std::nearbyint(static_cast<double>(average));
    // Clamped while still a double, which holds both int limits exactly; casting a value outside
    // them is undefined.
    m = std::fmin(std::fmax(m, -2147483648.0), 2147483647.0);
    // Integer division drops the remainder after the rounding: a row of 1000 to 1199 averages
    // 1099.5, rounds to 1100 and gives 11, while an average of 950 gives 9 and is raised to 10.
    int base = static_cast<int>(m) / 100;
    return base < kMinChestRoomBase ? kMinChestRoomBase : base;
}

void LevelEconomy::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "levelEconomyList", levelEconomyList);
    eng::Field(v, "levelEconomyList_variant_1", levelEconomyList_variant_1);
}

void LevelEconomy::CheckRules(eng::RuleChecker& r) const {
    r.NotEmpty(levelEconomyList, "levelEconomyList");
    r.NotEmpty(levelEconomyList_variant_1, "levelEconomyList_variant_1");
    // Equal ends pass, and an empty list runs no iteration, so only NotEmpty covers that case.
    auto ranges = [&r](const std::vector<LevelEconomyItem>& list, const std::string& name) {
        for (size_t i = 0; i < list.size(); ++i)
            r.Require(list[i].levelMinValue <= list[i].levelMaxValue, name + "[" + std::to_string(i) + "]",
                      "levelMinValue must not exceed levelMaxValue");
    };
    ranges(levelEconomyList, "levelEconomyList");
    ranges(levelEconomyList_variant_1, "levelEconomyList_variant_1");
}

// Level layout: the economy row lookup and the chest-room base, rounding of
// amounts, the gate population with its worked examples (one gate, five
// gates, the value scale, factors, moving gates, the teaser), the level-end
// camera and the data rules that refuse content which would break a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "platform/event_log.h"
#include "platform/mediation_sdk.h"
#include "platform/sdk_config.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "runner/camera_rotate_around.h"
#include "runner/gate.h"
#include "runner/level.h"
#include "runner/level_economy.h"
#include "runner/money_gate.h"
#include "runner/moving_gate.h"
#include "support/world_fixture.h"

namespace {

// Flooring goes towards minus infinity, but dropping the last two digits goes towards zero, so
// negative input depends on both steps: -99.5 floors to -100 and stays -100, while -99 is whole
// already and ends at 0. NaN gives 0 and the infinities end at the clamp limits.
TEST(RoundValuesUp, FloorsThenDropsTheLastTwoDigitsWithinThe32BitRange) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in, out;
    };
    // The expected values are floats. Near 2^31 floats lie 128 or more apart, so 2147483600.0f is
    // stored as 2147483648, and the clamp rows compare at that precision.
    const Case cases[] = {
        {1299.7f, 1200},  {-1250, -1200},         {99, 0},
        {-99, 0},         {-99.5f, -100},         {0, 0},
        {1800, 1800},     {2147483647.0f, 2147483600.0f},  // reads as 2^31: clamped first
        {3e9f, 2147483600.0f}, {inf, 2147483600.0f},
        {-3e9f, -2147483600.0f}, {-inf, -2147483600.0f},
        {std::nanf(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Level::RoundValuesUp(c.in), c.out) << c.in;
}

// ---- scenes -----------------------------------------------------------------

std::string Ref(const std::string& path) { return R"({"ref": ")" + path + R"("})"; }

// A two-sided gate ("pair") or a moving gate ("moving") named G<i> under
// Level/Gates, with every part its components reach.
std::string GateJson(const std::string& kind, int i, const std::string& extra = "") {
    // This path must match the nesting built below, because each reference in the JSON finds its
    // object by its full path from the root.
    std::string p = "Level/Gates/G" + std::to_string(i);
    // Builds one collider side. An empty `other` leaves out otherCollider, as for a moving gate,
    // which has one side. `under` is the path between the gate and the side, so the particle
    // reference still points at the side itself when it sits below Part.
    auto side = [&](const std::string& name, const std::string& other, const std::string& under = "") {
        std::string s = p + under + "/" + name;
        return R"({"name": ")" + name + R"(", "tag": "Gate", "components": [{"type": "BoxCollider"},
            {"type": "ParticleSystem"}, {"type": "Gate", "gateParticle": )" + Ref(s) +
               (other.empty() ? "" : R"(, "otherCollider": )" + Ref(p + "/" + other)) + "}]}";
    };
    // `extra` is pasted straight after the last field of the component, so it must be empty or
    // start with a comma. Any kind other than "pair" falls through to the moving gate below.
    if (kind == "pair")
        return R"({"name": "G)" + std::to_string(i) + R"(", "components": [{"type": "MoneyGate",
            "leftGate": )" + Ref(p + "/Left") + R"(, "rightGate": )" + Ref(p + "/Right") + R"(,
            "moneyTextLeft": )" + Ref(p + "/LeftText") + R"(, "moneyTextRight": )" + Ref(p + "/RightText") +
               extra + R"(}], "children": [)" + side("Left", "Right") + ", " + side("Right", "Left") +
               R"(, {"name": "LeftText", "components": [{"type": "Text"}]},
                    {"name": "RightText", "components": [{"type": "Text"}]}]})";
    // Side and Label both hang under Part, the object named as movingPart, and the two targets lie
    // beside it at x = -3 and x = 3.
    return R"({"name": "G)" + std::to_string(i) + R"(", "components": [{"type": "MovingGate",
        "movingGate": )" + Ref(p + "/Part/Side") + R"(, "moneyText": )" + Ref(p + "/Part/Label") + R"(,
        "movingPart": )" + Ref(p + "/Part") + R"(, "target01": )" + Ref(p + "/A") + R"(,
        "target02": )" + Ref(p + "/B") + extra + R"(}], "children": [
        {"name": "Part", "children": [)" + side("Side", "", "/Part") + R"(,
            {"name": "Label", "components": [{"type": "Text"}]}]},
        {"name": "A", "position": [-3, 0, 0]}, {"name": "B", "position": [3, 0, 0]}]})";
}

// Describes one gate for LevelJson. Its position in the vector becomes the gate's index, its name
// G<i> and its place in gateList.
struct GateSpec {
    std::string kind;   // "pair" or "moving"
    std::string extra;  // more fields of its MoneyGate / MovingGate
};

std::string LevelJson(const std::vector<GateSpec>& gates, const std::string& levelFields) {
    std::string list, children;
    // One loop fills both the reference list and the children, so entry i of gateList is the
    // object G<i>. The accessors pair(i) and moving(i) rely on this.
    for (size_t i = 0; i < gates.size(); ++i) {
        list += (i ? ", " : "") + Ref("Level/Gates/G" + std::to_string(i));
        children += (i ? ", " : "") + GateJson(gates[i].kind, static_cast<int>(i), gates[i].extra);
    }
    // `levelFields` lands behind the closing bracket of gateList, so like a gate's `extra` it must
    // be empty or begin with a comma.
    return R"({"objects": [{"name": "Level", "components": [{"type": "Level",
        "sellKeepCameraTransform": {"ref": "Level/EndCamera"}, "gateList": [)" + list + "]" + levelFields +
           R"(}], "children": [{"name": "Gates", "children": [)" + children + R"(]},
        {"name": "EndCamera"}]}]})";
}

std::vector<GateSpec> Pairs(int n) { return std::vector<GateSpec>(static_cast<size_t>(n), GateSpec{"pair", ""}); }

// The hub with its level manager and level economy, and the SDK whose
// remote values set the level-set variant and the value scale.
class LevelTest : public test::WorldTest {
protected:
    LevelTest() {
        eng::InstallTweens(world);
        eng::SdkConfig config;
        // A delay of one frame lets the single Step below deliver the remote values.
        config.mediation.initDelayFrames = 1;
        eng::InstallSdks(world, config, &log);
        sdk = world.GetService<eng::SimMediationSdk>();
        eng::GameObject* hubObject = world.CreateObject("Hub");
        hub = hubObject->AddComponent<GameManager>();
        economy = hubObject->AddComponent<LevelEconomy>();
        Step();  // the remote values arrive; the hub starts (with no level manager yet)
        levels = hubObject->AddComponent<LevelManager>();
        hub->levelManager = levels;
        hub->levelEconomy = economy;
        // Several tests expect an exact number of errors, so whatever was reported during set-up
        // is dropped.
        errors.clear();
    }

    // Writes into the live SDK config. The row lookup test changes the variant between two lookups
    // without a Step, so a new value must count from the next lookup on.
    void Remote(const char* key, long long value) { sdk->config().remote[key] = value; }
    // One row for every level of the default (variant 1) list.
    void Row(float min, float max, bool factors = false, bool wildCard = false, bool teaser = false,
             float teased = 0) {
        // A single row serves any index from 0 up: 0 hits it, 1 equals the list length and wraps
        // to it, and anything larger takes the last row, which is the same one.
        economy->levelEconomyList_variant_1 = {LevelEconomyItem{min, max, factors, wildCard, teaser, teased}};
    }
    // Builds the level and runs its start.
    Level* Start(const std::vector<GateSpec>& gates, const std::string& levelFields = "") {
        // Tests call this in loops over seeds. The previous level has to go at once, since the
        // accessors search by path and two roots named Level would make that ambiguous. References
        // from pair() or moving() therefore end with the next call.
        for (eng::GameObject* root : world.roots())
            if (root->name() == "Level") world.DestroyImmediate(root);
        Load(LevelJson(gates, levelFields));
        // The level's start runs in this step, so random().Seed and Row must come before the call
        // to affect the amounts.
        Step();
        return world.Find("Level")->GetComponent<Level>();
    }
    // The component is dereferenced unchecked, so gate i must exist and have been built with kind
    // "pair"; moving() asks the same for its kind.
    MoneyGate& pair(int i) const {
        return *world.Find("Level/Gates/G" + std::to_string(i))->GetComponent<MoneyGate>();
    }
    MovingGate& moving(int i) const {
        return *world.Find("Level/Gates/G" + std::to_string(i))->GetComponent<MovingGate>();
    }
    // Reads what the player sees, which can differ from amountString1 and amountString2: a side
    // worth 1800 shows "+1.8K", and a wild card shows question marks. It works for pairs only, as
    // a moving gate keeps its text under Part/Label.
    std::string label(int i, const char* side) const {
        return world.Find("Level/Gates/G" + std::to_string(i) + "/" + side + "Text")->GetComponent<eng::Text>()->text();
    }

    eng::EventLog log;
    eng::SimMediationSdk* sdk = nullptr;
    GameManager* hub = nullptr;
    LevelEconomy* economy = nullptr;
    LevelManager* levels = nullptr;
};

// ---- the economy table ------------------------------------------------------------

TEST_F(LevelTest, RowLookupByVariantAndLevelIndex) {
    // The rows differ by list and by position, so the minimum alone tells which list and which row
    // was used.
    economy->levelEconomyList = {{100, 100}, {200, 200}, {300, 300}};
    economy->levelEconomyList_variant_1 = {{1000, 1000}, {2000, 2000}, {3000, 3000}};
    struct Case {
        long long variant;
        int index;
        float min;
    };
    const Case cases[] = {
        {1, 0, 1000}, {1, 2, 3000},
        {1, 3, 1000},  // i = n wraps to the first row
        {1, 4, 3000},  // past n: the last row
        {1, 40, 3000},
        {0, 1, 200},   {0, 3, 100},
        {2, 1, 2000},  {-1, 0, 1000},  // sets that do not exist: the default set, with a warning
    };
    for (const Case& c : cases) {
        // Both the variant and the index are set for every case, so no case depends on the one
        // before it.
        Remote("I_LEVEL_SET_VARIANT", c.variant);
        levels->currentLevelIndex = c.index;
        LevelEconomyItem row = economy->GetNextEconomyItem();
        EXPECT_EQ(row.levelMinValue, c.min) << "variant " << c.variant << ", index " << c.index;
    }
    // The variant is still -1 from the last case, yet the answer is 300 and not 3000: lookup by
    // index reads levelEconomyList whatever the variant. It adds no warning either, as the count
    // below shows.
    EXPECT_EQ(economy->GetEconomyItemByIndex(2).levelMinValue, 300);
    EXPECT_EQ(errors.size(), 2u) << "one warning for each refused set";
    errors.clear();
    // Index 3 equals the list length. GetNextEconomyItem would wrap here, but this lookup returns
    // a row of zeros and reports one error.
    EXPECT_EQ(economy->GetEconomyItemByIndex(3).levelMinValue, 0);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LevelTest, AnEmptyListGivesZerosWithAnError) {
    // Variant 0 selects levelEconomyList, the list emptied on the next line; the default variant
    // would read the other one.
    Remote("I_LEVEL_SET_VARIANT", 0);
    economy->levelEconomyList.clear();
    LevelEconomyItem row = economy->GetNextEconomyItem();
    EXPECT_EQ(row.levelMaxValue, 0);
    // Stops the test when there is no error, because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("levelEconomyList"), std::string::npos) << errors[0];
}

TEST_F(LevelTest, ChestRoomBaseIsTheRoundedAverageInHundredsAtLeastTen) {
    struct Case {
        float min, max;
        int base;
    };
    // For 1000 and 2000 the average is 1500, which is 15 hundreds. For 0 and 500 it is 250, only 2
    // hundreds, so the floor of 10 applies; the same floor catches zero and negative averages.
    const Case cases[] = {
        {1000, 2000, 15}, {40000, 60000, 500},
        {1999, 2000, 20},  // 1999.5 rounds up before the division
        {0, 500, 10},      {0, 0, 10},
        {-5000, -3000, 10},
    };
    for (const Case& c : cases) {
        Row(c.min, c.max);
        EXPECT_EQ(economy->GetNextLevelEconomyAverageValue(), c.base) << c.min << " .. " << c.max;
    }
}

// ---- population -----------------------------------------------------------------

TEST_F(LevelTest, OneGateIsAnEndGateAroundTheAverage) {
    // A = 10,000, slippage 10: the good side 9,000 or 11,000, the bad side
    // the loss of 70 % of A, or the same gain when k is 3.
    Row(8000, 12000);
    // Comparing whole sets checks two things: both outcomes turn up somewhere in the 24 seeds, and
    // no other amount ever does.
    std::set<std::string> goods, bads;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        world.random().Seed(seed);
        Level* level = Start(Pairs(1), R"(, "slippage": 10)");
        MoneyGate& g = pair(0);
        goods.insert(g.amountString1);
        bads.insert(g.amountString2);
        // Side 1 is the good side in the data, whichever side of the road shows it, and the level
        // counts only that side as collected.
        EXPECT_EQ(level->valueCollected, g.moneyAmount1);
        EXPECT_EQ(level->averageLevelValue, 10000);
        EXPECT_EQ(level->averageGateValue, 10000);
        EXPECT_EQ(level->gateCount, 1);
    }
    EXPECT_EQ(goods, (std::set<std::string>{"9000", "11000"}));
    EXPECT_EQ(bads, (std::set<std::string>{"-7000", "7000"}));
    // The streamed errors[0] is evaluated only when the check fails, that is, when the list has an
    // entry.
    EXPECT_TRUE(errors.empty()) << errors[0];
}

// Walks the good sides in order, as a careful player does.
float GoodSidesWorth(const std::vector<MoneyGate*>& gates) {
    // The order of the gates matters, since a factor multiplies only what was collected before it:
    // 2000, then x2, then +1000 makes 5000, while x2 first would double nothing and end at 3000.
    float worth = 0;
    for (MoneyGate* g : gates) worth = g->amount_1_IsMultiply ? worth * g->multiplyAmount1 : worth + g->moneyAmount1;
    return worth;
}

// Each gate's share is 10,000 / 5 = 2,000. With a slippage of 10 the first good side is 1,800 or
// 2,200, and the first bad side is 70 % of the share, 1,400, as a loss or a gain.
TEST_F(LevelTest, FiveGatesShareTheAverageAndTheGoodSidesEndNearIt) {
    Row(8000, 12000);
    std::set<std::string> firstGoods, firstBads;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        world.random().Seed(seed);
        Level* level = Start(Pairs(5), R"(, "slippage": 10)");
        firstGoods.insert(pair(0).amountString1);
        firstBads.insert(pair(0).amountString2);
        std::vector<MoneyGate*> gates;
        for (int i = 0; i < 5; ++i) {
            gates.push_back(&pair(i));
            EXPECT_FALSE(pair(i).amount_1_IsMultiply || pair(i).amount_2_IsMultiply) << "factors are off";
            EXPECT_EQ(std::fmod(pair(i).moneyAmount1, 100.0f), 0) << "amounts are whole hundreds";
        }
        float worth = GoodSidesWorth(gates);
        EXPECT_EQ(worth, level->valueCollected);
        // The tolerance is the slippage applied to the whole average, 1,000 here. EXPECT_NEAR
        // includes its bounds, so a worth of exactly 9,000 or 11,000 passes.
        EXPECT_NEAR(worth, 10000, 10000 * 0.10f) << "seed " << seed;
    }
    EXPECT_EQ(firstGoods, (std::set<std::string>{"1800", "2200"}));
    EXPECT_EQ(firstBads, (std::set<std::string>{"-1400", "1400"}));
}

TEST_F(LevelTest, TheValueScaleDoublesEveryAmount) {
    // The row has a teaser only so that the scaling of the teased value can be checked along with
    // the minimum and maximum.
    Row(8000, 12000, false, false, true, 50000);
    std::vector<std::string> amounts[2];
    for (long long scale : {1, 2}) {
        Remote("I_CAR_VALUE_MULTIPLIER", scale);
        world.random().Seed(7);
        // With testLevel the level still reads its row, but the gates are filled by the explicit
        // InitializeGateValues call further down.
        Level* level = Start(Pairs(1), R"(, "slippage": 10, "testLevel": true)");
        EXPECT_EQ(level->minValue, 8000 * scale);
        EXPECT_EQ(level->maxValue, 12000 * scale);
        EXPECT_EQ(level->teaserTargetAmount, 50000 * scale);
        // The start may have drawn random numbers, so the seed is set again. Both scales then make
        // the same random choices and their amounts can be compared one to one.
        world.random().Seed(7);
        // A teaser needs two gates and this level has one, so it is switched off before the gates
        // are filled.
        level->isTeaser = false;
        level->InitializeGateValues();
        amounts[scale - 1] = {pair(0).amountString1, pair(0).amountString2};
    }
    // Two empty results would otherwise be indexed in the loop below.
    ASSERT_EQ(amounts[0].size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(std::stof(amounts[1][i]), 2 * std::stof(amounts[0][i])) << amounts[0][i];
}

TEST_F(LevelTest, FactorsOnlyOnMiddleGatesAndValueCollectedFollowsTheGoodSides) {
    Row(8000, 12000, true);
    std::set<std::string> middleTexts;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        world.random().Seed(seed);
        Level* level =
            Start(Pairs(4), R"(, "slippage": 10, "multiplicationAmounts": [2], "divisionAmounts": [0.5])");
        std::vector<MoneyGate*> gates;
        for (int i = 0; i < 4; ++i) gates.push_back(&pair(i));
        // With four gates, 0 and 3 are the end gates and must carry money on both sides; only 1
        // and 2 may hold a factor.
        for (int i : {0, 3})
            EXPECT_FALSE(pair(i).amount_1_IsMultiply || pair(i).amount_2_IsMultiply) << "end gate " << i;
        for (int i : {1, 2}) {
            middleTexts.insert(pair(i).amountString1);
            middleTexts.insert(pair(i).amountString2);
        }
        // This exact match also covers seeds with a factor on a good side, so the level must apply
        // its factors in gate order, as the walk does.
        EXPECT_EQ(GoodSidesWorth(gates), level->valueCollected) << "seed " << seed;
    }
    EXPECT_TRUE(middleTexts.count("x2")) << "a factor on the good or the bad side";
    // Texts from divisionAmounts start with a slash and those from multiplicationAmounts with an
    // x, so the prefix tells which list was used.
    EXPECT_TRUE(middleTexts.count("/0.5")) << "a division on the bad side";
    EXPECT_TRUE(errors.empty()) << errors[0];
}

// The data rules refuse such content when it sits in the level's own fields. Here the row switches
// the factors on at run time, so the level itself has to cope: it reports the missing list and
// uses money.
TEST_F(LevelTest, FactorsEnabledWithoutFactorListsFallBackToMoney) {
    Row(8000, 12000, true);
    world.random().Seed(3);
    Start(Pairs(3), R"(, "slippage": 10)");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(pair(i).amount_1_IsMultiply || pair(i).amount_2_IsMultiply);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("multiplicationAmounts"), std::string::npos) << errors[0];
}

TEST_F(LevelTest, MovingGatesTakeMoneyOrAFactorAndAMiddleOneWithoutFactorsKeepsItsEditorAmount) {
    // Only the middle gate has an amount of its own. 777 is not a whole hundred, so it cannot be
    // mistaken for a generated amount.
    const std::vector<GateSpec> gates = {{"moving", ""}, {"moving", R"(, "AmountString": "777")"}, {"moving", ""}};
    for (bool factors : {false, true}) {
        SCOPED_TRACE(factors ? "factors on" : "factors off");
        Row(8000, 12000, factors);
        std::set<std::string> middle;
        for (uint64_t seed = 1; seed <= 24; ++seed) {
            world.random().Seed(seed);
            Level* level = Start(gates, R"(, "slippage": 10, "multiplicationAmounts": [3], "divisionAmounts": [0.5])");
            // No divisions and no deliberate losses: a factor is one of the
            // "x" list, and the end gates carry money.
            for (int i = 0; i < 3; ++i) {
                if (moving(i).isMultiplierGate) {
                    EXPECT_EQ(moving(i).multiplyAmount, 3) << i;
                }
            }
            // The end gates stay money gates even in the pass with factors on.
            EXPECT_FALSE(moving(0).isMultiplierGate || moving(2).isMultiplierGate);
            EXPECT_GT(moving(0).moneyAmount, 0);
            middle.insert(moving(1).AmountString);
            float worth = 0;
            for (int i = 0; i < 3; ++i)
                worth = moving(i).isMultiplierGate ? worth * moving(i).multiplyAmount : worth + moving(i).moneyAmount;
            // With factors off the middle gate keeps its 777, which the walk adds but the level
            // leaves out of valueCollected. With factors on the gate gets a new value that the
            // level does count, so the two agree.
            EXPECT_EQ(worth, level->valueCollected + (factors ? 0 : 777));
        }
        if (factors) {
            EXPECT_TRUE(middle.count("x3"));
            // More than one text means that money amounts turned up beside "x3".
            EXPECT_GT(middle.size(), 1u);
        } else {
            EXPECT_EQ(middle, std::set<std::string>{"777"});
        }
    }
}

TEST_F(LevelTest, WildCardOnTheLastGate) {
    Row(8000, 12000, false, true);
    // The moving gate in the middle must keep its own text; the second level below puts a moving
    // gate last, where its single label is the one replaced.
    Start({{"pair", ""}, {"moving", ""}, {"pair", ""}}, R"(, "slippage": 10)");
    EXPECT_EQ(label(2, "Left"), "? ? ?");
    EXPECT_EQ(label(2, "Right"), "? ? ?");
    EXPECT_NE(label(0, "Left"), "? ? ?");
    EXPECT_NE(world.Find("Level/Gates/G1/Part/Label")->GetComponent<eng::Text>()->text(), "? ? ?");

    Start({{"pair", ""}, {"moving", ""}}, R"(, "slippage": 10)");
    EXPECT_EQ(world.Find("Level/Gates/G1/Part/Label")->GetComponent<eng::Text>()->text(), "? ? ?");
}

// ---- the teaser -----------------------------------------------------------------

TEST_F(LevelTest, TeaserLeadsTheBestPlayToTheTeasedValue) {
    // Target 50,000 with 48,150 reachable before the last two gates: b = 1,800.
    Level* level = Start({{"pair", R"(, "amountString1": "40000", "amountString2": "-1000")"},
                          {"moving", R"(, "AmountString": "8150")"},
                          {"pair", ""},
                          {"pair", ""}},
                         R"(, "testLevel": true)");
    // ShuffleGates and InitializeGate turn the amount strings from the JSON into numbers.
    // PrepareForTease reads those numbers for its estimate, so both calls must come first.
    pair(0).ShuffleGates();
    moving(1).InitializeGate();
    // The best play so far is 40,000 + 8,150 = 48,150. The gap of 1,850 is rounded down to whole
    // hundreds, which gives 1,800.
    level->teaserTargetAmount = 50000;
    level->PrepareForTease();
    EXPECT_EQ(pair(2).amountString1, "1800");
    EXPECT_EQ(pair(2).amountString2, "2400");
    EXPECT_EQ(pair(3).amountString1, "-1800");
    EXPECT_EQ(pair(3).amountString2, "-2400");
    // A set is used because shuffling may put either amount on either side.
    std::set<std::string> shown = {label(2, "Left"), label(2, "Right"), label(3, "Left"), label(3, "Right")};
    EXPECT_EQ(shown, (std::set<std::string>{"+1.8K", "+2.4K", "-1.8K", "-2.4K"}));
}

TEST_F(LevelTest, TeaserEstimateTakesTheBetterOfEachGate) {
    // The gate after a first gate of +1,000 / -500; the teaser's amount is
    // R(100,000 - best).
    struct Case {
        GateSpec second;
        float best;
    };
    // The first gate's better side leaves 1,000 in hand. From there x1.5 would give 1,500 but +800
    // gives 1,800, so the larger result counts, not the factor as such.
    const Case cases[] = {
        {{"pair", R"(, "amountString1": "2000", "amountString2": "3000")"}, 4000},
        {{"pair", R"(, "amountString1": "x2", "amountString2": "-300")"}, 2000},
        {{"pair", R"(, "amountString1": "x1.5", "amountString2": "800")"}, 1800},
        {{"pair", R"(, "amountString1": "x3", "amountString2": "/0.5")"}, 3000},
        {{"moving", R"(, "AmountString": "x2")"}, 2000},
        {{"moving", R"(, "AmountString": "x0.5")"}, 1000},  // a moving factor below 1 is passed by
        {{"moving", R"(, "AmountString": "700")"}, 1700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second.extra);
        Level* level = Start({{"pair", R"(, "amountString1": "1000", "amountString2": "-500")"}, c.second,
                              {"pair", ""}, {"pair", ""}},
                             R"(, "testLevel": true)");
        pair(0).ShuffleGates();
        // The accessor has to fit the kind, as pair(1) on a moving gate would dereference a
        // component that is not there.
        if (c.second.kind == "pair") pair(1).ShuffleGates();
        else moving(1).InitializeGate();
        level->teaserTargetAmount = 100000;
        level->PrepareForTease();
        // For the first case this is 100,000 - 4,000 = 96,000. The target lies far above every
        // estimate, so the amount stays positive and shows the estimate directly.
        EXPECT_EQ(pair(2).amountString1, Level::AmountText(Level::RoundValuesUp(100000 - c.best)));
    }
}

TEST_F(LevelTest, TeaserRelabelsTheWildCardUnlessTheGateForcesIt) {
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced" : "from the row");
        Row(8000, 12000, false, true, true, 50000);
        // The teaser takes the last two of the three gates, so the wild card gate is also a teaser
        // gate and the two features compete for its labels.
        std::vector<GateSpec> gates = Pairs(3);
        if (forced) gates[2].extra = R"(, "forceWildCard": true)";
        Start(gates, R"(, "slippage": 10)");
        EXPECT_EQ(label(2, "Left") == "? ? ?", forced);
        EXPECT_EQ(label(2, "Right") == "? ? ?", forced);
        // Gate 0 is the only one estimated; the teased value is met exactly.
        float b = Level::RoundValuesUp(50000 - std::max(pair(0).moneyAmount1, pair(0).moneyAmount2));
        // The amounts are checked in both passes: a forced wild card hides the labels, but the
        // teaser's values are still set beneath them.
        EXPECT_EQ(pair(1).amountString1, Level::AmountText(b));
        EXPECT_EQ(pair(2).amountString1, Level::AmountText(-b));
    }
}

TEST_F(LevelTest, TeaserWithOneGateIsRefusedAtRunTime) {
    Row(8000, 12000, false, false, true, 50000);
    // The level has to survive its start and report the problem once, since the teaser comes from
    // the economy row and not from the level's own data.
    Start(Pairs(1), R"(, "slippage": 10)");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("teaser"), std::string::npos) << errors[0];
}

// ---- set-up and the level-end camera ----------------------------------------------------

TEST_F(LevelTest, StartSetsUpTheLevelAndTheEndCameraOrbitsAndReturns) {
    Row(8000, 12000);
    // Cleared first, so that the check below proves that the level's start sets it.
    hub->newLevelReady = false;
    Level* level = Start(Pairs(2), R"(, "slippage": 10, "campos": [1, 2, 3], "eulerAngles": [20, 40, 0])");
    EXPECT_EQ(level->gateParentObject.get(), world.Find("Level/Gates"));
    EXPECT_TRUE(hub->newLevelReady);
    eng::GameObject* camera = world.Find("Level/EndCamera");
    EXPECT_EQ(camera, nullptr) << "hidden until the level end";
    // The search by path does not find the hidden camera, so it is reached through the level's own
    // reference.
    camera = level->sellKeepCameraTransform.get();
    EXPECT_EQ(camera->transform().position(), (eng::Vector3{1, 2, 3}));

    // The level end has revealed its car; the orbit turns around it.
    LevelEndController* end = world.Find("Level")->AddComponent<LevelEndController>();
    Car* car = world.CreateObject("RevealedCar", &world.Find("Level")->transform())->AddComponent<Car>();
    end->enabledCar = car;

    level->EnableSellKeepCamera();
    EXPECT_TRUE(camera->activeSelf());
    // EndCamera has no components in the JSON, so this one was added by EnableSellKeepCamera. The
    // orbit starts from the level's eulerAngles, 20 and 40, and the tilt of 20 lies within its
    // limits of 10 and 45.
    CameraRotateAround* orbit = camera->GetComponent<CameraRotateAround>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_TRUE(orbit->canRotate);
    EXPECT_EQ(orbit->cameraTargetObject.get(), car->gameObject());
    EXPECT_EQ(orbit->yMinLimit, 10);
    EXPECT_EQ(orbit->yMaxLimit, 45);
    EXPECT_NEAR(orbit->rotationXAxis, 20, 1e-3f);
    EXPECT_NEAR(orbit->rotationYAxis, 40, 1e-3f);
    level->EnableSellKeepCamera();  // after the drag race: the same orbit again
    EXPECT_EQ(camera->GetComponents<CameraRotateAround>().size(), 1u);

    // Moves and turns the camera away, so that the checks after the reset can pass only if it
    // really travels back.
    camera->transform().SetPosition({50, 50, 50});
    camera->transform().SetLocalEulerAngles({0, 0, 0});
    level->ResetCameraToInitialPosition();
    EXPECT_FALSE(orbit->canRotate);
    Step();
    // The return takes time, so the world must run on before the pose is compared; a longer return
    // would need a longer wait here.
    StepSeconds(0.8f);
    EXPECT_NEAR(eng::Vector3::Distance(camera->transform().position(), {1, 2, 3}), 0, 1e-3f);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 20, 1e-2f);
    EXPECT_NEAR(camera->transform().localEulerAngles().y, 40, 1e-2f);

    level->DisableSellAndKeepCamera();
    EXPECT_FALSE(camera->activeSelf());
}

TEST_F(LevelTest, SetDoubleGateDoublesEveryPair) {
    Level* level = Start({{"pair", R"(, "amountString1": "1200", "amountString2": "-900")"},
                          {"moving", R"(, "AmountString": "500")"},
                          {"pair", R"(, "amountString1": "x1.5", "amountString2": "-100")"}},
                         R"(, "testLevel": true)");
    // The amounts must be read from their strings before SetDoubleGate, which works on the
    // numbers.
    pair(0).ShuffleGates();
    moving(1).InitializeGate();
    pair(2).ShuffleGates();
    level->SetDoubleGate();
    EXPECT_EQ(pair(0).moneyAmount1, 2400);
    // Only the gain is doubled; the loss on the other side and the moving gate keep their amounts.
    EXPECT_EQ(pair(0).moneyAmount2, -900);
    EXPECT_EQ(moving(1).moneyAmount, 500);
    // A factor is not simply doubled: x1.5 becomes x2, not x3.
    EXPECT_FLOAT_EQ(pair(2).multiplyAmount1, 2);
}

// ---- data rules --------------------------------------------------------------------

TEST_F(LevelTest, DataRulesRefuseContentThatWouldBreakALevel) {
    struct Case {
        std::string json;
        const char* field;  // named in the refusal
    };
    const std::string economyScene = R"({"objects": [{"name": "Economy", "components": [{"type": "LevelEconomy",
        "levelEconomyList": [{"levelMinValue": 1000, "levelMaxValue": 2000}], "levelEconomyList_variant_1": []}]}]})";
    // Each entry breaks one rule. The valid scene at the end shows the other side of several:
    // slippage 80 loads but 90 does not, a division of 0.5 loads but 2 does not, and a decimal
    // comma is accepted in the factor "x1,5" but refused in the plain amount "1,5".
    const Case cases[] = {
        {economyScene, "levelEconomyList_variant_1"},
        {LevelJson({}, ""), "gateList"},
        {LevelJson(Pairs(1), R"(, "isTeaser": true)"), "gateList"},
        {LevelJson(Pairs(3), R"(, "multiplicationEnabled": true, "divisionAmounts": [0.5])"), "multiplicationAmounts"},
        {LevelJson(Pairs(3), R"(, "multiplicationAmounts": [2], "divisionAmounts": [2])"), "divisionAmounts"},
        {LevelJson(Pairs(3), R"(, "slippage": 90)"), "slippage"},
        {LevelJson({{"pair", R"(, "amountString1": "12a")"}}, ""), "amountString1"},
        {LevelJson({{"pair", R"(, "amountString2": "x")"}}, ""), "amountString2"},
        {LevelJson({{"moving", R"(, "AmountString": "1,5")"}}, ""), "AmountString"},
    };
    for (const Case& c : cases) {
        // LoadError returns the refusal text, or an empty string when the content loads, so a
        // scene wrongly accepted fails the search for the field name.
        std::string error = LoadError(c.json);
        EXPECT_NE(error.find(c.field), std::string::npos) << c.field << ": " << error;
    }
    // The same content made right loads.
    EXPECT_EQ(LoadError(LevelJson({{"pair", R"(, "amountString1": "x1,5")"}, {"moving", R"(, "AmountString": "-20")"}},
                                  R"(, "isTeaser": true, "multiplicationEnabled": true,
                                      "multiplicationAmounts": [2], "divisionAmounts": [0.5], "slippage": 80)")),
              "");
}

}  // namespace

/*
 * Fills a level's gates with amounts whose good sides together aim at the average of minValue and
 * maxValue, and controls the sell-and-keep camera. Start scales the economy row, then
 * InitializeGateValues walks the gates in order, with valueCollected carrying the total from one
 * gate rule to the next. The wild card and the teaser come after that walk, because they change
 * gates the rules have already filled.
 */
#include "runner/level.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/dvr.h"
#include "core/game_manager.h"
#include "core/number_format.h"
#include "platform/ease.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "runner/camera_rotate_around.h"
#include "runner/level_economy.h"
#include "runner/money_gate.h"
#include "runner/moving_gate.h"

namespace {

constexpr float kCameraResetSeconds = 0.8f;
// The bad side of a gate strays this many points further than the good one.
constexpr float kBadSideExtraSlippage = 20;
// The teaser's last two gates: the good side of the second-to-last gate and
// the bad side of the last one differ from the exact amount by this much.
constexpr float kTeaserSpread = 600;

// Callers count on a result from 0 to n - 1: DrawEntry uses it as an index, and Draw(3) == 1
// stands for one chance in three.
int Draw(int n) { return eng::random().Range(0, n); }

}  // namespace

float Level::RoundValuesUp(float value) {
    // A float outside the int range does not convert in C++; clamp first.
    if (std::isnan(value)) return 0;
    // A double holds INT_MAX exactly and a float does not, so the range tests below are exact.
    double whole = std::floor(static_cast<double>(value));
    int i = whole >= static_cast<double>(INT_MAX)   ? INT_MAX
            : whole <= static_cast<double>(INT_MIN) ? INT_MIN
                                                    : static_cast<int>(whole);
    // Integer division drops the last two digits toward zero: 1275 gives 1200, -1275 gives -1200,
    // and whole values from -99 to 99 give 0.
    return static_cast<float>(i / 100 * 100);
}

std::string Level::AmountText(float value) { return numfmt::General(value); }

void Level::Start() {
    float scale = static_cast<float>(DVR::CAR_VALUE_MULTIPLIER());
    eng::GameObject* firstGate = gateList.empty() ? nullptr : gateList.front().get();
    eng::Transform* parent = firstGate ? firstGate->transform().parent() : nullptr;
    gateParentObject = parent ? parent->gameObject() : nullptr;
    eng::GameObject* camera = sellKeepCameraTransform.get();
    // Kept off until EnableSellKeepCamera turns it on.
    if (camera) camera->SetActive(false);

    LevelEconomyItem row;
    GameManager* hub = GameManager::instance.get();
    if (LevelEconomy* economy = hub ? hub->levelEconomy.get() : nullptr) {
        row = economy->GetNextEconomyItem();
    } else if (!gateList.empty() && !testLevel) {
        eng::log::Error(gameObject()->Path() + " Level: no LevelEconomy on the hub; the gates get zero amounts");
    }
    // The level's limits and the teaser target get the same multiplier, so the target stays
    // comparable with the sums of the gate amounts. Factors are not scaled.
    minValue = row.levelMinValue * scale;
    maxValue = row.levelMaxValue * scale;
    isTeaser = row.isTeaser;
    teaserTargetAmount = row.teasedCarValue * scale;
    multiplicationEnabled = row.multiplyGatesEnabled;
    wildCardEnabled = row.wildCardEnabled;

    // A test level keeps the gate amounts set in the editor, which is also why a missing economy
    // is no error for it.
    if (!testLevel) InitializeGateValues();
    // Set after the gates have been filled, so that code waiting for this flag does not meet them
    // half prepared.
    if (hub) hub->newLevelReady = true;
    if (camera) {
        camera->transform().SetPosition(campos);
        camera->transform().SetLocalEulerAngles(eulerAngles);
    }
}

void Level::InitializeGateValues() {
    // DrawEntry needs a list with at least one entry, so factors are allowed only when both lists
    // have some.
    if (multiplicationEnabled && (multiplicationAmounts.empty() || divisionAmounts.empty())) {
        eng::log::Error(gameObject()->Path() +
                        " Level: factors are enabled but multiplicationAmounts or divisionAmounts is empty; "
                        "the gates get money amounts only");
        multiplicationEnabled = false;
    }
    // InitializeGateValues is also registered as an operation and can run again, so the total must
    // start from zero each time.
    valueCollected = 0;
    gateCount = static_cast<int>(gateList.size());
    averageLevelValue = (minValue + maxValue) * 0.5f;
    averageGateValue = gateCount > 0 ? averageLevelValue / static_cast<float>(gateCount) : 0.0f;

    for (int i = 0; i < gateCount; ++i) {
        eng::GameObject* gate = gateList[static_cast<size_t>(i)].get();
        if (!gate) continue;
        // Taken anew for each gate, so that later gates make up for the rounding and slippage of
        // earlier ones.
        float left = averageLevelValue - valueCollected;
        if (MoneyGate* pair = gate->GetComponent<MoneyGate>()) DoubleGateRule(*pair, left, i);
        else if (MovingGate* moving = gate->GetComponent<MovingGate>()) SingleGateRule(*moving, left, i);
    }

    if (wildCardEnabled && gateCount > 0) {
        if (eng::GameObject* last = gateList.back().get()) {
            if (MoneyGate* pair = last->GetComponent<MoneyGate>()) pair->SetAsWildCard();
            else if (MovingGate* moving = last->GetComponent<MovingGate>()) moving->SetAsWildCard();
        }
    }
    if (isTeaser) PrepareForTease();
}

float Level::DrawEntry(const std::vector<float>& list) const {
    // The list must not be empty. InitializeGateValues ensures this by switching factors off when
    // either list has no entries.
    return list[static_cast<size_t>(Draw(static_cast<int>(list.size())))];
}

void Level::DoubleGateRule(MoneyGate& gate, float left, int i) {
    // With an average of 3000 and three gates, the first share is 1000. At slippage 10 its good
    // side becomes 900 or 1100; after 900, the second gate's share is 2100 / 2 = 1050.
    float share = left / static_cast<float>(gateCount - i);
    // The first and the last gate get money only. At the first one the total is still 0, so a
    // factor would change nothing.
    bool endGate = i == 0 || i == gateCount - 1;

    // The good side: a factor now and then on a middle gate, otherwise this
    // gate's share of what is left, give or take the slippage.
    std::string first;
    if (!endGate && multiplicationEnabled && Draw(3) == 1) {
        float f = DrawEntry(multiplicationAmounts);
        // The total is multiplied just as the player's worth would be, so the next gate's share is
        // worked out from the new total.
        valueCollected *= f;
        first = "x" + AmountText(f);
    } else {
        float v = Draw(2) == 0 ? RoundValuesUp(share * (100 - slippage) / 100)
                               : RoundValuesUp(share * (100 + slippage) / 100);
        valueCollected += v;
        first = AmountText(v);
    }

    // The bad side: a loss (a smaller gain when k is 3), or on a middle gate
    // with factors a division or another factor.
    int k = Draw(4);
    float sign = k == 3 ? 1.0f : -1.0f;
    // At slippage 10 this is 30, so on an end gate a share of 1000 gives a bad side of -700, or
    // 700 when k is 3.
    float badSlippage = slippage + kBadSideExtraSlippage;
    std::string second;
    if (endGate) {
        second = AmountText(RoundValuesUp(sign * share * (100 - badSlippage) / 100));
    } else if (!multiplicationEnabled) {
        float factor = Draw(2) == 0 ? (100 - badSlippage) / 100 : (100 + badSlippage) / 100;
        second = AmountText(RoundValuesUp(sign * share * factor));
    } else if (Draw(3) != 1) {
        second = AmountText(RoundValuesUp(sign * share * (100 - badSlippage) / 100));
    } else if (k == 1) {
        // The earlier draw is used again: a k of 1, one value in four, picks a division, and the
        // others pick a factor from the "x" list.
        second = "/" + AmountText(DrawEntry(divisionAmounts));
    } else {
        second = "x" + AmountText(DrawEntry(multiplicationAmounts));
    }

    // Only the first text has been counted in valueCollected, so the plan assumes that the player
    // takes the good side of each pair. Both texts must be set before ShuffleGates is called.
    gate.SetAmoutString1(first);
    gate.SetAmoutString2(second);
    gate.ShuffleGates();
}

void Level::SingleGateRule(MovingGate& gate, float left, int i) {
    float share = left / static_cast<float>(gateCount - i);
    bool endGate = i == 0 || i == gateCount - 1;
    // A moving gate gets no loss of its own and no division: its amount is
    // a share of what is left, or a factor of the "x" list.
    bool factor = !endGate && multiplicationEnabled && Draw(3) == 1;
    // Money goes to the end gates, and to a middle gate when factors are enabled but the draw did
    // not choose one.
    if (endGate || (multiplicationEnabled && !factor)) {
        float v = Draw(2) == 0 ? RoundValuesUp(share * (100 - slippage) / 100)
                               : RoundValuesUp(share * (100 + slippage) / 100);
        valueCollected += v;
        gate.SetAmountString(AmountText(v));
    } else if (factor) {
        float f = DrawEntry(multiplicationAmounts);
        valueCollected *= f;
        gate.SetAmountString("x" + AmountText(f));
    }
    // A middle gate without factors keeps the amount set in the editor.
    gate.InitializeGate();
}

void Level::PrepareForTease() {
    int count = static_cast<int>(gateList.size());
    // The code below indexes count - 2, which would be negative for a single gate.
    if (count < 2) {
        eng::log::Error(gameObject()->Path() + " Level: a teaser level needs at least two gates; not teasing");
        return;
    }
    // The best value the gates before the last two can give.
    float best = 0;
    // With exactly two gates the loop does not run, best stays 0 and the gap is the whole target.
    for (int i = 0; i <= count - 3; ++i) {
        eng::GameObject* gate = gateList[static_cast<size_t>(i)].get();
        if (!gate) continue;
        if (MoneyGate* pair = gate->GetComponent<MoneyGate>()) {
            // Both sides are treated alike, so the result does not depend on where ShuffleGates
            // has put the good one.
            bool f1 = pair->amount_1_IsMultiply, f2 = pair->amount_2_IsMultiply;
            if (f1 && f2) {
                best *= std::max(pair->multiplyAmount1, pair->multiplyAmount2);
            } else if (f1 || f2) {
                float f = f1 ? pair->multiplyAmount1 : pair->multiplyAmount2;
                float m = f1 ? pair->moneyAmount2 : pair->moneyAmount1;
                // Which side wins depends on the total so far: at 1000, x2 gives 2000 and beats
                // +600 with 1600, but at 0 the money side wins.
                best = std::max(best * f, best + m);
            } else {
                best += std::max(pair->moneyAmount1, pair->moneyAmount2);
            }
        } else if (MovingGate* moving = gate->GetComponent<MovingGate>()) {
            if (moving->isMultiplierGate) {
                // A factor of 1 or less cannot raise the best total, so it is left out.
                if (moving->multiplyAmount > 1) best *= moving->multiplyAmount;
            } else {
                best += moving->moneyAmount;
            }
        }
    }

    // With a target of 10050 and a best of 7400, the gap of 2650 becomes 2600. The second-to-last
    // pair then offers 2600 and 3200, and the last pair -2600 and -3200, so a player at 10000 or
    // 10600 drops again at the final gate.
    float b = RoundValuesUp(teaserTargetAmount - best);
    if (eng::GameObject* gate = gateList[static_cast<size_t>(count - 2)].get()) {
        if (MoneyGate* pair = gate->GetComponent<MoneyGate>()) {
            pair->SetAmoutString1(AmountText(b));
            pair->SetAmoutString2(AmountText(b + kTeaserSpread));
            pair->ShuffleGates();
        } else if (MovingGate* moving = gate->GetComponent<MovingGate>()) {
            moving->SetAmountString(AmountText(b));
            moving->InitializeGate();
        }
    }
    if (eng::GameObject* gate = gateList[static_cast<size_t>(count - 1)].get()) {
        if (MoneyGate* pair = gate->GetComponent<MoneyGate>()) {
            pair->SetAmoutString1(AmountText(-b));
            pair->SetAmoutString2(AmountText(-kTeaserSpread - b));
            pair->ShuffleGates();
        } else if (MovingGate* moving = gate->GetComponent<MovingGate>()) {
            moving->SetAmountString(AmountText(-b));
            moving->InitializeGate();
        }
    }
}

void Level::EnableSellKeepCamera() {
    eng::GameObject* camera = sellKeepCameraTransform.get();
    if (!camera) return;
    camera->SetActive(true);
    // Shown again after the drag race: the orbit it already has starts anew.
    CameraRotateAround* orbit = camera->GetComponent<CameraRotateAround>();
    // Added only when the camera has none, so showing the view repeatedly does not pile up orbit
    // components.
    if (!orbit) orbit = camera->AddComponent<CameraRotateAround>();
    orbit->InitCameraRotate();
}

void Level::DisableSellAndKeepCamera() {
    if (eng::GameObject* camera = sellKeepCameraTransform.get()) camera->SetActive(false);
}

void Level::ResetCameraToInitialPosition() {
    eng::GameObject* camera = sellKeepCameraTransform.get();
    if (!camera) return;
    // The orbit is stopped before the tweens start, so that two movers do not pull at the same
    // transform.
    if (CameraRotateAround* orbit = camera->GetComponent<CameraRotateAround>()) orbit->canRotate = false;
    // Both tweens return to the pose that Start gave the camera and take equally long, so position
    // and rotation arrive together.
    eng::Tween::Move(camera->transform(), campos, kCameraResetSeconds).SetEase(eng::Ease::OutSine);
    eng::Tween::LocalRotate(camera->transform(), eulerAngles, kCameraResetSeconds).SetEase(eng::Ease::OutSine);
}

// Applies to paired gates only; moving gates and empty references in the list are passed over.
void Level::SetDoubleGate() {
    for (const auto& ref : gateList)
        if (eng::GameObject* gate = ref.get())
            if (MoneyGate* pair = gate->GetComponent<MoneyGate>()) pair->SetDouble();
}

void Level::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "sellKeepCameraTransform", sellKeepCameraTransform);
    eng::Field(v, "campos", campos);
    eng::Field(v, "eulerAngles", eulerAngles);
    eng::Field(v, "gateList", gateList);
    eng::Field(v, "gateParentObject", gateParentObject);
    // For minValue, maxValue, isTeaser, teaserTargetAmount, multiplicationEnabled and
    // wildCardEnabled, stored values last only until Start, which replaces them from the economy
    // row.
    eng::Field(v, "minValue", minValue);
    eng::Field(v, "maxValue", maxValue);
    eng::Field(v, "isTeaser", isTeaser);
    eng::Field(v, "teaserTargetAmount", teaserTargetAmount);
    eng::Field(v, "multiplicationAmounts", multiplicationAmounts);
    eng::Field(v, "divisionAmounts", divisionAmounts);
    eng::Field(v, "multiplicationEnabled", multiplicationEnabled);
    eng::Field(v, "slippage", slippage);
    eng::Field(v, "gateCount", gateCount);
    eng::Field(v, "averageLevelValue", averageLevelValue);
    eng::Field(v, "averageGateValue", averageGateValue);
    eng::Field(v, "valueCollected", valueCollected);
    eng::Field(v, "wildCardEnabled", wildCardEnabled);
    eng::Field(v, "testLevel", testLevel);
}

void Level::CheckRules(eng::RuleChecker& r) const {
    r.NotEmpty(gateList, "gateList");
    // The same limit that PrepareForTease checks when it runs, since it rewrites the last two
    // gates.
    r.Require(!isTeaser || gateList.size() >= 2, "gateList", "a teaser level needs at least two gates");
    if (multiplicationEnabled) {
        r.NotEmpty(multiplicationAmounts, "multiplicationAmounts");
        r.NotEmpty(divisionAmounts, "divisionAmounts");
    }
    for (float f : multiplicationAmounts)
        r.Require(f > 0, "multiplicationAmounts", "factors must be above 0");
    // "/" does not invert: a halving is written as 0.5.
    for (float f : divisionAmounts)
        r.Require(f > 0 && f < 1, "divisionAmounts", "division factors lie between 0 and 1 (0.5 halves)");
    // At 80 the bad side's percentage, 100 - (80 + 20), is 0. Anything higher would make it
    // negative and turn a loss into a gain.
    r.Require(slippage >= 0 && slippage <= 100 - kBadSideExtraSlippage, "slippage",
              "must lie in [0, 80] percent, so that good sides gain and bad sides lose");
}

void Level::Declare(eng::ComponentType<Level>& t) {
    t.Op("EnableSellKeepCamera", &Level::EnableSellKeepCamera)
        .Op("DisableSellAndKeepCamera", &Level::DisableSellAndKeepCamera)
        .Op("ResetCameraToInitialPosition", &Level::ResetCameraToInitialPosition)
        .Op("SetDoubleGate", &Level::SetDoubleGate)
        .Op("InitializeGateValues", &Level::InitializeGateValues)
        .Op("PrepareForTease", &Level::PrepareForTease);
}

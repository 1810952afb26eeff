// Money gates: reading amount texts, the labels, placing a pair's amounts on
// random sides with their colours, the wild card, doubling (and the X key of
// a development run), and the moving gate's value and slide.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "ads_analytics/quil_console_controller.h"
#include "platform/input.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "runner/gate.h"
#include "runner/money_gate.h"
#include "runner/moving_gate.h"
#include "support/world_fixture.h"

namespace {

// Marks the slot a gate does not use: a money amount leaves the factor at kNone, and a factor
// leaves the price at kNone. The tests compare it with EXPECT_EQ, so the unused slot has to hold
// exactly this value after a change of kind too.
constexpr float kNone = Gate::kNone;

TEST(GateAmountText, ReadsNumbersAndFactorsWithEitherSeparator) {
    struct Case {
        const char* text;
        // An empty optional means the text must be refused. That differs from "0", which must
        // parse and give a money amount of zero.
        std::optional<Gate::Amount> amount;
    };
    const Case cases[] = {
        {"1200", Gate::Amount{false, 1200}},
        {"-900", Gate::Amount{false, -900}},
        {"2.5", Gate::Amount{false, 2.5f}},
        {"0", Gate::Amount{false, 0}},
        {"x2", Gate::Amount{true, 2}},
        {"x1.5", Gate::Amount{true, 1.5f}},
        {"x1,5", Gate::Amount{true, 1.5f}},   // the population writes the device's separator
        {"/0.5", Gate::Amount{true, 0.5f}},   // "/" marks a factor; it does not invert
        {"/0,25", Gate::Amount{true, 0.25f}},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"-", std::nullopt},
        {"1,5", std::nullopt},  // a money amount uses "." only
        {"1.2.3", std::nullopt},
        {"x1,5,0", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
        {"+5", std::nullopt},
        {"1e5", std::nullopt},
        {"nan", std::nullopt},
        {"xinf", std::nullopt},
        {"1000000000000000000000000000000000000000000", std::nullopt},  // beyond a float
    };
    for (const Case& c : cases) {
        std::optional<Gate::Amount> got = Gate::ParseAmount(c.text);
        // The ASSERT comes first because the lines below dereference both optionals. Once it
        // passes, the two agree on having a value, so testing got alone is enough to skip the
        // refused texts.
        ASSERT_EQ(got.has_value(), c.amount.has_value()) << '"' << c.text << '"';
        if (!got) continue;
        EXPECT_EQ(got->isMultiply, c.amount->isMultiply) << c.text;
        EXPECT_FLOAT_EQ(got->value, c.amount->value) << c.text;
    }
}

TEST(GateLabels, MoneyAndFactorTexts) {
    struct Case {
        bool factor;
        float value;
        const char* text;
    };
    // A gain gets a plus sign, a loss keeps its minus and zero has no sign. Factors from 1 up read
    // as "x", while those between 0 and 1 read as a division by their reciprocal: 0.25 gives 1 /
    // 0.25 = 4, and 0.3 gives 3.33 after rounding. Zero and negative factors have no reciprocal
    // worth showing and appear as plain numbers.
    const Case cases[] = {
        {false, 1200, "+1.2K"},
        {false, -800, "-800"},
        {false, 0, "0"},
        {false, 2500000, "+2.5M"},
        {true, 2, "x2"},
        {true, 1.5f, "x1.5"},
        {true, 1, "x1"},
        {true, 0.5f, "\u00f72"},
        {true, 0.25f, "\u00f74"},
        {true, 0.3f, "\u00f73.33"},
        {true, 0, "0"},
        {true, -2, "-2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.factor ? MoneyGate::MultiplicationAmount(c.value) : MoneyGate::MoneyString(c.value), c.text)
            << (c.factor ? "factor " : "money ") << c.value;
}

// These three must match positiveColor, negativeColor and wildCardColor in the scene below, for
// both the pair and the moving gate. The scene lists only red, green and blue, so the alpha of 1
// here also expects an opaque colour when none is given.
constexpr eng::Color kPositive{0, 1, 0, 1};
constexpr eng::Color kNegative{1, 0, 0, 1};
constexpr eng::Color kWild{0, 0, 1, 1};

// A pair with two sides (volume, Gate, particle) and two labels, and a
// moving gate that slides between A (x = -3) and B (x = 3) from x = 0.
constexpr const char* kScene = R"({"objects": [
  {"name": "Pair", "components": [{"type": "MoneyGate",
     "leftGate": {"ref": "Pair/Left"}, "rightGate": {"ref": "Pair/Right"},
     "moneyTextLeft": {"ref": "Pair/LeftText"}, "moneyTextRight": {"ref": "Pair/RightText"},
     "gateCollider1": {"ref": "Pair/Left"}, "gateCollider2": {"ref": "Pair/Right"},
     "positiveColor": [0, 1, 0], "negativeColor": [1, 0, 0], "wildCardColor": [0, 0, 1]}],
   "children": [
     {"name": "Left", "tag": "Gate", "components": [{"type": "BoxCollider"}, {"type": "ParticleSystem"},
        {"type": "Gate", "otherCollider": {"ref": "Pair/Right"}, "gateParticle": {"ref": "Pair/Left"},
         "panel": {"ref": "Pair/Left/Panel"}}],
      "children": [{"name": "Panel", "components": [{"type": "MeshRenderer"}]}]},
     {"name": "Right", "tag": "Gate", "components": [{"type": "BoxCollider"}, {"type": "ParticleSystem"},
        {"type": "Gate", "otherCollider": {"ref": "Pair/Left"}, "gateParticle": {"ref": "Pair/Right"},
         "panel": {"ref": "Pair/Right/Panel"}}],
      "children": [{"name": "Panel", "components": [{"type": "MeshRenderer"}]}]},
     {"name": "LeftText", "components": [{"type": "Text"}]},
     {"name": "RightText", "components": [{"type": "Text"}]}]},
  {"name": "Mover", "components": [{"type": "MovingGate", "AmountString": "500",
     "movingGate": {"ref": "Mover/Part/Side"}, "moneyText": {"ref": "Mover/Part/Label"},
     "movingPart": {"ref": "Mover/Part"}, "target01": {"ref": "Mover/A"}, "target02": {"ref": "Mover/B"},
     "positiveColor": [0, 1, 0], "negativeColor": [1, 0, 0], "wildCardColor": [0, 0, 1]}],
   "children": [
     {"name": "Part", "children": [
        {"name": "Side", "tag": "Gate", "components": [{"type": "BoxCollider"}, {"type": "ParticleSystem"},
           {"type": "Gate", "gateParticle": {"ref": "Mover/Part/Side"}}]},
        {"name": "Label", "components": [{"type": "Text"}]}]},
     {"name": "A", "position": [-3, 0, 0]},
     {"name": "B", "position": [3, 0, 0]}]}
]})";

// Loads the scene afresh for each test and keeps pointers to its two gate components. The helpers
// drive the pair through its public calls and read the outcome back from the side gates, labels,
// particles and panels. Within one test the pair is often shuffled several times, so those tests
// also check that a new shuffle replaces what the last one left.
class GatesTest : public test::WorldTest {
protected:
    GatesTest() {
        eng::InstallTweens(world);
        eng::InstallInput(world);
        Load(kScene);
        // The lookups have to follow Load, since the objects come from the scene.
        pair = world.Find("Pair")->GetComponent<MoneyGate>();
        mover = world.Find("Mover")->GetComponent<MovingGate>();
    }
    // The development flag is set through a static call, so it outlives the fixture. Without this
    // reset, the X key test would leave it on for whichever test runs next in the process.
    ~GatesTest() override { QuilConsoleController::SetDevelopmentRun(false); }

    // Takes "Left" or "Right", the names of the pair's children in the scene. The results of the
    // lookups are dereferenced unchecked, so another name is not reported as an ordinary test
    // failure.
    Gate& side(const char* name) const { return *world.Find(std::string("Pair/") + name)->GetComponent<Gate>(); }
    std::string label(const char* name) const {
        return world.Find(std::string("Pair/") + name + "Text")->GetComponent<eng::Text>()->text();
    }
    // The side's colour: its particles', which its glass panel must share.
    eng::Color colour(const char* name) const {
        // The panel is compared on red, green and blue, with the particles' alpha filled in, so
        // the glass may have its own transparency. The check is an EXPECT because a gtest ASSERT
        // cannot be used in a function that returns a value. The moving gate's side has no panel
        // in the scene, so its test reads the particles directly.
        const eng::Color particles = side(name).gateParticle->startColor();
        const eng::Color glass = side(name).panel->material()->color();
        EXPECT_EQ(eng::Color(glass.r, glass.g, glass.b, particles.a), particles) << name << "'s panel";
        return particles;
    }
    // Shuffles with the seed that draws the wanted side for amount 1.
    void ShuffleWithRnd(int wanted) {
        // The draw is random, so seeds are tried until one gives the wanted side. The pair is left
        // as the matching shuffle set it, but ShuffleGates may have run several times by then, so
        // tests must not count its side effects.
        for (uint64_t seed = 1; seed < 64; ++seed) {
            world.random().Seed(seed);
            pair->ShuffleGates();
            if (pair->rnd == wanted) return;
        }
        // FAIL returns from this helper alone. The test is marked as failed but its body carries
        // on with the last draw.
        FAIL() << "no seed drew rnd " << wanted;
    }
    // Sets both texts before shuffling, as the shuffle works from them. With the default rnd of 1
    // the first amount lands on the right and the second on the left, which most tests below rely
    // on.
    void Shuffle(const std::string& first, const std::string& second, int rnd = 1) {
        pair->SetAmoutString1(first);
        pair->SetAmoutString2(second);
        ShuffleWithRnd(rnd);
    }

    MoneyGate* pair = nullptr;
    MovingGate* mover = nullptr;
};

TEST_F(GatesTest, ShufflePlacesTheFirstAmountOnTheDrawnSide) {
    for (int rnd : {1, 0}) {
        SCOPED_TRACE("rnd " + std::to_string(rnd));
        Shuffle("1200", "-900", rnd);
        // A draw of 1 puts the first amount on the right, and 0 puts it on the left. The first is
        // the gain here, so "good" follows it.
        const char* good = rnd == 1 ? "Right" : "Left";
        const char* bad = rnd == 1 ? "Left" : "Right";
        EXPECT_EQ(label(good), "+1.2K");
        EXPECT_EQ(colour(good), kPositive);
        EXPECT_EQ(side(good).gatePrice, 1200);
        EXPECT_FALSE(side(good).isMultiplication);
        EXPECT_EQ(label(bad), "-900");
        EXPECT_EQ(colour(bad), kNegative);
        EXPECT_EQ(side(bad).gatePrice, -900);
        for (const char* s : {good, bad}) EXPECT_EQ(side(s).gateMultiplyAmount, kNone) << s;
        // The pair's own fields follow the order of the texts, not the sides: moneyAmount1 is 1200
        // for both draws.
        EXPECT_EQ(pair->moneyAmount1, 1200);
        EXPECT_EQ(pair->multiplyAmount1, kNone);
    }
}

TEST_F(GatesTest, FactorsTheirLabelsAndColours) {
    struct Case {
        const char* text;
        float factor;
        const char* label;
        eng::Color colour;
    };
    // The colour turns at 1: a factor of 0.5 shrinks the money and is negative, while "x1" changes
    // nothing yet still counts as positive.
    const Case cases[] = {
        {"/0.5", 0.5f, "\u00f72", kNegative},
        {"x1", 1, "x1", kPositive},
        {"x1,5", 1.5f, "x1.5", kPositive},
        {"x1.5", 1.5f, "x1.5", kPositive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Shuffle(c.text, "-100");
        EXPECT_TRUE(pair->amount_1_IsMultiply);
        EXPECT_FLOAT_EQ(pair->multiplyAmount1, c.factor);
        EXPECT_EQ(pair->moneyAmount1, kNone);
        Gate& right = side("Right");
        EXPECT_TRUE(right.isMultiplication);
        EXPECT_FLOAT_EQ(right.gateMultiplyAmount, c.factor);
        EXPECT_EQ(right.gatePrice, kNone);
        EXPECT_EQ(label("Right"), c.label);
        EXPECT_EQ(colour("Right"), c.colour);
    }
    // A side that held a factor takes a money amount cleanly on a new shuffle.
    Shuffle("700", "-100");
    // The loop ended on "x1.5", so the right side last held a factor. Both the flag and the old
    // factor must go, or the gate would carry two amounts at once.
    EXPECT_FALSE(pair->amount_1_IsMultiply);
    EXPECT_FALSE(side("Right").isMultiplication);
    EXPECT_EQ(side("Right").gatePrice, 700);
    EXPECT_EQ(side("Right").gateMultiplyAmount, kNone);
}

TEST_F(GatesTest, WildCardHidesTheLabelsButTheSidesStillApply) {
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced by the gate" : "asked by the level");
        pair->forceWildCard = forced;
        Shuffle("1200", "-900");
        // In the forced round nobody calls SetAsWildCard, so the shuffle itself has to hide the
        // labels when forceWildCard is set.
        if (!forced) pair->SetAsWildCard();
        for (const char* s : {"Left", "Right"}) {
            EXPECT_EQ(label(s), "? ? ?") << s;
            EXPECT_EQ(colour(s), kWild) << s;
        }
        // The wild card changes what is shown, not what is applied: the gates keep the prices they
        // were dealt.
        EXPECT_EQ(side("Right").gatePrice, 1200);
        EXPECT_EQ(side("Left").gatePrice, -900);
    }
}

TEST_F(GatesTest, DoublingRaisesGainsAndFactorsOnTheSameSides) {
    struct Case {
        const char* first;
        const char* second;
        const char* rightLabel;  // amount 1 sits on the right
        const char* leftLabel;
    };
    // Doubling a factor doubles its gain over 1, not the factor itself: x1.5 gives 0.5 * 2 + 1 =
    // 2, and x2 gives 1 * 2 + 1 = 3.
    const Case cases[] = {
        {"1200", "-900", "+2.4K", "-900"},  // losses stay
        {"x1.5", "x2", "x2", "x3"},         // (f - 1) * 2 + 1
        {"/0.5", "0", "\u00f72", "0"},      // divisions and zero stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        Shuffle(c.first, c.second);
        pair->SetDouble();
        // Doubling must not draw the sides again, or a gate could swap its amount with the other.
        EXPECT_EQ(pair->rnd, 1);
        EXPECT_EQ(label("Right"), c.rightLabel);
        EXPECT_EQ(label("Left"), c.leftLabel);
    }
    // The loop checked labels; this checks the numbers the gates hold, with one money side and one
    // factor side. 1200 becomes 2400, x1.5 becomes 2, and the factor side's price stays unused.
    Shuffle("1200", "x1.5");
    pair->SetDouble();
    EXPECT_EQ(side("Right").gatePrice, 2400);
    EXPECT_FLOAT_EQ(side("Left").gateMultiplyAmount, 2);
    EXPECT_EQ(side("Left").gatePrice, kNone);
}

TEST_F(GatesTest, XKeyDoublesOnlyInADevelopmentRun) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "--dev" : "a player's run");
        QuilConsoleController::SetDevelopmentRun(dev);
        // Shuffling again restores 1200, so the second round starts from an undoubled amount.
        Shuffle("1200", "-900");
        eng::Input::KeyDown(eng::Key::X);
        // The key press takes effect when a frame runs, so the price is read after one step.
        Step();
        EXPECT_EQ(side("Right").gatePrice, dev ? 2400 : 1200);
    }
}

TEST_F(GatesTest, TextThatDoesNotParseIsReportedAndReadsZero) {
    // Drops anything reported earlier, so that errors[0] belongs to this shuffle. Only the
    // presence of an error is asserted, as the seed search may shuffle, and so report, more than
    // once.
    errors.clear();
    Shuffle("12a", "-900");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("\"12a\""), std::string::npos) << errors[0];
    // A refused text becomes a money amount of 0, not kNone, so the side still has a price and a
    // label.
    EXPECT_EQ(side("Right").gatePrice, 0);
    EXPECT_EQ(label("Right"), "0");
}

TEST_F(GatesTest, MovingGateShowsItsAmount) {
    struct Case {
        const char* text;
        bool factor;
        float value;
        const char* label;
        eng::Color colour;
    };
    // The order matters, as one gate is reused: going from factor to money and back to a factor
    // shows that InitializeGate clears the slot of the other kind in both directions.
    const Case cases[] = {
        {"x2", true, 2, "x2", kPositive},
        {"1500", false, 1500, "+1.5K", kPositive},  // after a factor: the flag and the factor go
        {"-300", false, -300, "-300", kNegative},
        {"/0.5", true, 0.5f, "\u00f72", kNegative},
    };
    Gate& g = *world.Find("Mover/Part/Side")->GetComponent<Gate>();
    eng::Text& text = *world.Find("Mover/Part/Label")->GetComponent<eng::Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        mover->SetAmountString(c.text);
        mover->InitializeGate();
        EXPECT_EQ(mover->isMultiplierGate, c.factor);
        EXPECT_EQ(g.isMultiplication, c.factor);
        EXPECT_FLOAT_EQ(c.factor ? g.gateMultiplyAmount : g.gatePrice, c.value);
        // The slot for the other kind must be empty on the side gate, and two lines down the same
        // holds for the mover's own fields.
        EXPECT_EQ(c.factor ? g.gatePrice : g.gateMultiplyAmount, kNone);
        EXPECT_FLOAT_EQ(c.factor ? mover->multiplyAmount : mover->moneyAmount, c.value);
        EXPECT_EQ(c.factor ? mover->moneyAmount : mover->multiplyAmount, kNone);
        EXPECT_EQ(text.text(), c.label);
        EXPECT_EQ(g.gateParticle->startColor(), c.colour);
    }
    mover->SetAsWildCard();
    EXPECT_EQ(text.text(), "? ? ?");
    EXPECT_EQ(g.gateParticle->startColor(), kWild);
    // The last case was "/0.5", and its factor survives the wild card, just as the pair's prices
    // do.
    EXPECT_FLOAT_EQ(g.gateMultiplyAmount, 0.5f);
}

TEST_F(GatesTest, MovingGateSlidesBetweenItsEndPointsWithAnInOutQuadEase) {
    eng::Transform& part = world.Find("Mover/Part")->transform();
    auto x = [&part] { return part.position().x; };
    Step();  // the slide starts; this frame does not count
    // Leg 1, from 0 to A (-3): a quarter of the leg covers 2 * 0.25^2 of it.
    StepSeconds(0.5f);
    EXPECT_NEAR(x(), -3 * 0.125f, 1e-3f);
    // Completes the first leg: 0.5 + 1.5 = 2 seconds. This leg is 3 units long and the next is 6,
    // yet both take 2 seconds, so the time per leg is fixed and the speed varies.
    StepSeconds(1.5f);
    EXPECT_NEAR(x(), -3, 1e-4f);
    // The end point is read when its leg starts: B moves before leg 2 is over.
    StepSeconds(1.0f);
    EXPECT_NEAR(x(), 0, 1e-3f);  // halfway from A to B
    world.Find("Mover/B")->transform().SetPosition({5, 0, 0});
    // The leg under way still ends at the old B, x = 3, although B already stands at 5.
    StepSeconds(1.0f);
    EXPECT_NEAR(x(), 3, 1e-4f);
    // Leg 3 goes back to A, leg 4 to the moved B.
    StepSeconds(2.0f);
    EXPECT_NEAR(x(), -3, 1e-4f);
    StepSeconds(2.0f);
    EXPECT_NEAR(x(), 5, 1e-4f);
}

}  // namespace

// Money and net worth: the money texts, the stored amounts, the one-time
// grant and the count-up of a money increase.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "platform/media.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "runner/money_format.h"
#include "support/world_fixture.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;

// Pairs a formatter with its name, so one table can mix the four functions and a failure still
// says which one gave the wrong text.
struct Format {
    const char* name;
    std::string (*fn)(float);
};
const Format kEconomy{"FormatString", &EconomyManager::FormatString};
const Format kPriceTag{"PriceTag", &money::PriceTag};
const Format kGate{"GateLabel", &money::GateLabel};
const Format kFlying{"FlyingWorth", &money::FlyingWorth};

// The formatters differ in rounding and in decimals kept, so they can't stand in for one another:
// 12345 reads "12.3K" from FormatString but "+12.35K" from GateLabel, and 2500000 reads "2.5M"
// from FormatString but "2M" from PriceTag. The plus sign of GateLabel and FlyingWorth is left off
// at zero, also when the amount only rounds to zero, as -0.4 does.
TEST(MoneyFormat, EveryVariantRoundsAsAPersonReadsTheAmount) {
    struct Case {
        const Format& format;
        float amount;
        const char* text;
    };
    const Case cases[] = {
        {kEconomy, 950, "950"},
        {kEconomy, 999.6f, "1000"},
        {kEconomy, 1500, "1.5K"},
        {kEconomy, 1549, "1.5K"},
        {kEconomy, 1550, "1.6K"},  // a binary quotient 1.5499... would give 1.5K
        {kEconomy, 12345, "12.3K"},
        {kEconomy, 999999, "1000K"},
        {kEconomy, 1000000, "1M"},
        {kEconomy, 1005000, "1.01M"},  // not 1M
        {kEconomy, 2500000, "2.5M"},
        {kEconomy, 1234567, "1.23M"},
        {kEconomy, -2500, "-2.5K"},
        {kEconomy, 0, "0"},
        {kPriceTag, 999, "999"},
        {kPriceTag, 1550, "1.6K"},
        {kPriceTag, -1500, "-1.5K"},
        {kPriceTag, 2500000, "2M"},  // halves go to the even neighbour
        {kPriceTag, 3500000, "4M"},
        {kPriceTag, 2600000, "3M"},
        {kGate, 500, "+500"},
        {kGate, 2.5f, "+2.5"},
        {kGate, 0, "0"},
        {kGate, -250, "-250"},
        {kGate, 1005, "+1.01K"},
        {kGate, 12345, "+12.35K"},
        {kGate, -1005000, "-1.01M"},
        {kFlying, 2.5f, "+2"},
        {kFlying, 998.5f, "+998"},
        {kFlying, 999.5f, "+1K"},  // rounds to 1000 first, then takes the unit
        {kFlying, -0.4f, "0"},
        {kFlying, -3500.5f, "-3.5K"},
        {kFlying, 1234567, "+1.23M"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.format.fn(c.amount), c.text) << c.format.name << "(" << c.amount << ")";
}

// Has to stay the first base of the fixture: bases are built in order and destroyed in reverse, so
// the store is current before the world exists and until it is gone.
struct ScratchStore {
    ScratchStore() {
        std::string tmpl = (fs::temp_directory_path() / "economy_XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, hence the writable string.
        dir = mkdtemp(tmpl.data());
        std::string error;
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir.string()), &error));
        // An ASSERT can't be used here, because it returns from the function and a constructor
        // doesn't allow that.
        EXPECT_NE(eng::CurrentStore(), nullptr) << error;
    }
    ~ScratchStore() {
        eng::SetCurrentStore(nullptr);
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

constexpr const char* kScene = R"({"objects": [
  {"name": "Hub", "components": [{"type": "GameManager",
     "economyManager": {"ref": "Economy"}, "uiManager": {"ref": "UI"},
     "skyboxList": ["a", "b", "c", "d"], "fogList": ["#000000", "#000000", "#000000", "#000000"]}]},
  {"name": "Economy", "components": [{"type": "EconomyManager"}]},
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "UIManager",
     "moneyText": {"ref": "UI/Money"}, "networthText": {"ref": "UI/NetWorth"}}],
   "children": [{"name": "Money", "components": [{"type": "Text"}]},
                {"name": "NetWorth", "components": [{"type": "Text"}]}]}
]})";

class Economy : public ScratchStore, public test::WorldTest {
protected:
    // Runs once per test, while Boot may run several times. The component types have to be
    // registered before Load meets their names in the scene.
    Economy() {
        eng::RegisterUIComponents();
        eng::InstallTweens(world);
        eng::InstallUI(world);
    }
    // Builds the scene from the saved state and runs its start; called again
    // it is a restart of the app on the same store.
    void Boot() {
        // The old objects go at once, not at the end of a frame, so that the lookups by name below
        // can't meet two generations.
        for (eng::GameObject* root : world.roots()) world.DestroyImmediate(root);
        Load(kScene);
        Step();
    }
    // Looked up on each call because Boot replaces the objects; a reference kept across a Boot
    // would dangle.
    EconomyManager& economy() { return *world.Find("Economy")->GetComponent<EconomyManager>(); }
    std::string moneyText() { return world.Find("UI/Money")->GetComponent<eng::Text>()->text(); }
    std::string netWorthText() { return world.Find("UI/NetWorth")->GetComponent<eng::Text>()->text(); }
};

TEST_F(Economy, FirstStartGrantsTheStartingMoneyOncePerInstall) {
    Boot();
    EXPECT_EQ(PrefStore::GetFloat("GlobalMoney"), 5000.0f);
    EXPECT_EQ(PrefStore::GetInt("MoneyGivenAtStart"), 1);
    EXPECT_EQ(moneyText(), "5K");
    EXPECT_EQ(netWorthText(), "0");

    // With the flag already set this call must add nothing; a second grant would bring the stored
    // amount to 10000.
    economy().GiveInitialMoney();
    Boot();  // a second start
    EXPECT_EQ(economy().GlobalMoney(), 5000.0f);
    EXPECT_EQ(moneyText(), "5K");
}

// Follows one running balance, so each step depends on the amounts left by the one before.
TEST_F(Economy, StoreIsTheSourceOfTruthAndNetWorthNeverGoesNegative) {
    Boot();
    PrefStore::SetFloat("GlobalMoney", 777);  // written by someone else
    EXPECT_EQ(economy().GlobalMoney(), 777.0f);
    // The field is compared after GlobalMoney() has run, so nothing is said about its value before
    // that call.
    EXPECT_EQ(economy().globalMoney, 777.0f);

    economy().KeepCar(300);
    EXPECT_EQ(PrefStore::GetFloat("NetWorth"), 300.0f);
    EXPECT_EQ(netWorthText(), "300");

    // 300 - 1000 would be -700 and stops at 0, while the money still gains the full price: 777 +
    // 1000 = 1777.
    economy().SellCar(1000);  // worth more than the net worth
    EXPECT_EQ(economy().NetWorth(), 0.0f);
    EXPECT_EQ(economy().GlobalMoney(), 1777.0f);
    EXPECT_EQ(netWorthText(), "0");

    economy().KeepCar(2500);
    // Net worth goes 2500 - 1000 = 1500 and money 1777 + 4000 = 5777.
    economy().MulitleSellCar(1000, 4000);  // net worth loses the price, money gains the multiple
    EXPECT_EQ(economy().NetWorth(), 1500.0f);
    EXPECT_EQ(economy().GlobalMoney(), 5777.0f);
    EXPECT_EQ(netWorthText(), "1.5K");

    economy().EarnMoney(-6000);  // money has no lower bound
    EXPECT_EQ(economy().GlobalMoney(), -223.0f);
}

TEST_F(Economy, IncreaseHoldsTheOldTextForASecondThenCountsUpAndADecreaseShowsAtOnce) {
    Boot();
    // Without this wait the grant's count-up could still be running when the next increase begins.
    StepSeconds(2.5f);  // the grant's own count-up is over
    ASSERT_EQ(moneyText(), "5K");

    economy().SetGlobalMoney(15000);
    EXPECT_EQ(PrefStore::GetFloat("GlobalMoney"), 15000.0f);  // stored at once
    StepSeconds(0.95f);
    EXPECT_EQ(moneyText(), "5K");
    StepSeconds(0.45f);  // 1.4 s: counting
    EXPECT_NE(moneyText(), "5K");
    EXPECT_NE(moneyText(), "15K");
    // The value is compared, not the text, since rounding shows the final text early: 14950
    // already reads "15K".
    StepSeconds(0.35f);  // 1.75 s: nearly there
    EXPECT_LT(economy().tweenStartValue, 15000.0f);
    StepSeconds(0.1f);   // 1.85 s: done
    EXPECT_EQ(economy().tweenStartValue, 15000.0f);
    EXPECT_EQ(moneyText(), "15K");

    economy().SetGlobalMoney(2000);
    EXPECT_EQ(moneyText(), "2K");
    // Waits past a full count-up to show that nothing brings the higher amount back.
    StepSeconds(2.0f);
    EXPECT_EQ(moneyText(), "2K");
}

}  // namespace

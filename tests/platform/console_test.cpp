// The engine console: menu order, entries that die with their owner, and
// the question a confirming button asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "support/world_fixture.h"

namespace {

using Result = eng::Console::Result;

// Registers entries for an owner object, then drives them by name through the console service and
// checks their order or the Result of each call. The fixture switches the development run flag on
// before it adds the service. It switches the flag off in the destructor, because the flag is
// static and would otherwise outlast the test.
class ConsoleUnitTest : public test::WorldTest {
protected:
    ConsoleUnitTest() {
        eng::Console::SetDevelopmentRun(true);
        world.AddService<eng::Console>();
    }
    ~ConsoleUnitTest() override { eng::Console::SetDevelopmentRun(false); }
    eng::Console& console() { return eng::Console::Get(); }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& e : console().entries()) out.push_back(e->name);
        return out;
    }
};

TEST_F(ConsoleUnitTest, EntriesAreGroupedByPathThenSortKeyThenRegistration) {
    eng::GameObject* owner = world.CreateObject("owner");
    auto noop = [] {};
    // Sky was registered first, so its entries precede Level's. Inside Sky the keys 1, 10 and none
    // give first, a, late; in Level, b and c tie at 10 and keep their registration order.
    console().AddButton(owner, "late", "Sky", noop);  // no sort key: after those with one
    console().AddButton(owner, "b", "Level", noop, 10);
    console().AddButton(owner, "a", "Sky", noop, 10);
    console().AddButton(owner, "first", "Sky", noop, 1);
    console().AddButton(owner, "c", "Level", noop, 10);
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "a", "late", "b", "c"}));
}

TEST_F(ConsoleUnitTest, EntriesGoWithTheirOwner) {
    eng::GameObject* owner = world.CreateObject("owner");
    float value = 0;
    console().AddSlider(owner, "v", "Group", 0, 5, [&] { return value; }, [&](float v) { value = v; });
    // A number outside the slider's range is still Done, not an error.
    EXPECT_EQ(console().SetFloat("v", -2), Result::Done);
    EXPECT_FLOAT_EQ(value, 0) << "clamped to the bottom";
    world.Destroy(owner);
    // Destroy only takes effect when the frame ends, so the entry is looked up after a step.
    Step();
    EXPECT_EQ(console().SetFloat("v", 3), Result::Unknown);
    EXPECT_TRUE(Names().empty());
}

TEST_F(ConsoleUnitTest, ConfirmingButtonActsOnlyOnTheAnswerToItsOwnQuestion) {
    eng::GameObject* owner = world.CreateObject("owner");
    int wiped = 0, other = 0;
    console().AddButton(owner, "wipe", "Data", [&] { ++wiped; }, std::nullopt, "Really?");
    console().AddButton(owner, "other", "Data", [&] { ++other; });
    EXPECT_EQ(console().Confirm("wipe"), Result::Unknown) << "nothing was asked";
    EXPECT_EQ(console().Press("wipe"), Result::NeedsConfirmation);
    EXPECT_EQ(console().Press("other"), Result::Done);
    EXPECT_EQ(console().Confirm("wipe"), Result::Unknown) << "another press dropped the question";
    EXPECT_EQ(wiped, 0);
    // The earlier question is gone, so the button has to ask again before Confirm can act.
    console().Press("wipe");
    EXPECT_EQ(console().Confirm("wipe"), Result::Done);
    EXPECT_EQ(console().Confirm("wipe"), Result::Unknown) << "one answer, one action";
    EXPECT_EQ(wiped, 1);
    EXPECT_EQ(other, 1);
}

}  // namespace

// The showroom tutorial on a small car view of its own: which controls each
// step leaves pressable, the end and its saved flag across a restart, and
// the arrows' endless bob.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pref_store.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "showroom/showroom_tutorial_controller.h"
#include "showroom/tutorial_arrow_movement.h"
#include "support/game_fixture.h"

namespace {

// Each test launches the game, calls Build for the view and then drives the controller through its
// buttons' Click. The tests read results from the same shared state: `all` for what is pressable
// and `pressed` for what ran.
class TutorialTest : public test::GameTest {
protected:
    // A car view with every control the tutorial names, and its arrows.
    void Build() {
        // The view stays inactive until the references below are filled in, so the controller is
        // first activated with its controls and arrows in place.
        eng::GameObject* root = world->CreateObject("TutorialView");
        root->SetActive(false);
        tutorial = root->AddComponent<ShowroomTutorialController>();
        // Creates a button under the view and records it in `all`. The order of these calls is
        // therefore the order in which Pressable lists names, and the expected lists in the tests
        // depend on it.
        auto button = [&](const char* name) {
            eng::GameObject* g = world->CreateObject(name, &root->transform());
            eng::Button* b = g->AddComponent<eng::Button>();
            b->AddListener([this, name] { pressed.push_back(name); });  // the button's own action
            all.push_back(b);
            return eng::Ref<eng::Button>(b);
        };
        tutorial->viewCarButton = button("ViewCar");
        tutorial->selectRimButton = button("SelectRim");
        tutorial->firstRimButton = button("Rim0");
        tutorial->backButton = button("Back");
        tutorial->closeButton = button("Close");
        tutorial->selectSpoilerButton = button("SelectSpoiler");
        tutorial->selectWindowButton = button("SelectWindow");
        tutorial->sellButton = button("Sell");
        // A braced list is evaluated left to right, so Rim1 enters `all` before Rim2. Both come
        // after Sell, the last place in the creation order.
        tutorial->otherRimButtons = {button("Rim1"), button("Rim2")};
        for (auto* arrow : {&tutorial->arrow1, &tutorial->arrow2, &tutorial->arrow3, &tutorial->arrow4}) {
            eng::GameObject* a = world->CreateObject("Arrow", &root->transform());
            a->AddComponent<TutorialArrowMovement>();
            *arrow = a;
        }
        root->SetActive(true);
    }
    // The names of the controls a finger could press now.
    std::vector<std::string> Pressable() const {
        std::vector<std::string> out;
        for (eng::Button* b : all)
            if (b->IsInteractable()) out.push_back(b->gameObject()->name());
        return out;
    }
    // Returns 0 when no arrow is shown, 1 to 4 for a single shown arrow, and -1 for more than one.
    // With arrows 2 and 4 on, `shown` becomes 2 and then -1; a further arrow leaves it at -1.
    int ShownArrow() const {
        int shown = 0;
        const eng::Ref<eng::GameObject>* arrows[] = {&tutorial->arrow1, &tutorial->arrow2, &tutorial->arrow3, &tutorial->arrow4};
        for (int i = 0; i < 4; ++i)
            if ((*arrows[i])->activeSelf()) shown = shown ? -1 : i + 1;
        return shown;
    }

    ShowroomTutorialController* tutorial = nullptr;
    // Raw pointers into the current world, so the list has to be emptied before Build runs again
    // after a restart.
    std::vector<eng::Button*> all;
    std::vector<std::string> pressed;
};

using Names = std::vector<std::string>;

TEST_F(TutorialTest, EachStepLeavesOnlyItsControlPressableAndTheEndFreesEveryControl) {
    Launch();
    Build();
    EXPECT_EQ(ShownArrow(), 0);
    // Taken before the first press, as the baseline that the end of the tutorial must bring back.
    const Names everything = Pressable();
    struct Step {
        eng::Button* press;
        int arrow;
        Names pressable;
    };
    // Each row gives the button to press, then the arrow and the pressable controls expected after
    // that press.
    const Step steps[] = {
        {tutorial->viewCarButton.get(), 1, {"ViewCar", "SelectRim", "Rim0", "Rim1", "Rim2"}},
        // Selling stays off from step 1 until the end.
        {tutorial->selectRimButton.get(), 2, {"ViewCar", "Rim0"}},
        {tutorial->firstRimButton.get(), 3, {"ViewCar", "Back"}},
        {tutorial->backButton.get(), 4, {"ViewCar", "Close"}},
    };
    // The rows must run in order: each presses a control that the row before left pressable, such
    // as Back, which row 3 frees and row 4 presses.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.arrow);
        s.press->Click();
        EXPECT_EQ(ShownArrow(), s.arrow);
        EXPECT_EQ(Pressable(), s.pressable);
    }
    // Four presses are not enough to save the flag; only the fifth, on Close, writes it.
    EXPECT_EQ(PrefStore::GetInt("ShowroomTutorialCompleted"), 0);
    tutorial->closeButton->Click();
    EXPECT_EQ(ShownArrow(), 0);
    EXPECT_EQ(Pressable(), everything);
    EXPECT_EQ(PrefStore::GetInt("ShowroomTutorialCompleted"), 1);
    EXPECT_EQ(pressed, (Names{"ViewCar", "SelectRim", "Rim0", "Back", "Close"})) << "each button's own action ran too";

    // The tutorial's listeners are gone: pressing again changes nothing.
    tutorial->viewCarButton->Click();
    tutorial->selectRimButton->Click();
    EXPECT_EQ(ShownArrow(), 0);
    EXPECT_EQ(Pressable(), everything);

    // After a restart, the saved flag keeps it from ever starting.
    Close();
    // `pressed` is not cleared here, because nothing below reads it again.
    all.clear();
    Launch();
    Build();
    // Presses the controls in creation order, so ViewCar, which started the tutorial in the first
    // run, comes first.
    for (eng::Button* b : all) b->Click();
    EXPECT_EQ(ShownArrow(), 0);
    EXPECT_EQ(Pressable(), everything);
}

TEST_F(TutorialTest, ArrowsBobThirtyUnitsUpAndBackWithoutEndEvenWhileHidden) {
    Launch();
    Build();
    tutorial->viewCarButton->Click();
    eng::Transform& arrow = tutorial->arrow1->transform();
    const float y0 = arrow.localPosition().y;
    // One bob is 0.7 seconds up and 0.7 down, so the two waits end at the top and back at the
    // start. The half unit of tolerance allows for the frame steps not landing exactly on the
    // turning points.
    StepSeconds(0.7f);
    EXPECT_NEAR(arrow.localPosition().y, y0 + TutorialArrowMovement::kBobHeight, 0.5f);
    StepSeconds(0.7f);
    EXPECT_NEAR(arrow.localPosition().y, y0, 0.5f);
    auto* bob = tutorial->arrow1->GetComponent<TutorialArrowMovement>();
    tutorial->selectRimButton->Click();  // arrow 1 hidden
    // Ten seconds is over seven full bobs of 1.4 seconds, so a sequence with a finite, small
    // number of loops would have ended by the check below.
    StepSeconds(10);
    tutorial->firstRimButton->Click();
    tutorial->backButton->Click();
    EXPECT_TRUE(bob->arrowSequence.IsActive()) << "built once, never killed";
}

}  // namespace

// Modal panels, opened the way the game opens them, own the screen: every
// touch lands on the panel (a button of its own or its backdrop), nothing
// behind it is drawn over it, and a touch on the backdrop starts no run.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "channel/collector_panel.h"
#include "channel/glove_unlock_panel.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "runner/player_controller.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace {

class ModalPanels : public test::GameTest {
protected:
    bool Inside(const eng::Component* c, const eng::GameObject* panel) const {
        for (const eng::Transform* t = &c->transform(); t; t = t->parent())
            if (t->gameObject() == panel) return true;
        return false;
    }
    // Points spread over the whole screen, in pixels.
    template <class F>
    void ForGrid(F f) const {
        const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 16; ++j) f(eng::Vector2{(i + 0.5f) * w / 9, (j + 0.5f) * h / 16});
    }
};

TEST_F(ModalPanels, AnOpenPanelTakesEveryTouchAndDrawsOverEverythingBehindIt) {
    const struct {
        const char* path;
        std::function<void()> open;
    } panels[] = {
        {"UI/SettingsCanvas", [this] {
             EXPECT_TRUE(StepUntil([&] { return Pressable("UI/SettingsButton"); }, 3));
             EXPECT_TRUE(Press("UI/SettingsButton"));
         }},
        {"UI/ExitPanel", [this] { hub().uiManager->ShowExitPanel(); }},
        {"UI/BonusLevelPanel", [this] { hub().levelManager->ShowBonusLevelPanel(); }},
        {"UI/CollectorPanel", [this] {
             // Entering the hall with two cars kept.
             hub().uiManager->ShowroomButtonClicked();
             EXPECT_TRUE(StepUntil([&] { return hub().uiManager->collectorPanel->gameObject()->activeSelf(); }, 3));
             StepSeconds(2);  // the view change's black-out is over
         }},
        {"UI/GloveUnlockPanel", [this] {
             PrefStore::SetInt("startLevel", 1);  // the next opportunity offers a glove
             hub().uiManager->gloveUnlockPanel->ShowPanel();
             StepSeconds(2.5f);                     // with its decline button
         }},
        {"UI/GloveSelection/Panel", [this] { EXPECT_TRUE(Press("UI/GloveSkinButton")); }},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.path);
        // A few levels in, where the start screen shows all its buttons.
        OpenStore();
        PrefStore::SetInt("CurrentLevel", 3);
        PrefStore::SetInt("LoopingLevels", 3);
        PrefArrays::SetStringArray("CarList", {"2;0;-1;-1;-1", "5;1;-1;-1;-1"});  // two cars kept
        Launch();
        p.open();
        Step(2);
        eng::GameObject* panel = world->Find(p.path);
        ASSERT_NE(panel, nullptr) << "the panel did not open";

        ForGrid([&](eng::Vector2 at) {
            EXPECT_TRUE(eng::UI::IsPointerOverUI(*world, at)) << "a touch at " << at.x << "," << at.y
                                                              << " reaches the game behind the panel";
            if (eng::Button* b = eng::UI::ButtonAt(*world, at)) {
                EXPECT_TRUE(Inside(b, panel)) << b->gameObject()->Path() << " takes a press over the panel";
            }
        });

        // In drawing order, nothing visible outside the panel comes after its first graphic.
        bool reached = false;
        for (const eng::UIElement& e : eng::UI::Elements(*world)) {
            const bool mine = Inside(e.graphic, panel);
            reached = reached || mine;
            if (reached && !mine && e.alpha > 0.01f)
                ADD_FAILURE() << e.graphic->gameObject()->Path() << " is drawn over the open panel";
        }
        EXPECT_TRUE(reached);

        // A tap on the backdrop (a screen corner) starts no run.
        PlayerController* player = hub().playerControllerReference.get();
        ASSERT_NE(player, nullptr);
        eng::Input::TouchDown({20, 20});
        Step();
        eng::Input::TouchUp();
        Step(3);
        EXPECT_FALSE(player->gameStarted) << "a run started under the open panel";
        Close();
    }
}

}  // namespace

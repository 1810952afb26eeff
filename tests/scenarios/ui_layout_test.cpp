// The screen's layout in every canvas state the game reaches, measured with
// the game's own font the way the UI pass draws it:
//  - no text runs out of its box;
//  - no two texts or buttons overlap, unless one holds the other or they
//    belong to one button (its label and its icon), and inside a button the
//    label clears its icon;
//  - nothing of another panel is drawn over a text;
//  - a text on a plate contrasts with it, and a text straight over the 3D
//    view is light, which the UI pass outlines.
#ifdef SR_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bonus/drag_car.h"
#include "bonus/drag_race_controller.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "platform/desktop/font_cache.h"
#include "platform/desktop/procedural_images.h"
#include "platform/desktop/ui_drawing.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "runner/player_controller.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/showroom_controller.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace {

using eng::Rect;

// Overlaps thinner than this many pixels of the 1080 x 1920 design screen
// are rounding, not layout.
constexpr float kSlack = 4;

// Each rectangle must reach more than slack past the near edge of the other, on both axes. With a
// slack of 4, spans 0..100 and 97..200 do not meet: 97 + 4 is already past 100.
bool Intersect(const Rect& a, const Rect& b, float slack) {
    return a.xMin() + slack < b.xMax() && b.xMin() + slack < a.xMax() && a.yMin() + slack < b.yMax() &&
           b.yMin() + slack < a.yMax();
}
// Here slack loosens the test: inner may stick out by up to slack on each side and still count as
// held.
bool ContainsRect(const Rect& outer, const Rect& inner, float slack) {
    return inner.xMin() >= outer.xMin() - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMin() >= outer.yMin() - slack && inner.yMax() <= outer.yMax() + slack;
}
// Corners 0 and 1 must share an x and corners 1 and 2 a y, to within half a pixel. Faults skips
// anything tilted, because the upright box around it would claim space it does not cover.
bool Upright(const std::array<eng::Vector2, 4>& q) {
    return std::abs(q[0].x - q[1].x) < 0.5f && std::abs(q[1].y - q[2].y) < 0.5f;
}
// Takes the extremes of all four corners, so the result does not depend on their order and its
// width and height are never negative.
Rect Bounds(const std::array<eng::Vector2, 4>& q) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const auto& p : q) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
// Starts at b's parent, so an object is not its own ancestor.
bool IsAncestor(const eng::GameObject* a, const eng::GameObject* b) {
    for (const eng::Transform* t = b->transform().parent(); t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}
// Starts at the object itself, so a button's face and its label both give the same button. The
// nearest button up the tree wins; nullptr when there is none.
const eng::GameObject* ButtonOf(const eng::GameObject* o) {
    for (const eng::Transform* t = &o->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<eng::Button>()) return t->gameObject();
    return nullptr;
}
// WCAG's relative luminance and contrast ratio.
float Linear(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Takes channels of 0..1. The weights add up to 1, so black gives 0 and white 1; alpha plays no
// part.
float RelLum(eng::Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(eng::Color a, eng::Color b) {
    const float la = RelLum(a), lb = RelLum(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Brings the game into a chosen state with StartAt and Reveal, then has Expect turn what Faults
// finds into test failures. The font cache is shared by the whole suite, while each state gets its
// own launch of the game.
class UiLayout : public test::GameTest {
protected:
    // When the font cannot be set up, fonts_ stays null and the reason is kept for the skip
    // message. Every test must check fonts_ first, since Faults uses it without asking.
    static void SetUpTestSuite() {
        std::string error;
        fonts_ = new eng::desktop::FontCache();
        if (!fonts_->Init(&error)) {
            delete fonts_;
            fonts_ = nullptr;
            missingFont_ = error;
        }
    }
    // Also runs after a failed Init; deleting a null pointer does nothing.
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }

    // One drawn element in screen pixels, with y growing upwards. A text has text set and leaves
    // button and ring false; the two flags are worked out for other graphics only.
    struct Item {
        const eng::GameObject* obj;
        // The index among all elements, a higher one being drawn later. Skipped elements leave
        // gaps, so it is not the index in the items list, though both rise together.
        size_t order;  // drawing order
        Rect rect;     // the ink of a text, the face of a button or image
        const eng::Text* text = nullptr;
        // Set only when the graphic's own object carries the Button; a label or icon below it is
        // tied to the button through ButtonOf.
        bool button = false;
        bool ring = false;  // an outline, which hides nothing inside it
        eng::Color color;
        float alpha;
    };

    std::string Name(const Item& i) const {
        return i.obj->Path() + (i.text ? " \"" + i.text->text() + "\"" : std::string());
    }

    // Checks the screen as it stands and returns one line per fault.
    std::vector<std::string> Faults() {
        std::vector<std::string> faults;
        std::vector<Item> items;
        const std::vector<eng::UIElement> elements = eng::UI::Elements(*world);
        for (size_t n = 0; n < elements.size(); ++n) {
            const eng::UIElement& e = elements[n];
            // What is nearly transparent cannot be seen to collide, so it is left out along with
            // tilted elements.
            if (e.alpha < 0.05f || !Upright(e.screenCorners)) continue;
            // Scaled to nothing (a panel before its pop-in): nothing is drawn.
            if (const Rect r = Bounds(e.screenCorners); r.width < 0.5f || r.height < 0.5f) continue;
            const eng::GameObject* obj = e.graphic->gameObject();
            // The rectangle starts as the element's whole box; for a text it is narrowed to the
            // ink further down.
            Item item{obj, n, Bounds(e.screenCorners), nullptr, false, false, e.graphic->color(), e.alpha};
            if (const auto* t = dynamic_cast<const eng::Text*>(e.graphic)) {
                if (t->text().empty()) continue;
                // The text's own rectangle is in canvas units; the scale factor turns it into the
                // pixels the font is measured in.
                const float scale = e.canvas ? e.canvas->scaleFactor() : 1.0f;
                const eng::Rect box = t->rectTransform() ? t->rectTransform()->rect() : item.rect;
                const float w = box.width * scale, h = box.height * scale;
                if (w < 1 || h < 1) continue;
                // The pixel size is picked for this box first and the layout is then measured at
                // that size, so changing the box can change both.
                const int px = eng::desktop::TextPixelSize(*fonts_, *t, scale, w, h);
                const auto& layout = fonts_->LayoutText(t->text(), px, w);
                // The line height includes the font's leading, which may hang past the box.
                if (layout.width > w + 1 || layout.height > h + 0.3f * static_cast<float>(layout.lineHeight))
                    faults.push_back(Name(item) + " runs out of its box (" + std::to_string(int(layout.width)) + " x " +
                                     std::to_string(int(layout.height)) + " in " + std::to_string(int(w)) + " x " +
                                     std::to_string(int(h)) + ")");
                // The ink, placed by the alignment.
                const int a = static_cast<int>(t->alignment());
                // Alignments are numbered row by row: rows top, middle, bottom and columns left,
                // centre, right. A value of 7 gives row 2 and column 1, bottom centre.
                const int row = a / 3, col = a % 3;
                // The ink is cut to the box, so a text that is too long is reported for that and
                // does not also seem to hit its neighbours.
                const float iw = std::min(layout.width, w), ih = std::min(layout.height, h);
                // Ink 200 wide in a box 300 wide at x 100 starts at 100 when left aligned, 150
                // when centred and 200 when right aligned.
                const float x = item.rect.x + (col == 0 ? 0 : col == 1 ? (item.rect.width - iw) / 2 : item.rect.width - iw);
                // As y grows upwards, the bottom row adds nothing and the top row adds all the
                // spare height.
                const float y = item.rect.y + (row == 2 ? 0 : row == 1 ? (item.rect.height - ih) / 2 : item.rect.height - ih);
                item.rect = {x, y, iw, ih};
                item.text = t;
            } else {
                item.button = obj->GetComponent<eng::Button>() != nullptr;
                const auto* img = dynamic_cast<const eng::Image*>(e.graphic);
                // Graphics that are not images have no sprite to ask about, so they never count as
                // rings.
                item.ring = img && eng::desktop::ShapeForSprite(img->sprite()) == eng::desktop::SpriteShape::Ring;
            }
            items.push_back(item);
        }
        // The slack is given for a screen 1080 wide and shrinks with it: at 540 pixels it is 2.
        const float slack = kSlack * static_cast<float>(eng::Screen::width()) / 1080;
        // What lies under a modal panel's backdrop (an image over the whole
        // screen) is dimmed on purpose and out of play.
        const Rect screen{0, 0, static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
        // Searches from the last drawn item down, so the topmost backdrop decides when panels are
        // stacked.
        for (size_t i = items.size(); i-- > 0;) {
            const Item& b = items[i];
            if (b.text || b.alpha < 0.3f || !ContainsRect(b.rect, screen, slack)) continue;
            // Drops what was drawn before the backdrop but keeps the backdrop, which the contrast
            // check needs as the plate behind the panel's texts. With it at index 6 of ten items,
            // four remain. The loop must end here, because b refers into the list just changed.
            items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }

        // Visits each pair once, and a is always drawn before b.
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& a = items[i];
            for (size_t j = i + 1; j < items.size(); ++j) {
                const Item& b = items[j];
                // An element lying on its own parent or grandparent is ordinary nesting, not a
                // collision.
                if (!Intersect(a.rect, b.rect, slack) || IsAncestor(a.obj, b.obj) || IsAncestor(b.obj, a.obj)) continue;
                const bool sameButton = ButtonOf(a.obj) && ButtonOf(a.obj) == ButtonOf(b.obj);
                // With two texts, a is taken as the text. With none, text is null and other means
                // nothing, so each use below tests text first.
                const Item* text = a.text ? &a : b.text ? &b : nullptr;
                const Item* other = text == &a ? &b : &a;
                if (sameButton) {
                    // A label may lie on a plate of its button, never across its icon.
                    if (text && !other->text && !other->button && !other->ring && !ContainsRect(other->rect, text->rect, slack))
                        faults.push_back(Name(*text) + " runs into its button's " + other->obj->Path());
                    // Parts of one button are judged by the icon rule alone and skip the general
                    // overlap rules.
                    continue;
                }
                // Two texts or buttons may not overlap whichever is on top. Against a plain
                // graphic, a text is at fault only when the graphic is drawn later and is more
                // than half opaque; one drawn earlier is its plate, left to the contrast check.
                const bool checked = (a.text || a.button) && (b.text || b.button);
                if (checked) {
                    faults.push_back(Name(a) + " overlaps " + Name(b));
                } else if (text && other->order > text->order && other->alpha > 0.5f && !other->ring) {
                    faults.push_back(Name(*text) + " is covered by " + other->obj->Path());
                }
            }
        }

        // Filled after the backdrop cut, so it shows just the items that were compared.
        listing.clear();
        for (const Item& i : items) {
            // Holds only the numbers; the name is added separately, so a long path is not cut off.
            char line[64];
            snprintf(line, sizeof line, " at %.0f,%.0f size %.0f x %.0f\n", i.rect.x, i.rect.y, i.rect.width, i.rect.height);
            listing += "  " + Name(i) + line;
        }
        // Readability against the topmost graphic behind a text's centre.
        for (const Item& t : items) {
            if (!t.text) continue;
            // The loop runs in drawing order and keeps overwriting this, so the last match is the
            // topmost graphic below the text.
            const Item* behind = nullptr;
            for (const Item& o : items)
                if (o.order < t.order && !o.text && !o.ring && o.alpha > 0.6f && o.rect.Contains(t.rect.center()) &&
                    !IsAncestor(t.obj, o.obj))
                    behind = &o;
            // Light text has a dark outline, which reads on all but a light plate.
            const bool outlined = eng::desktop::Luminance(t.color) > eng::desktop::kOutlinedTextLuminance;
            if (behind) {
                // White on a plate of luminance 0.5 gives 1.05 / 0.55, about 1.9: enough for
                // outlined text, which needs 1.5, while text without an outline needs 3.
                if (Contrast(t.color, behind->color) < (outlined ? 1.5f : 3.0f))
                    faults.push_back(Name(t) + " does not stand out from " + behind->obj->Path());
            } else if (!outlined) {
                // Without a plate there is no colour to measure against, so only the outline can
                // keep the text readable.
                faults.push_back(Name(t) + " is dark text straight over the 3D view");
            }
        }
        return faults;
    }

    // Uses failures that do not stop the test, so one run reports every fault and the caller goes
    // on to its next state.
    void Expect(const char* state) {
        const std::vector<std::string> faults = Faults();
        for (const std::string& f : faults) ADD_FAILURE() << state << ": " << f;
        if (!faults.empty()) ADD_FAILURE() << state << ", the screen in pixels from the bottom left:\n" << listing;
    }
    std::string listing;  // what the last check looked at

    // The level counts from 0. Both counters are written before Launch, because the hub reads the
    // saved level as it starts.
    void StartAt(int level) {
        OpenStore();
        PrefStore::SetInt("CurrentLevel", level);
        PrefStore::SetInt("LoopingLevels", level);
        Launch();
        StepSeconds(1);
    }

    // Ends the run the way the finish does and waits for the level end.
    void Reveal(float worth, bool owned = false, bool full = false) {
        PlayerController& player = *hub().playerControllerReference;
        player.totalWorth = worth;
        player.FinishOperations();
        ShowroomController& s = *hub().showroomController;
        // The outcome is forced after the finish and before the next frame, so the case shown does
        // not depend on which cars the store holds.
        s.alreadyHaveCar = owned;
        s.showroomFull = full;
        if (!owned)
            s.newCarCandidate = std::to_string(s.newCarModelIndex) + ";" + std::to_string(s.newCarColorIndex) + ";-1;-1;-1";
        // Counted before stepping, so the wait ends on a new opening and not on an earlier one.
        const int opened = hub().uiManager->levelEndOpenCount;
        ASSERT_TRUE(StepUntil([&] { return hub().uiManager->levelEndOpenCount > opened; }, 20));
        // Gives the level end time to settle, so that its final layout is measured.
        StepSeconds(1.5f);
    }

    static eng::desktop::FontCache* fonts_;
    static std::string missingFont_;
};
// Static members that are not inline need this definition outside the class.
eng::desktop::FontCache* UiLayout::fonts_ = nullptr;
std::string UiLayout::missingFont_;

TEST_F(UiLayout, StartScreenAndItsPanels) {
    if (!fonts_) GTEST_SKIP() << missingFont_;
    const struct {
        const char* state;
        int level;
        // Runs once StartAt has launched the game, and leaves the panel open for Expect.
        std::function<void()> open;
    } states[] = {
        {"first start", 0, [] {}},
        {"start screen, all buttons", 3, [] {}},
        {"settings", 3, [this] { Press("UI/SettingsButton"), StepSeconds(0.5f); }},
        {"exit panel", 3, [this] { hub().uiManager->ShowExitPanel(), StepSeconds(0.5f); }},
        {"bonus offer", 3, [this] { hub().levelManager->ShowBonusLevelPanel(), StepSeconds(0.5f); }},
        {"glove panel", 3, [this] { Press("UI/GloveSkinButton"), StepSeconds(0.5f); }},
        {"bonus level start", 3, [this] {
             // The panel has to be up before its button can be pressed, and the level it starts
             // needs time to come in.
             hub().levelManager->ShowBonusLevelPanel();
             StepSeconds(0.5f);
             Press("UI/BonusLevelPanel/BonusLevelButton");
             StepSeconds(3);
         }},
    };
    // Each state gets a fresh launch, so a panel left open by one cannot disturb the next.
    for (const auto& s : states) {
        StartAt(s.level);
        s.open();
        Expect(s.state);
        Close();
    }
}

TEST_F(UiLayout, RunAndLevelEnd) {
    if (!fonts_) GTEST_SKIP() << missingFont_;
    constexpr const char* kSell = "UI/LevelEnd/SellAndKeepCanvas/SellButton";
    constexpr const char* kNoThanks = "UI/LevelEnd/SpinWheelUI/SpinNoThanksButton";
    // A button that never shows is recorded as a failure, but the state is still measured, and the
    // listing then tells what was on screen instead.
    auto pressWhenShown = [this](const char* path) {
        EXPECT_TRUE(StepUntil([&] { return Pressable(path); }, 15)) << path << " never showed";
        Press(path);
    };
    // Waits without pressing, since the screen holding this button is the one to be measured.
    auto waitFor = [this](const char* path) {
        EXPECT_TRUE(StepUntil([&] { return Pressable(path); }, 15)) << path << " never showed";
    };
    const struct {
        const char* state;
        bool owned, full, bonus;
        // Takes the game from the opened level end to the screen named by the state.
        std::function<void()> then;
    } states[] = {
        {"keep or sell", false, false, false, [] {}},
        {"already owned", true, false, false, [] {}},
        {"showroom full", false, true, false, [] {}},
        {"the wheel", false, false, false, [&] { Press(kSell), waitFor(kNoThanks); }},
        {"after a sale", false, false, false,
         [&] { Press(kSell), pressWhenShown(kNoThanks), waitFor("UI/LevelEnd/SellScreenNextLevelButton"); }},
        {"after a keep", false, false, false,
         [&] { Press("UI/LevelEnd/SellAndKeepCanvas/KeepButton"), waitFor("UI/LevelEnd/WalkAroundCanvas/NextLevelButton"); }},
        {"a bonus level's race offer", false, false, true, [&] { waitFor("UI/LevelEnd/RaceCanvas/RaceButton"); }},
    };
    for (const auto& s : states) {
        StartAt(2);
        // The run starts as a finger goes down on the road.
        eng::Input::TouchDown({540, 1000});
        StepSeconds(1);
        // The run looks the same for every row, so it is checked once, during the first. Comparing
        // addresses works because s is a reference into the table.
        if (&s == &states[0]) Expect("running");
        eng::Input::TouchUp();
        // Set before Reveal, so the level end already opens as that of a bonus level.
        hub().levelManager->isBonusLevel = s.bonus;
        Reveal(12000, s.owned, s.full);
        s.then();
        StepSeconds(0.5f);
        Expect(s.state);
        Close();
    }
}

TEST_F(UiLayout, ShowroomAndItsPanels) {
    if (!fonts_) GTEST_SKIP() << missingFont_;
    constexpr const char* kParts = "UI/ShowroomView/CustomizationCanvas/PartsPanel/";
    const struct {
        const char* state;
        std::function<void()> open;
    } states[] = {
        {"a car's close-up", [] {}},
        {"the parts panel", [&] { Press(std::string(kParts) + "SelectionButtonPanel/SelectRimButton"); }},
    };
    for (const auto& s : states) {
        OpenStore();
        // Two kept cars, models 3 and 5, written before Launch so that the hall is filled from
        // them.
        PrefArrays::SetStringArray("CarList", {"3;-999;-1;-1;-1", "5;-999;-1;-1;-1"});
        PrefStore::SetInt("LoopingLevels", 2);
        PrefStore::SetFloat("GlobalMoney", 20000);
        Launch();
        hub().uiManager->ShowroomButtonClicked();
        StepSeconds(0.6f);
        ShowRoomItem* slot = nullptr;
        // Keeps the first slot that holds a car; the check on slot makes later ones pass by.
        for (auto& item : hub().showroomController->showroomItems)
            if (!slot && item->assignedCar.get()) slot = item.get();
        ASSERT_NE(slot, nullptr);
        // Offers the close-up for this slot directly, which spares the test the walk to the
        // podium.
        hub().uiManager->EnableViewCarButton(true, slot);
        ASSERT_TRUE(Press("UI/ShowroomView/ViewCarButton"));
        StepSeconds(0.6f);
        s.open();
        StepSeconds(0.6f);
        Expect(s.state);
        Close();
    }
}


TEST_F(UiLayout, BonusRounds) {
    if (!fonts_) GTEST_SKIP() << missingFont_;
    constexpr const char* kRace = "UI/LevelEnd/RaceCanvas/RaceButton";
    constexpr const char* kRaceNext = "DragRace/RaceUI/RaceEndCanvas/NextButton";
    constexpr const char* kDouble = "DragRace/RaceUI/RaceEndCanvas/DoubleRewardButton";
    // Asks the hub anew on each call, because every state launches the game again and a kept
    // pointer would belong to a closed one.
    auto race = [this] { return hub().dragRaceController.get(); };
    // Every shift in the dial's green window: the win screen shows.
    auto raceEnd = [&] {
        constexpr const char* kGearUp = "DragRace/RaceUI/RpmCanvas/GearUpButton";
        // The car is driven only after the countdown, when isRacing turns true.
        EXPECT_TRUE(StepUntil([&] { return race()->isRacing; }, 6));
        DragCar& drive = *race()->playerCarReference;
        // The frame limit ends the loop even if the car never finishes; the wait below then
        // reports the missing end screen.
        for (int frame = 0; frame < 60 * 40 && !drive.finishedRace; ++frame) {
            const float a = DragCar::MappedAngle(drive.CursorZ());
            // Looks at the dial before every step. The window leaves out -45 and takes in -40, and
            // the button must be pressable at that moment.
            if (a > -45 && a <= -40 && Pressable(kGearUp)) Press(kGearUp);
            Step();
        }
        // Either button proves that the end screen is up.
        EXPECT_TRUE(StepUntil([&] { return Pressable(kRaceNext) || Pressable(kDouble); }, 5)) << "no race end screen";
    };
    const struct {
        const char* state;
        bool bonus;  // a bonus level: the race; otherwise three keys open the chest room
        std::function<void()> then;
    } states[] = {
        {"the race's countdown", true, [&] { StepSeconds(1.2f); }},
        {"racing", true, [&] { EXPECT_TRUE(StepUntil([&] { return race()->isRacing; }, 6)), StepSeconds(1.5f); }},
        {"the race's end", true, raceEnd},
        {"the chest room", false, [&] { EXPECT_TRUE(StepUntil([&] { return Pressable("ChestRoom/Chests/Chest4"); }, 5)); }},
        {"a chest's prize", false,
         [&] {
             EXPECT_TRUE(StepUntil([&] { return Pressable("ChestRoom/Chests/Chest4"); }, 5));
             Press("ChestRoom/Chests/Chest4");
             // The prize is up; the coins of its burst have flown to the money.
             StepSeconds(2.0f);
         }},
    };
    for (const auto& s : states) {
        StartAt(5);
        eng::Input::TouchDown({540, 1000});
        StepSeconds(1);
        eng::Input::TouchUp();
        hub().levelManager->isBonusLevel = s.bonus;
        // The keys must be in the store before Reveal ends the run, as they are what leads to the
        // chest room.
        if (!s.bonus) PrefStore::SetInt("ChestKeyCount", 3);
        Reveal(40000);
        // The race starts only from its offer, so that button is pressed here; the chest room is
        // simply waited for by its own rows.
        if (s.bonus) {
            EXPECT_TRUE(StepUntil([&] { return Pressable(kRace); }, 15)) << "no race offer";
            Press(kRace);
        }
        s.then();
        StepSeconds(0.3f);
        Expect(s.state);
        Close();
    }
}

}  // namespace
#endif

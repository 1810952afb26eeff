// UI canvases: layout in screen pixels, canvas groups, what a touch lands
// on, and button clicks from real touches and from scene paths.
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/registry.h"
#include "support/world_fixture.h"

namespace {

using eng::Button;
using eng::Input;
using eng::Rect;
using eng::UI;
using eng::Vector2;

// Records the operations a button runs, in order.
class ClickRecorder : public eng::Component {
public:
    // Entries keep the order in which they ran, so one comparison checks which operations fired,
    // how often, in what order and with which argument. Run-time listeners in the tests append
    // here too, which places them relative to the scene-bound ones.
    std::vector<std::string> calls;
    void Count() { calls.push_back("Count"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    // The strings given to Op are the names that "op" in kMenu's onClick refers to, so renaming
    // one here means renaming it in the scene text as well.
    static void Declare(eng::ComponentType<ClickRecorder>& t) {
        t.Op("Count", &ClickRecorder::Count).Op("Add", &ClickRecorder::Add);
    }
};

// A 400 x 200 button in the middle of the screen, its label, and a
// full-screen panel over it that blocks touches but is not interactable (a
// canvas shown transparent, the way a faded-out view is left).
constexpr const char* kMenu = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 200]},
      {"type": "Image", "sprite": "button_green"},
      {"type": "Button", "onClick": [{"ref": "Recorder", "op": "Count"},
                                     {"ref": "Recorder", "op": "Add", "arg": 5}]}],
     "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 100]},
        {"type": "Text", "text": "关卡 1"}]}]},
    {"name": "Cover", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 1]},
      {"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": true}]}]},
  {"name": "Recorder", "components": [{"type": "UiTestRecorder"}]}
]})";

// Middle of a 1080 x 1920 screen, and so inside Play, which spans 340 to 740 across and 860 to
// 1060 up, inside its label and inside Cover.
constexpr Vector2 kCentre{540, 960};
// Left of and below Play, but still on Cover, which fills the screen. It counts as empty space
// only while Cover is out of the way.
constexpr Vector2 kOffButton{100, 100};

// Compares field by field with a tolerance, because scaling and rotation leave rounding errors in
// the floats; a failure then names the side that is off.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

class UITest : public test::WorldTest {
protected:
    // Component types have to be registered before a scene that names them is loaded, so this is
    // done in the constructor, ahead of the test bodies. GoogleTest builds a new fixture for each
    // test, so the registrations run again for each one.
    UITest() {
        eng::RegisterUIComponents();
        eng::Registry::instance().Register<ClickRecorder>("UiTestRecorder");
        eng::InstallUI(world);
    }

    // Swaps the scene inside one test, for tables of cases that each need a fresh one. Pointers to
    // objects and components of the old scene must not be used afterwards; look them up again.
    void Reload(const std::string& json) {
        for (auto* root : world.roots()) world.Destroy(root);
        // The frame between lets the destruction take effect before the same names are loaded
        // again, so that a path such as Menu/Play leads to the new object.
        Step();
        Load(json);
    }
    // A missing object is reported with its path but does not stop the test, and null is returned.
    eng::GameObject* Get(const char* path) {
        eng::GameObject* g = world.Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    // Null when the object is missing or has no such component. Only the missing object is
    // reported here; a missing component shows up in what the caller does with the result.
    template <class T>
    T* Get(const char* path) {
        eng::GameObject* g = Get(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    // Needs a loaded scene with a Recorder object at its root, as in kMenu. The reference points
    // into that component, so fetch it again after Reload.
    std::vector<std::string>& Calls() { return Get<ClickRecorder>("Recorder")->calls; }

    // A finger goes down at the first point, moves through the others one
    // frame each, and lifts where it last was.
    void Gesture(const std::vector<Vector2>& path) {
        // The path needs at least one point. With exactly one, the loop below does nothing and the
        // gesture is a tap.
        Input::TouchDown(path.front());
        // Input is read frame by frame, so the press gets a frame of its own before the first
        // move.
        Step();
        for (size_t i = 1; i < path.size(); ++i) {
            Input::TouchMove(path[i]);
            Step();
        }
        Input::TouchUp();
        Step(2);
    }
};

// The scale is the width ratio to the power (1 - match) times the height ratio to the power match.
// For 1080 x 1080 against 1080 x 1920 the ratios are 1 and 0.5625; at match 0.5 that gives the
// square root of 0.5625, which is 0.75, where a plain average would give 0.78125.
TEST_F(UITest, CanvasScaleBlendsWidthAndHeightGeometrically) {
    struct Case { int w, h; float match, scale; };
    const Case cases[] = {
        {1080, 1920, 0.5f, 1},      {540, 960, 0.5f, 0.5f},   {1080, 1080, 0, 1},
        {1080, 1080, 1, 0.5625f},   {1080, 1080, 0.5f, 0.75f},
    };
    Load(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}]}]})");
    auto* canvas = Get<eng::Canvas>("C");
    for (const Case& c : cases) {
        eng::Screen::SetSize(c.w, c.h);
        canvas->SetMatchWidthOrHeight(c.match);
        // No frame is stepped after the changes above, so the factor has to reflect the new screen
        // size and match value straight away.
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(UITest, RectanglesInScreenPixels) {
    // On a 540 x 960 screen the 1080 x 1920 canvas is drawn at half size.
    struct Case {
        const char* name;
        const char* objects;  // children of the canvas; the one measured is named T
        const char* path;
        Rect screen;
    };
    // Expected values are canvas units halved. "centred, moved": the centre is (540 + 100, 960 +
    // 50) = (640, 1010), so the corner is (440, 910), or (220, 455) in pixels. "top-left corner":
    // the pivot lies at (20, 1890), the bottom 100 lower at 1790, giving (10, 895). "through a
    // plain object": the anchors still refer to the canvas and the object's 100 is added, so the
    // left edge is (540 + 100 - 50) / 2 = 295. "turned a quarter": width and height trade places,
    // giving 100 x 200 around (270, 480).
    const Case cases[] = {
        {"centred, moved", R"({"name": "T", "components": [{"type": "RectTransform",
            "sizeDelta": [400, 200], "anchoredPosition": [100, 50]}]})", "C/T", {220, 455, 200, 100}},
        {"stretched with a margin", R"({"name": "T", "components": [{"type": "RectTransform",
            "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100]}]})", "C/T", {25, 25, 490, 910}},
        {"top-left corner", R"({"name": "T", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
            "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [20, -30], "sizeDelta": [200, 100]}]})",
         "C/T", {10, 895, 100, 50}},
        {"in a parent's top-right corner", R"({"name": "P", "components": [{"type": "RectTransform",
            "sizeDelta": [400, 400]}], "children": [{"name": "T", "components": [{"type": "RectTransform",
            "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 100]}]}]})",
         "C/P/T", {320, 530, 50, 50}},
        {"in a parent scaled twice", R"({"name": "P", "scale": [2, 2, 1], "components": [{"type":
            "RectTransform"}], "children": [{"name": "T", "components": [{"type": "RectTransform"}]}]})",
         "C/P/T", {220, 430, 100, 100}},
        {"through a plain object", R"({"name": "P", "position": [100, 0, 0], "children": [{"name": "T",
            "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}]}]})", "C/P/T", {295, 455, 50, 50}},
        {"turned a quarter", R"({"name": "T", "rotation": [0, 0, 90], "components": [{"type":
            "RectTransform", "sizeDelta": [400, 200]}]})", "C/T", {220, 380, 100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(std::string(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [)") +
               c.objects + "]}]}");
        // Set after loading and without a step, so the rectangle must be worked out from the
        // current screen size and not from the one the scene was loaded under.
        eng::Screen::SetSize(540, 960);
        auto* rt = Get<eng::RectTransform>(c.path);
        ASSERT_NE(rt, nullptr);
        ExpectRect(rt->ScreenRect(), c.screen);
        // The centre is that of the rectangle, not its pivot. In the top-left case the pivot is at
        // pixel (10, 945), while the centre must be (60, 920).
        Vector2 centre = c.screen.center();
        EXPECT_NEAR(rt->ScreenCenter().x, centre.x, 1e-3f);
        EXPECT_NEAR(rt->ScreenCenter().y, centre.y, 1e-3f);
        EXPECT_EQ(rt->canvas(), Get<eng::Canvas>("C"));
        // Puts back the full-size screen, so that the next case again loads at 1080 x 1920 and
        // then shrinks.
        eng::Screen::SetSize(1080, 1920);
    }
}

TEST_F(UITest, TurnedRectangleContainsExactlyItsOwnArea) {
    Load(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "T", "rotation": [0, 0, 45], "components": [{"type": "RectTransform", "sizeDelta": [400, 40]}]}]}]})");
    auto* rt = Get<eng::RectTransform>("C/T");
    auto corners = rt->ScreenCorners();
    // Bottom-left, top-left, top-right, bottom-right, turned 45 degrees about the centre.
    const float r = 0.70710678f;
    // Rotating (-200, -20) by 45 degrees gives x = -200r + 20r = -127.28 and y = -200r - 20r =
    // -155.56, so the corner is near (412.72, 804.44).
    const Vector2 bl{kCentre.x + (-200 * r - -20 * r), kCentre.y + (-200 * r + -20 * r)};
    EXPECT_NEAR(corners[0].x, bl.x, 1e-2f);
    EXPECT_NEAR(corners[0].y, bl.y, 1e-2f);
    // Turned back by 45 degrees, this offset is about 141 along the bar and 0 across it, within
    // the half length of 200.
    EXPECT_TRUE(rt->ContainsScreenPoint(kCentre + Vector2{100, 100}));   // along the bar
    // This offset turns back to 0 along and about 141 across, far beyond the half height of 20.
    EXPECT_FALSE(rt->ContainsScreenPoint(kCentre + Vector2{100, -100})); // inside its bounds, off the bar
    // ScreenRect is the upright box around the turned corners. It reaches about 155.56 from the
    // centre each way, so it holds points that the exact test refuses.
    EXPECT_TRUE(rt->ScreenRect().Contains(kCentre + Vector2{100, -100}));
}

TEST_F(UITest, TransformAndAnchoredPositionMoveTogether) {
    Load(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Tip", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
          "pivot": [0.5, 1], "anchoredPosition": [0, -40], "sizeDelta": [600, 100]}]}]}]})");
    auto* rt = Get<eng::RectTransform>("C/Tip");
    eng::Transform& t = rt->transform();
    // The anchor is the top edge at 1920 and the pivot is the rectangle's own top, so an offset of
    // -40 puts the top at 1880.
    EXPECT_EQ(rt->ScreenRect().yMax(), 1880.0f);
    EXPECT_EQ(t.localPosition().y, 1880.0f) << "the canvas origin is its bottom-left corner";

    // A tween on the local y moves the anchored position with it ...
    t.SetLocalPosition({0 + 540, 1880 - 93, 0});
    // The anchor point is (540, 1920), so a local position of (540, 1787) reads back as (0, -133).
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{0, -133}));
    // ... and setting the anchored position moves the Transform.
    rt->SetAnchoredPosition({10, -40});
    // The same sum the other way: 540 + 10 and 1920 - 40.
    EXPECT_EQ(t.localPosition(), (eng::Vector3{550, 1880, 0}));

    // A taller screen keeps it hanging from the top edge.
    eng::Screen::SetSize(1080, 2400);
    // The margin of 40 is in canvas units, so it grows with the canvas scale before it is taken
    // from the screen height in pixels.
    EXPECT_NEAR(rt->ScreenRect().yMax(), 2400 - 40 * rt->canvas()->scaleFactor(), 1e-3f);
    // A resize moves the rectangle on screen but leaves the anchored position, which is relative
    // to the anchor, as it was.
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{10, -40}));
}

TEST_F(UITest, WhatTakesATouchAtTheButtonsCentre) {
    struct Case {
        const char* name;
        // Applied to a freshly loaded kMenu; null tests the scene as it stands.
        std::function<void()> change;
        // Whether anything at all takes the touch. True together with a false playTakesIt means
        // that the touch is used up without reaching a usable button.
        bool overUI;
        bool playTakesIt;
    };
    // Looks the group up at each call, because Reload replaces the scene for each case and a
    // pointer kept from an earlier one would be stale.
    auto cover = [this] { return Get<eng::CanvasGroup>("Menu/Cover"); };
    const Case cases[] = {
        {"a blocking panel that is not interactable swallows the press", nullptr, true, false},
        {"a panel that lets touches through", [&] { cover()->SetBlocksRaycasts(false); }, true, true},
        {"a panel whose image is no raycast target",
         [this] { Get<eng::Image>("Menu/Cover")->SetRaycastTarget(false); }, true, true},
        {"an inactive panel", [this] { Get("Menu/Cover")->SetActive(false); }, true, true},
        {"a panel drawn under the button",
         [this] { Get("Menu/Cover")->transform().SetAsFirstSibling(); }, true, true},
        {"a panel interactable again", [&] { cover()->SetInteractable(true); }, true, false},
        {"a button that is not interactable", [&] {
             // Cover has to let touches through first; otherwise it would take the press and the
             // state of Play would not matter.
             cover()->SetBlocksRaycasts(false);
             Get<Button>("Menu/Play")->SetInteractable(false);
         }, true, false},
        {"a button whose canvas is not interactable", [&] {
             cover()->SetBlocksRaycasts(false);
             // The flag set on the canvas object reaches Play through the parent chain. Play still
             // takes the touch, so overUI stays true, but it is not offered as a button.
             Get("Menu")->AddComponent<eng::CanvasGroup>()->SetInteractable(false);
         }, true, false},
        {"a button whose own group ignores the canvas's", [&] {
             cover()->SetBlocksRaycasts(false);
             Get("Menu")->AddComponent<eng::CanvasGroup>()->SetInteractable(false);
             // Cuts Play off from the canvas's group, so the interactable flag switched off above
             // no longer reaches it.
             Get("Menu/Play")->AddComponent<eng::CanvasGroup>()->SetIgnoreParentGroups(true);
         }, true, true},
        {"a canvas that lets touches through", [&] {
             // One switch on the canvas object covers both Play and Cover, so nothing is left to
             // hit, although Cover's own group still blocks.
             Get("Menu")->AddComponent<eng::CanvasGroup>()->SetBlocksRaycasts(false);
         }, false, false},
        {"a disabled canvas", [this] { Get<eng::Canvas>("Menu")->SetEnabled(false); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(kMenu);
        if (c.change) c.change();
        // Asked in the same frame as the change, so the hit test may not depend on a step to
        // notice it.
        EXPECT_EQ(UI::IsPointerOverUI(kCentre), c.overUI);
        EXPECT_EQ(UI::ButtonAt(kCentre), c.playTakesIt ? Get<Button>("Menu/Play") : nullptr);
    }
    // The label over the button hands the press to the button under it;
    // outside every rectangle nothing is hit.
    Reload(kMenu);
    // Cover fills the screen, so it must go before kOffButton can lie outside all rectangles.
    Get("Menu/Cover")->SetActive(false);
    // The raw hit is the topmost graphic, here the label's Text; finding the button that belongs
    // to it is a separate step, done by ButtonAt.
    EXPECT_EQ(UI::RaycastAt(world, kCentre), Get<eng::Text>("Menu/Play/Label"));
    EXPECT_FALSE(UI::IsPointerOverUI(kOffButton));
}

TEST_F(UITest, NestedGroupsMultiplyAlphaAndAndTheirFlags) {
    Load(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}, {"type": "CanvasGroup", "alpha": 0.5}],
      "children": [{"name": "Panel", "components": [{"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
        "children": [{"name": "Dim", "components": [{"type": "Image", "color": [1, 1, 1, 0.5]}]},
                     {"name": "Own", "components": [{"type": "CanvasGroup", "alpha": 0.8, "interactable": false,
                                                      "ignoreParentGroups": true}, {"type": "Text"}]}]}]}]})");
    // Canvas group 0.5 times Panel group 0.5 times the image's own colour alpha 0.5.
    EXPECT_FLOAT_EQ(Get<eng::Image>("C/Panel/Dim")->EffectiveAlpha(), 0.125f);
    // Own ignores the groups above it, so neither 0.5 is multiplied in.
    EXPECT_FLOAT_EQ(Get<eng::Text>("C/Panel/Own")->EffectiveAlpha(), 0.8f);
    auto dim = eng::CanvasGroup::Effective(*Get("C/Panel/Dim"));
    auto own = eng::CanvasGroup::Effective(*Get("C/Panel/Own"));
    EXPECT_FALSE(dim.blocksRaycasts);
    // The false flag on Own applies to Own and not to its sibling.
    EXPECT_TRUE(dim.interactable);
    EXPECT_TRUE(own.blocksRaycasts) << "ignoring the parents drops their blocking switch too";
    EXPECT_FALSE(own.interactable);

    // The draw list carries the same alpha and blocking, in drawing order.
    auto elements = UI::Elements(world);
    // Only graphics make entries: Dim's Image and Own's Text. The canvas and Panel, which have
    // none, add nothing.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].graphic, Get<eng::Image>("C/Panel/Dim"));
    EXPECT_FLOAT_EQ(elements[0].alpha, 0.125f);
    EXPECT_FALSE(elements[0].blocksRaycasts);
    EXPECT_TRUE(elements[1].blocksRaycasts);

    Get<eng::CanvasGroup>("C/Panel")->SetEnabled(false);  // a disabled group counts for nothing
    // With Panel's group out, the canvas's 0.5 and the image's 0.5 remain.
    EXPECT_FLOAT_EQ(Get<eng::Image>("C/Panel/Dim")->EffectiveAlpha(), 0.25f);
}

TEST_F(UITest, SiblingOrderAndSortOrderDecideWhoIsOnTop) {
    // Two full-screen buttons on each of two canvases.
    auto button = [](const char* name) {
        // Each button covers the whole screen, so they all lie under kCentre and drawing order
        // alone decides which is hit.
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform",
            "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "Button"}]})";
    };
    Load(R"({"objects": [{"name": "High", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [)" +
         button("A") + "," + button("B") + R"(]},
        {"name": "Low", "components": [{"type": "Canvas", "sortOrder": 0}], "children": [)" + button("C") + "]}]}");
    EXPECT_EQ(UI::ButtonAt(kCentre), Get<Button>("High/B")) << "the later sibling of the higher canvas";
    // The first sibling is drawn first, so this puts B underneath A.
    Get("High/B")->transform().SetAsFirstSibling();
    EXPECT_EQ(UI::ButtonAt(kCentre), Get<Button>("High/A"));
    // Now above High's 5, which beats any sibling order inside High.
    Get<eng::Canvas>("Low")->SetSortOrder(6);
    EXPECT_EQ(UI::ButtonAt(kCentre), Get<Button>("Low/C"));
    Get<eng::Canvas>("Low")->SetSortOrder(5);
    EXPECT_EQ(UI::ButtonAt(kCentre), Get<Button>("Low/C")) << "equal sort orders: the later canvas is on top";

    auto elements = UI::Elements(world);
    ASSERT_EQ(elements.size(), 3u);
    // The list runs from bottom to top: B, which was moved to first sibling, then A, then C on the
    // canvas now drawn last.
    EXPECT_EQ(elements.front().graphic->gameObject(), Get("High/B"));
    EXPECT_EQ(elements.back().graphic->gameObject(), Get("Low/C"));
}

// The hit test keeps its list of canvases between calls; every change of
// the scene between two calls, within one frame, still shows at once.
TEST_F(UITest, HitTestSeesCanvasChangesAtOnce) {
    // Top starts without a Canvas, so its button T fills the screen but cannot be hit until one is
    // added.
    Load(R"({"objects": [{"name": "Low", "components": [{"type": "Canvas", "sortOrder": 0}], "children": [
        {"name": "C", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "Button"}]}]},
        {"name": "Top", "children": [
        {"name": "T", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "Button"}]}]}]})");
    Button* low = Get<Button>("Low/C");
    Button* top = Get<Button>("Top/T");
    EXPECT_EQ(UI::ButtonAt(kCentre), low);
    world.Find("Top")->AddComponent<eng::Canvas>()->SetSortOrder(3);
    EXPECT_EQ(UI::ButtonAt(kCentre), top) << "a canvas added to an active object";
    world.Find("Top")->SetActive(false);
    EXPECT_EQ(UI::ButtonAt(kCentre), low) << "its object deactivated";
    // Top is the second object of the scene and still a root here, so it is the last entry in
    // roots().
    world.roots().back()->SetActive(true);
    EXPECT_EQ(UI::ButtonAt(kCentre), top);
    // From here on the path is Low/Top, which the destruction below relies on.
    world.Find("Top")->transform().SetParent(&world.Find("Low")->transform(), false);
    EXPECT_EQ(UI::ButtonAt(kCentre), top) << "nested: drawn after its new parent's children";
    // Destroyed at once and not at the end of a frame, so the next query still falls within the
    // same frame.
    world.DestroyImmediate(world.Find("Low/Top"));
    EXPECT_EQ(UI::ButtonAt(kCentre), low) << "destroyed";
}

TEST_F(UITest, TouchesClickTheButtonTheyPressedAndReleased) {
    struct Case {
        const char* name;
        std::vector<Vector2> path;
        bool clicks;
    };
    // A click depends on where the finger went down and where it lifted, not on what lay between.
    // The 150 pixel drag ends at x = 690, still inside Play's right edge at 740.
    const Case cases[] = {
        {"a tap", {kCentre}, true},
        {"a drag that stays on the button", {kCentre, kCentre + Vector2{150, 0}}, true},
        {"a drag off the button", {kCentre, kOffButton}, false},
        {"a drag off and back", {kCentre, kOffButton, kCentre}, true},
        {"a drag from outside onto it", {kOffButton, kCentre}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(kMenu);
        // Left active, Cover would swallow each press and no case could click.
        Get("Menu/Cover")->SetActive(false);
        int runtime = 0;
        // Reload has just made a new button, so listeners do not pile up from case to case.
        Get<Button>("Menu/Play")->AddListener([&] {
            ++runtime;
            Calls().push_back("runtime");
        });
        Gesture(c.path);
        if (c.clicks) {
            // Exactly one click: the scene's operations in the order they are written, then the
            // run-time listener.
            EXPECT_EQ(Calls(), (std::vector<std::string>{"Count", "Add 5", "runtime"}));
        } else {
            EXPECT_TRUE(Calls().empty());
        }
    }
    EXPECT_EQ(Get<eng::Text>("Menu/Play/Label")->text(), "关卡 1");
}

TEST_F(UITest, PressLandsOnlyWhereNothingElseTakesIt) {
    Load(kMenu);
    // A run-time listener that removes the run-time listeners: the ones bound
    // in the scene stay.
    Get<Button>("Menu/Play")->AddListener([this] { Get<Button>("Menu/Play")->RemoveAllListeners(); });
    std::string error;
    // A press by path obeys the same covering rule as a finger: Cover blocks it even at alpha 0,
    // and the message names what is in the way.
    EXPECT_FALSE(UI::Press(world, "Menu/Play", &error));
    EXPECT_NE(error.find("covered by Menu/Cover"), std::string::npos) << error;
    EXPECT_TRUE(Calls().empty());

    Get<eng::CanvasGroup>("Menu/Cover")->SetBlocksRaycasts(false);
    EXPECT_TRUE(UI::Press(world, "Menu/Play", &error)) << error;
    // The first press ran the listener that removes listeners, so this second one shows what is
    // left.
    EXPECT_TRUE(UI::Press(world, "Menu/Play", &error)) << error;
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Count", "Add 5", "Count", "Add 5"}))
        << "scene-bound listeners stay after RemoveAllListeners";

    struct Case { const char* name; std::function<void()> change; const char* path; const char* reason; };
    // The cases share one scene and their changes add up, so their order matters: the third
    // switches Play off, and the fourth must switch it on again to fail for its own reason.
    const Case failures[] = {
        {"no object", nullptr, "Menu/Nothing", "no active object"},
        {"no button", nullptr, "Menu/Play/Label", "no Button"},
        {"not interactable", [this] { Get<Button>("Menu/Play")->SetInteractable(false); }, "Menu/Play",
         "not interactable"},
        {"off the screen", [this] {
             Get<Button>("Menu/Play")->SetInteractable(true);
             // Moves the button's centre to 960 + 2000 = 2960, so even its bottom edge at 2860 is
             // above the 1920 pixel screen.
             Get<eng::RectTransform>("Menu/Play")->SetAnchoredPosition({0, 2000});
         },
         "Menu/Play", "off the screen"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        if (c.change) c.change();
        // Emptied so that a message left from the case before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(UI::Press(world, c.path, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Still the four entries from the two successful presses; a refused press runs no operation.
    EXPECT_EQ(Calls().size(), 4u);
}

TEST_F(UITest, ButtonGoneBeforeTheFingerLiftsClicksNothing) {
    Load(kMenu);
    Get("Menu/Cover")->SetActive(false);
    Input::TouchDown(kCentre);
    // The press must be taken by Play while it exists, so a frame passes before it is destroyed.
    Step();
    world.Destroy(Get("Menu/Play"));
    Step();
    Input::TouchUp();
    Step(2);
    // The recorder sits on a root object of its own, so it outlives Play and can still be read.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(UITest, TweenHelpersDriveTheValueTheyNameAndDieWithIt) {
    // Needed before the first tween starts; the fixture itself does not install tweens.
    eng::InstallTweens(world);
    Load(kMenu);
    auto* cover = Get<eng::CanvasGroup>("Menu/Cover");
    auto* play = Get<eng::RectTransform>("Menu/Play");
    auto* label = Get<eng::Text>("Menu/Play/Label");
    // Three different colour values, so that a fade touching anything but alpha would show.
    label->SetColor({1, 0.5f, 0, 1});
    // The scene loads Cover at alpha 0, which is the fade's target, so without this the check
    // below would pass with no tween at all.
    cover->SetAlpha(1);
    // A y other than 0 shows that AnchorPosX changes x alone.
    play->SetAnchoredPosition({0, 30});
    eng::UITween::Fade(*cover, 0, 0.2f);
    eng::UITween::AnchorPosX(*play, 70, 0.2f);
    eng::UITween::Fade(*label, 0.25f, 0.2f);
    // Longer than the 0.2 second tweens, so all three have reached their end values and finished.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(cover->alpha(), 0);
    EXPECT_EQ(play->anchoredPosition(), (Vector2{70, 30}));
    // The anchor is at the canvas's centre, 540, plus the anchored 70.
    EXPECT_EQ(play->transform().localPosition().x, 610.0f) << "the Transform follows the anchored position";
    EXPECT_EQ(label->color(), (eng::Color{1, 0.5f, 0, 0.25f})) << "a graphic's fade leaves its tint";

    auto* fill = Get("Menu/Play")->AddComponent<eng::Image>();
    fill->SetFillAmount(0);
    eng::UITween::FillAmount(*fill, 1, 1);
    Step(3);
    // Destroys the component alone; Play itself stays, so the tween must be tied to the Image and
    // not to its object.
    world.Destroy(fill);
    Step(2);
    EXPECT_EQ(eng::Tween::ActiveCount(), 0) << "a tween dies with the component it changes";
}

TEST_F(UITest, BadUIDataIsRefusedNamingTheField) {
    struct Case { const char* component; const char* field; };
    // Each entry breaks one rule, either a value outside its range or, in the last, a minSize
    // above maxSize while bestFit is on.
    const Case cases[] = {
        {R"({"type": "Canvas", "referenceResolution": [0, 1920]})", "referenceResolution"},
        {R"({"type": "Canvas", "matchWidthOrHeight": 1.5})", "matchWidthOrHeight"},
        {R"({"type": "CanvasGroup", "alpha": -0.1})", "alpha"},
        {R"({"type": "Image", "imageType": 1, "fillAmount": 2})", "fillAmount"},
        {R"({"type": "Image", "imageType": 2})", "imageType"},
        {R"({"type": "Image", "fillMethod": 0, "fillOrigin": 3})", "fillOrigin"},
        {R"({"type": "Image", "fillMethod": 9})", "fillMethod"},
        {R"({"type": "Text", "fontSize": 0})", "fontSize"},
        {R"({"type": "Text", "alignment": 12})", "alignment"},
        {R"({"type": "Text", "bestFit": true, "minSize": 50, "maxSize": 20})", "minSize"},
    };
    for (const Case& c : cases) {
        std::string error = LoadError(std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}");
        // The message must contain the field's name, so a load that fails for some other reason
        // does not count as a pass.
        EXPECT_NE(error.find(c.field), std::string::npos) << c.component << " -> " << error;
    }
}

}  // namespace

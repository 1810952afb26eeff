#pragma once
// Screen-space UI: canvases, UI rectangles, canvas groups, graphics and
// buttons, and the hit test that decides what a touch lands on.
//
// Geometry. A root Canvas (one with no Canvas above it) covers the whole
// screen. Its space is measured in reference pixels: the screen size divided
// by the canvas scale factor, origin at the bottom left, y up, the same way
// up as touch positions. Every object below it is laid out in its parent's
// rectangle by its RectTransform: anchors (fractions of the parent's
// rectangle), a pivot (a fraction of its own), the anchored position (from
// the anchors' reference point to its pivot) and the size delta (its size
// beyond the anchors' span), then turned and scaled by the Transform's local
// rotation and scale around the pivot. An object without a RectTransform
// takes its parent's rectangle, offset by its Transform's local position.
//
// The RectTransform keeps the Transform's local position in step with the
// anchored position, so either can be moved (a tween on the local y of a tip
// banner, or on the anchored x of a hand icon): a change made through the
// Transform is adopted the next time the rectangle is read. A UI object in a
// scene file places itself with "anchoredPosition"; a "position" given as
// well overrides it.
//
// Order. Sibling order is drawing order and hit-test order: a child is drawn
// over its parent and a later sibling over an earlier one. Canvases are
// ordered by sort order (higher on top), equal orders by scene order. A
// Canvas below another canvas is laid out like any other object and draws in
// its parent's order.
//
// Touches. A graphic takes touches when it is active and enabled, its
// raycastTarget is set and its canvas groups let touches through
// (blocksRaycasts); alpha plays no part, so a hidden panel must also stop
// blocking. A button takes a press from the topmost such graphic on its own
// object or below it, when it is interactable: a panel that blocks touches
// but is not interactable swallows the press of a button under it. A button
// clicks when the finger that pressed it lifts over it again.
#include <array>
#include <functional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "platform/call.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/vec.h"
#include "platform/world.h"

namespace eng {

template <class T>
class ComponentType;
class Button;
class Canvas;

// An axis-aligned rectangle: min corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Min edges inside, max edges outside, so that tiled rectangles share no point.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

// A screen-space canvas. Its scale factor blends the width and height ratios
// of the screen to the reference resolution, geometrically, by the match
// factor: 0 matches the width, 1 the height.
class Canvas : public Component {
public:
    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    float matchWidthOrHeight() const;
    void SetMatchWidthOrHeight(float m) { match_ = m; }

    // Screen pixels per canvas unit; 1 when the reference resolution is not
    // positive.
    float scaleFactor() const;
    // The canvas rectangle in canvas units: the screen size over the scale factor.
    Vector2 size() const;
    Vector2 CanvasToScreen(Vector2 p) const { return p * scaleFactor(); }
    Vector2 ScreenToCanvas(Vector2 p) const { return p / scaleFactor(); }

    void VisitFields(FieldVisitor& v) override;
    void CheckRules(RuleChecker& r) const override;

private:
    int sortOrder_ = 0;
    Vector2 referenceResolution_{1080, 1920};
    float match_ = 0.5f;
};

// The 2D layout of a UI object (see the top of this file).
class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 a) { anchorMin_ = a; }
    void SetAnchorMax(Vector2 a) { anchorMax_ = a; }
    void SetPivot(Vector2 p) { pivot_ = p; }
    void SetSizeDelta(Vector2 s) { sizeDelta_ = s; }
    // Reading adopts a move made through the Transform; setting moves the
    // Transform at once.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);

    // Its rectangle in its own space, relative to the pivot.
    Rect rect() const;
    // The four corners, bottom-left, top-left, top-right, bottom-right,
    // turned and scaled, in canvas units and in screen pixels.
    std::array<Vector2, 4> CanvasCorners() const;
    std::array<Vector2, 4> ScreenCorners() const;
    // The bounds of those corners.
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    // The centre of the rectangle in screen pixels.
    Vector2 ScreenCenter() const;
    // Exact for turned rectangles.
    bool ContainsScreenPoint(Vector2 screenPos) const;
    // The root canvas it lies on, or null.
    Canvas* canvas() const;

    void VisitFields(FieldVisitor& v) override;

private:
    friend struct UIGeometry;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 syncedLocal_{};  // the Transform's local x, y as last written or adopted
};

// Fades and switches a subtree of the UI. Nested groups multiply their
// alpha and AND their flags, up to and including a group that ignores its
// parents. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    float alpha() const;  // in [0, 1]
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // The combined state of every group on the object and above it.
    static State Effective(const GameObject& obj);

    void VisitFields(FieldVisitor& v) override;
    void CheckRules(RuleChecker& r) const override;
    static void Declare(ComponentType<CanvasGroup>& t);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// Base of everything drawn on a canvas.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // The colour's alpha times the canvas groups' alpha.
    float EffectiveAlpha() const;
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

    void VisitFields(FieldVisitor& v) override;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A picture ("imageType" in files, since "type" names the component there).
// Filled images show fillAmount of it: radially, the sweep starts
// at fillOrigin (Radial360: 0 bottom, 1 right, 2 top, 3 left; Radial90 and
// Radial180 count corners and edges the same way round) and turns clockwise
// or not.
class Image : public Graphic {
public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    ImageType type() const;  // Simple for an unknown value
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const;  // Radial360 for an unknown value
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const;  // in [0, 1]
    void SetFillAmount(float f);
    int fillOrigin() const;  // 0 for a value outside the method's range
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    void VisitFields(FieldVisitor& v) override;
    void CheckRules(RuleChecker& r) const override;

private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

// A texture drawn as it is (a video frame, a render target).
class RawImage : public Graphic {
public:
    const std::string& texture() const { return texture_; }
    void SetTexture(std::string name) { texture_ = std::move(name); }

    void VisitFields(FieldVisitor& v) override;

private:
    std::string texture_;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

// A text label. The string is UTF-8 and may hold Chinese; sizes are in
// canvas units. Best fit shrinks or grows the size within [minSize, maxSize]
// so that the text fills its rectangle.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(const std::string& s) { text_ = s; }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s; }
    TextAnchor alignment() const;  // MiddleCenter for an unknown value
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool on) { bestFit_ = on; }
    int minSize() const { return minSize_; }
    int maxSize() const { return maxSize_; }
    void SetBestFitRange(int minSize, int maxSize) { minSize_ = minSize; maxSize_ = maxSize; }

    void VisitFields(FieldVisitor& v) override;
    void CheckRules(RuleChecker& r) const override;
    static void Declare(ComponentType<Text>& t);

private:
    std::string text_;
    int fontSize_ = 40;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
};

// A pressable button. Its listeners are the operations bound in the scene
// file ("onClick": a list of {"ref", "op"} calls), run first, then the ones
// added at run time.
class Button : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Its own flag, active and enabled, and its canvas groups interactable.
    bool IsInteractable() const;

    // Returns an id that RemoveListener takes to remove this one listener.
    int AddListener(std::function<void()> fn) {
        listeners_.push_back({++lastListenerId_, std::move(fn)});
        return lastListenerId_;
    }
    // Removes one run-time listener; an unknown id changes nothing.
    void RemoveListener(int id) { std::erase_if(listeners_, [id](const auto& l) { return l.first == id; }); }
    // Removes the run-time listeners; the ones bound in the scene stay.
    void RemoveAllListeners() { listeners_.clear(); }
    const std::vector<Call>& onClick() const { return onClick_; }
    void AddCall(Call c) { onClick_.push_back(std::move(c)); }

    // Runs every listener, the way a press does, without checking whether
    // the button can be pressed. Listeners added or removed by a listener
    // take effect from the next click.
    void Click();

    void VisitFields(FieldVisitor& v) override;
    static void Declare(ComponentType<Button>& t);

private:
    bool interactable_ = true;
    std::vector<Call> onClick_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int lastListenerId_ = 0;
};

// One graphic as it stands this frame, for the renderer and for tests.
struct UIElement {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    std::array<Vector2, 4> screenCorners{};  // bottom-left, top-left, top-right, bottom-right
    float alpha = 1;                         // colour alpha times the groups' alpha
    bool blocksRaycasts = true;              // raycast target and its groups let touches through
};

// The UI hit test. The overloads without a world use the current one.
class UI {
public:
    // Every active graphic of every active canvas, in drawing order (bottom first).
    static std::vector<UIElement> Elements(World& world);
    // Is any touch-blocking element under this point?
    static bool IsPointerOverUI(World& world, Vector2 screenPos);
    static bool IsPointerOverUI(Vector2 screenPos);
    // The topmost touch-blocking graphic under this point, or null.
    static Graphic* RaycastAt(World& world, Vector2 screenPos);
    // Which button takes a press here: null when none does or when the one
    // under the top graphic is not interactable.
    static Button* ButtonAt(World& world, Vector2 screenPos);
    static Button* ButtonAt(Vector2 screenPos);
    // Presses the button at a scene path (an active object, see
    // World::Find) the way a finger on its centre would, and runs its
    // listeners at once. False, with the reason in *error (or logged when
    // error is null), when there is no such button, it is not interactable,
    // its centre is off the screen or something else takes the press there.
    static bool Press(World& world, std::string_view path, std::string* error = nullptr);
};

// Turns fingers into button clicks. It steps in the input phase, after the
// input service, and also while the game is paused (an overlay on top of a
// paused game still takes its presses).
class UIService final : public Service {
public:
    explicit UIService(World& world) : world_(world) {}
    void OnInput() override;
    // The enabled root canvases in drawing order. The scene walk that finds
    // them is redone only after an activation, a reparenting or a new
    // component, not on every hit test.
    void RootCanvases(std::vector<Canvas*>& out);

private:
    std::vector<Ref<Canvas>> canvases_;  // every canvas on an active object
    uint64_t canvasEpoch_ = 0, canvasSerial_ = ~0ull;
    struct Press {
        int finger;
        Ref<Button> button;
    };
    World& world_;
    std::vector<Press> presses_;
};

// Tweens of UI values (see platform/tween.h), each bound to the component it
// changes, so it dies with it and Tween::Kill(&component) finds it.
class UITween {
public:
    UITween() = delete;
    // The group's alpha, or only the alpha of a graphic's colour.
    static TweenHandle Fade(CanvasGroup& group, float alpha, float duration);
    static TweenHandle Fade(Graphic& graphic, float alpha, float duration);
    static TweenHandle ColorTo(Graphic& graphic, Color to, float duration);
    static TweenHandle AnchorPos(RectTransform& rt, Vector2 to, float duration);
    static TweenHandle AnchorPosX(RectTransform& rt, float to, float duration);
    static TweenHandle AnchorPosY(RectTransform& rt, float to, float duration);
    static TweenHandle SizeDelta(RectTransform& rt, Vector2 to, float duration);
    static TweenHandle FillAmount(Image& image, float to, float duration);
};

// Adds the input service (when missing) and then the UI service to a world.
void InstallUI(World& world);
// Registers Canvas, RectTransform, CanvasGroup, Image, RawImage, Text and Button.
void RegisterUIComponents();

}  // namespace eng

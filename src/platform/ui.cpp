/*
 * Works out where UI objects lie on their canvases, lists their graphics from back to front and
 * turns touches into button clicks. A layout query climbs to the root canvas and composes frames
 * on the way back down; no frame is cached, and the walk may write to a RectTransform and its
 * Transform to bring the two in step. Hit tests and the element list share one walk over the
 * enabled root canvases, which folds in the state of the CanvasGroups. The topmost blocking
 * graphic under a point decides which button is pressed, and a click needs a touch to begin and
 * end on the same button. Out-of-range stored values are reported by the CheckRules methods, while
 * the getters fall back to usable ones.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/fields.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace eng {

namespace {

bool InUnit(float v) { return v >= 0 && v <= 1; }  // false for NaN
float Clamp01(float v) { return v >= 0 ? (v <= 1 ? v : 1) : 0; }  // NaN reads as 0

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    // The defaults are the identity map, which is how a root canvas maps to itself.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 operator()(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map applied after o.
    Affine2 operator*(const Affine2& o) const {
        // The linear part is o's axes sent through this map, and the offset is o's offset sent
        // through the whole of it. A scale of 2 with offset 10, applied after a shift of 3, takes
        // 0 to 2 * 3 + 10 = 16.
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // False for a flattened map (a scale of 0), which contains no point.
    bool Invert(Affine2* out) const {
        float det = a * d - b * c;
        // Negated so that a NaN determinant is refused too. *out is left untouched on failure.
        if (!(std::fabs(det) > 1e-12f)) return false;
        float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        // The inverse must send (tx, ty) back to the origin. For a scale of 2 with offset 10 its
        // offset is -(0.5 * 10) = -5, so 14 goes back to 0.5 * 14 - 5 = 2.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        *out = r;
        return true;
    }
};

// The local turn and scale of a UI object: the Transform's rotation and
// scale seen flat on the canvas, so a tilt about y narrows it as it would look.
Affine2 LocalMap(const Transform& t, Vector2 position) {
    Vector3 s = t.localScale();
    Quaternion q = t.localRotation();
    // Each axis is scaled, turned in 3D and then loses its z. Turned 60 degrees about y, the x
    // axis keeps cos 60 = 0.5 of its length, so the object looks half as wide.
    Vector3 ex = q * Vector3{s.x, 0, 0};
    Vector3 ey = q * Vector3{0, s.y, 0};
    return {ex.x, ex.y, ey.x, ey.y, position.x, position.y};
}

// Where an object lies: from its own space (origin at its pivot) to its
// root canvas, and its rectangle in its own space.
struct Frame {
    Affine2 toCanvas;
    Rect rect;
    // Null while no Canvas has been met on the way down; ScaleOf then uses a scale of 1.
    Canvas* canvas = nullptr;
};

// Goes round the rectangle from (xMin, yMin) by way of (xMin, yMax). The scale comes last because
// it turns canvas units into screen pixels; 1 keeps canvas units.
std::array<Vector2, 4> Corners(const Frame& f, float scale) {
    const Rect& r = f.rect;
    std::array<Vector2, 4> out = {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMin(), r.yMax()},
                                  Vector2{r.xMax(), r.yMax()}, Vector2{r.xMax(), r.yMin()}};
    for (Vector2& p : out) p = f.toCanvas(p) * scale;
    return out;
}

// The upright box around the four points, which is larger than a turned rectangle: a 2 by 2 square
// turned by 45 degrees gets a box about 2.83 wide.
Rect Bounds(const std::array<Vector2, 4>& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool IsRootCanvas(const GameObject& g) {
    if (!g.GetComponent<Canvas>()) return false;
    // The search starts at the parent, so the object's own Canvas cannot count as the one above
    // it. A Canvas with another above it is nested and is laid out like any other child.
    const Transform* p = g.transform().parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

// The canvas's own Transform plays no part: its rectangle starts at (0, 0) and spans the screen in
// canvas units.
Frame RootFrame(Canvas& c) {
    const Vector2 size = c.size();
    return {Affine2{}, Rect{0, 0, size.x, size.y}, &c};
}

}  // namespace

// Layout steps that need the RectTransform's insides.
struct UIGeometry {
    // The point anchoredPosition is measured from: the pivot's fraction of the way between the two
    // anchors. Anchors 0 and 1 with pivot 0.5, in a parent starting at 0 and 800 wide, put it at
    // 400.
    static Vector2 AnchorReference(const RectTransform& rt, const Rect& parent) {
        Vector2 a{rt.anchorMin_.x + (rt.anchorMax_.x - rt.anchorMin_.x) * rt.pivot_.x,
                  rt.anchorMin_.y + (rt.anchorMax_.y - rt.anchorMin_.y) * rt.pivot_.y};
        return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
    }

    // sizeDelta is added to the span between the anchors, so it is the whole size when they
    // coincide. With anchors 0 and 1, a parent 800 wide and a sizeDelta of -20, the width is 780,
    // and pivot 0.5 puts xMin at -390.
    static Rect LocalRect(const RectTransform& rt, Vector2 parentSize) {
        Vector2 size{parentSize.x * (rt.anchorMax_.x - rt.anchorMin_.x) + rt.sizeDelta_.x,
                     parentSize.y * (rt.anchorMax_.y - rt.anchorMin_.y) + rt.sizeDelta_.y};
        return {-rt.pivot_.x * size.x, -rt.pivot_.y * size.y, size.x, size.y};
    }

    // The pivot's place in the parent's space. On a canvas the Transform's
    // local x, y follow the anchored position, and a move made through the
    // Transform since the last call is taken over as the new anchored position.
    static Vector2 Sync(const RectTransform& rt, const Rect& parent, bool onCanvas) {
        Vector2 ref = AnchorReference(rt, parent);
        // Off a canvas the Transform is neither read nor written.
        if (!onCanvas) return ref + rt.anchoredPosition_;
        Transform& t = rt.transform();
        Vector3 lp = t.localPosition();
        Vector2 current{lp.x, lp.y};
        // syncedLocal_ is the place this function last left the Transform at, so a difference
        // means that something else moved it. That move wins over the stored anchored position:
        // with the reference at 400, a Transform now at 450 makes it 50.
        if (!(current == rt.syncedLocal_)) {
            rt.anchoredPosition_ = current - ref;
            rt.syncedLocal_ = current;
            return current;
        }
        // Nobody moved the Transform, so it follows the layout, for example after the parent was
        // resized or the anchors changed. It is written only when the place differs, and z is
        // kept.
        Vector2 want = ref + rt.anchoredPosition_;
        if (!(want == current)) t.SetLocalPosition({want.x, want.y, lp.z});
        rt.syncedLocal_ = want;
        return want;
    }

    static Frame Child(const Frame& parent, const GameObject& g) {
        Frame f;
        f.canvas = parent.canvas;
        Vector2 pos;
        if (const auto* rt = g.GetComponent<RectTransform>()) {
            pos = Sync(*rt, parent.rect, parent.canvas != nullptr);
            f.rect = LocalRect(*rt, parent.rect.size());
        } else {
            // Without a RectTransform there are no anchors to apply, so the parent's rectangle is
            // passed on with the same numbers, now taken about this object's own origin.
            Vector3 lp = g.transform().localPosition();
            pos = {lp.x, lp.y};
            f.rect = parent.rect;
        }
        f.toCanvas = parent.toCanvas * LocalMap(g.transform(), pos);
        return f;
    }

    // Recursion reaches the topmost ancestor first, so each parent is synced before a child
    // measures itself against it. The first Canvas met from the top discards the frame built so
    // far and starts a root frame; a Canvas further down goes through Child like any object.
    static Frame Of(const GameObject& g) {
        const Transform* p = g.transform().parent();
        Frame parent = p ? Of(*p->gameObject()) : Frame{};
        if (!parent.canvas)
            if (auto* c = g.GetComponent<Canvas>()) return RootFrame(*c);
        return Child(parent, g);
    }
};

// ---- Canvas ------------------------------------------------------------------------

float Canvas::matchWidthOrHeight() const { return std::isnan(match_) ? 0.5f : Clamp01(match_); }

float Canvas::scaleFactor() const {
    const Vector2 ref = referenceResolution_;
    // A NaN side fails this test as well and gives a scale of 1.
    if (!(ref.x > 0 && ref.y > 0)) return 1;
    const ScreenInfo s = Screen::info(world());
    const float logW = std::log2(static_cast<float>(s.width) / ref.x);
    const float logH = std::log2(static_cast<float>(s.height) / ref.y);
    // Blending the logarithms gives a weighted geometric mean of the two ratios. A 1600 x 600
    // screen against a reference of 800 x 600 has ratios 2 and 1: match 0 gives 2, match 1 gives 1
    // and match 0.5 gives about 1.41.
    const float f = std::exp2(logW + (logH - logW) * matchWidthOrHeight());
    // A screen side of 0 has an infinite logarithm and can end as 0, infinity or NaN here. Falling
    // back to 1 matters because size() and the hit tests divide by this factor.
    return std::isfinite(f) && f > 0 ? f : 1;
}

// The screen measured in canvas units: 1920 x 1080 at a factor of 1.5 is 1280 x 720.
Vector2 Canvas::size() const {
    const ScreenInfo s = Screen::info(world());
    return Vector2{static_cast<float>(s.width), static_cast<float>(s.height)} / scaleFactor();
}

void Canvas::VisitFields(FieldVisitor& v) {
    Field(v, "sortOrder", sortOrder_);
    Field(v, "referenceResolution", referenceResolution_);
    Field(v, "matchWidthOrHeight", match_);
}

void Canvas::CheckRules(RuleChecker& r) const {
    r.Require(referenceResolution_.x > 0 && referenceResolution_.y > 0, "referenceResolution",
              "both sides must be above 0");
    // Tests the stored value, since the getter's clamping would hide a bad one.
    r.Require(InUnit(match_), "matchWidthOrHeight", "must lie in [0, 1]");
}

// ---- RectTransform -------------------------------------------------------------------

namespace {

// More than a read: on a canvas it also syncs this object and those between it and the root
// canvas.
Frame SelfFrame(const RectTransform& rt) { return UIGeometry::Of(*rt.gameObject()); }

float ScaleOf(const Frame& f) { return f.canvas ? f.canvas->scaleFactor() : 1.0f; }

}  // namespace

// A root canvas is left out because its frame comes from the screen and Sync never runs on it.
Vector2 RectTransform::anchoredPosition() const {
    if (!IsRootCanvas(*gameObject())) SelfFrame(*this);  // adopts a move through the Transform
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    if (!IsRootCanvas(*gameObject())) SelfFrame(*this);  // a pending Transform move is older than this
    anchoredPosition_ = p;
    // On a canvas this second pass finds the Transform where the first one left it, so it moves
    // the Transform to the value just set. Without the first pass, a pending move would overwrite
    // that value here.
    if (!IsRootCanvas(*gameObject())) SelfFrame(*this);
}

Rect RectTransform::rect() const { return SelfFrame(*this).rect; }

std::array<Vector2, 4> RectTransform::CanvasCorners() const { return Corners(SelfFrame(*this), 1.0f); }

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    Frame f = SelfFrame(*this);
    return Corners(f, ScaleOf(f));
}

Rect RectTransform::CanvasRect() const { return Bounds(CanvasCorners()); }
Rect RectTransform::ScreenRect() const { return Bounds(ScreenCorners()); }

// The middle of the rectangle, which is the pivot's place only when the pivot is (0.5, 0.5).
Vector2 RectTransform::ScreenCenter() const {
    Frame f = SelfFrame(*this);
    return f.toCanvas(f.rect.center()) * ScaleOf(f);
}

// The point is taken back into the object's own space, scale first and then the map, so a turned
// rectangle is tested by its true shape and not by its bounding box.
bool RectTransform::ContainsScreenPoint(Vector2 screenPos) const {
    Frame f = SelfFrame(*this);
    Affine2 inv;
    if (!f.toCanvas.Invert(&inv)) return false;
    return f.rect.Contains(inv(screenPos / ScaleOf(f)));
}

Canvas* RectTransform::canvas() const { return SelfFrame(*this).canvas; }

void RectTransform::VisitFields(FieldVisitor& v) {
    Field(v, "anchorMin", anchorMin_);
    Field(v, "anchorMax", anchorMax_);
    Field(v, "pivot", pivot_);
    Field(v, "anchoredPosition", anchoredPosition_);
    Field(v, "sizeDelta", sizeDelta_);
}

// ---- CanvasGroup ----------------------------------------------------------------------

float CanvasGroup::alpha() const { return Clamp01(alpha_); }
// The getter clamps again, because VisitFields hands out alpha_ itself and not the clamped value.
void CanvasGroup::SetAlpha(float a) { alpha_ = Clamp01(a); }

namespace {

// Folds the enabled groups of one object into the state coming from above;
// true when one of them ignores its parents.
bool FoldGroups(const GameObject& g, CanvasGroup::State& s) {
    bool ignoresParents = false;
    for (auto& c : g.components()) {
        auto* group = ComponentAs<CanvasGroup>(c.get());
        if (!group || !group->enabled()) continue;
        if (group->ignoreParentGroups()) {
            ignoresParents = true;
            // Drops what came from above and also what earlier groups on this same object added;
            // later groups on it still apply.
            s = CanvasGroup::State{};
        }
        // Alphas multiply, so 0.5 from above and 0.8 here make 0.4, while a single false is enough
        // to switch off either flag.
        s.alpha *= group->alpha();
        s.interactable = s.interactable && group->interactable();
        s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts();
    }
    return ignoresParents;
}

}  // namespace

namespace {

// The groups from the nearest one that ignores its parents down to `t`,
// folded top-down.
CanvasGroup::State EffectiveAt(const Transform* t) {
    if (!t) return {};
    const GameObject& g = *t->gameObject();
    bool stops = false;
    for (auto& c : g.components())
        if (auto* group = ComponentAs<CanvasGroup>(c.get()); group && group->enabled() && group->ignoreParentGroups())
            stops = true;
    // Stopping here only saves the climb: FoldGroups resets the state at the ignoring group in any
    // case, so the result would be the same.
    CanvasGroup::State s = stops ? CanvasGroup::State{} : EffectiveAt(t->parent());
    FoldGroups(g, s);
    return s;
}

}  // namespace

CanvasGroup::State CanvasGroup::Effective(const GameObject& obj) { return EffectiveAt(&obj.transform()); }

void CanvasGroup::VisitFields(FieldVisitor& v) {
    Field(v, "alpha", alpha_);
    Field(v, "interactable", interactable_);
    Field(v, "blocksRaycasts", blocksRaycasts_);
    Field(v, "ignoreParentGroups", ignoreParentGroups_);
}

void CanvasGroup::CheckRules(RuleChecker& r) const { r.Require(InUnit(alpha_), "alpha", "must lie in [0, 1]"); }

void CanvasGroup::Declare(ComponentType<CanvasGroup>& t) {
    t.Op("SetAlpha", &CanvasGroup::SetAlpha)
        .Op("SetInteractable", &CanvasGroup::SetInteractable)
        .Op("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

// ---- graphics ---------------------------------------------------------------------------

float Graphic::EffectiveAlpha() const { return Clamp01(color_.a) * CanvasGroup::Effective(*gameObject()).alpha; }

void Graphic::VisitFields(FieldVisitor& v) {
    Field(v, "color", color_);
    Field(v, "raycastTarget", raycastTarget_);
}

namespace {

int FillOriginCount(FillMethod m) {
    return m == FillMethod::Horizontal || m == FillMethod::Vertical ? 2 : 4;
}

bool KnownType(ImageType t) { return t == ImageType::Simple || t == ImageType::Filled; }
// Relies on the enumerators running from 0 with Radial360 last, so a method added after it needs
// this bound moved. KnownAnchor depends on LowerRight in the same way.
bool KnownMethod(FillMethod m) {
    return static_cast<int>(m) >= 0 && static_cast<int>(m) <= static_cast<int>(FillMethod::Radial360);
}
bool KnownAnchor(TextAnchor a) {
    return static_cast<int>(a) >= 0 && static_cast<int>(a) <= static_cast<int>(TextAnchor::LowerRight);
}

}  // namespace

// An unknown value reads as Simple but stays in type_, where CheckRules can still report it.
ImageType Image::type() const { return KnownType(type_) ? type_ : ImageType::Simple; }
FillMethod Image::fillMethod() const { return KnownMethod(fillMethod_) ? fillMethod_ : FillMethod::Radial360; }
float Image::fillAmount() const { return Clamp01(fillAmount_); }
void Image::SetFillAmount(float f) { fillAmount_ = Clamp01(f); }
// The valid range depends on the method: an origin of 3 suits a radial fill but reads as 0 once
// the method is Horizontal. The stored number is kept, so it counts again if the method changes
// back.
int Image::fillOrigin() const { return fillOrigin_ >= 0 && fillOrigin_ < FillOriginCount(fillMethod()) ? fillOrigin_ : 0; }

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    Field(v, "sprite", sprite_);
    Field(v, "imageType", type_);
    Field(v, "fillMethod", fillMethod_);
    Field(v, "fillAmount", fillAmount_);
    Field(v, "fillOrigin", fillOrigin_);
    Field(v, "fillClockwise", fillClockwise_);
    Field(v, "preserveAspect", preserveAspect_);
}

void Image::CheckRules(RuleChecker& r) const {
    r.Require(KnownType(type_), "imageType", "must be 0 (simple) or 1 (filled)");
    r.Require(KnownMethod(fillMethod_), "fillMethod",
              "must be 0 (horizontal), 1 (vertical), 2 (radial 90), 3 (radial 180) or 4 (radial 360)");
    r.Require(InUnit(fillAmount_), "fillAmount", "must lie in [0, 1]");
    // An unknown method has no origin count to check against, and it has already been reported
    // above.
    if (KnownMethod(fillMethod_))
        r.Require(fillOrigin_ >= 0 && fillOrigin_ < FillOriginCount(fillMethod_), "fillOrigin",
                  "must lie in [0, " + std::to_string(FillOriginCount(fillMethod_) - 1) + "] for this fill method");
}

void RawImage::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    Field(v, "texture", texture_);
}

TextAnchor Text::alignment() const { return KnownAnchor(alignment_) ? alignment_ : TextAnchor::MiddleCenter; }

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    Field(v, "text", text_);
    Field(v, "fontSize", fontSize_);
    Field(v, "alignment", alignment_);
    Field(v, "bestFit", bestFit_);
    Field(v, "minSize", minSize_);
    Field(v, "maxSize", maxSize_);
}

void Text::CheckRules(RuleChecker& r) const {
    r.Require(fontSize_ > 0, "fontSize", "must be above 0");
    r.Require(KnownAnchor(alignment_), "alignment", "must lie in [0, 8] (upper left ... lower right)");
    // The limits are checked only with best fit on, so a text that does not use them is not
    // reported for them.
    if (bestFit_) r.Require(minSize_ > 0 && minSize_ <= maxSize_, "minSize", "best fit needs 0 < minSize <= maxSize");
}

void Text::Declare(ComponentType<Text>& t) { t.Op("SetText", &Text::SetText); }

// ---- Button -----------------------------------------------------------------------------

bool Button::IsInteractable() const {
    // The groups on the button's own object count as well as those above it.
    return interactable_ && isActiveAndEnabled() && CanvasGroup::Effective(*gameObject()).interactable;
}

// Does not ask whether the button is interactable; ButtonFor and UI::Press settle that before they
// let a click through.
void Button::Click() {
    // Copies: a listener may add or remove listeners, or take the button down.
    const std::vector<Call> calls = onClick_;
    const auto listeners = listeners_;
    // The onClick_ calls run before the listeners. As both lists were copied, a listener removed
    // by an earlier one still runs in this click, and one added meanwhile waits for the next.
    for (const Call& c : calls) c.Invoke();
    for (const auto& [id, fn] : listeners)
        if (fn) fn();
}

void Button::VisitFields(FieldVisitor& v) {
    Field(v, "interactable", interactable_);
    Field(v, "onClick", onClick_);
}

void Button::Declare(ComponentType<Button>& t) { t.Op("SetInteractable", &Button::SetInteractable); }

// ---- hit test -----------------------------------------------------------------------------

namespace {

// One graphic as Walk found it, with the group state already folded in. It holds raw pointers, so
// a list is good only while the hierarchy stays as it was walked.
struct Entry {
    Graphic* graphic;
    Frame frame;
    float scale;
    float alpha;
    bool blocks;
};

// Parents come before their children and siblings keep their order, so later entries lie on top;
// RaycastAt depends on this. The groups passed in must already include those of g itself.
void Walk(const GameObject& g, const Frame& f, float scale, const CanvasGroup::State& groups,
          std::vector<Entry>& out) {
    for (auto& c : g.components()) {
        auto* graphic = ComponentAs<Graphic>(c.get());
        if (!graphic || !graphic->enabled()) continue;
        // Alpha does not decide whether an entry is made: a fully transparent graphic is listed
        // and can still block.
        out.push_back({graphic, f, scale, Clamp01(graphic->color().a) * groups.alpha,
                       graphic->raycastTarget() && groups.blocksRaycasts});
    }
    for (Transform* child : g.transform().children()) {
        const GameObject& cg = *child->gameObject();
        if (!cg.activeSelf() || cg.destroyPending()) continue;
        // A disabled nested canvas hides its whole subtree. An enabled one keeps the root's scale
        // and its place in the walk; its own sortOrder is not looked at.
        if (auto* nested = cg.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
        // A copy for each child, so that one sibling's groups do not reach the next.
        CanvasGroup::State s = groups;
        FoldGroups(cg, s);
        Walk(cg, UIGeometry::Child(f, cg), scale, s, out);
    }
}

void SortRootCanvases(const std::vector<Canvas*>& all, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : all)
        if (c->enabled() && !c->gameObject()->destroyPending() && IsRootCanvas(*c->gameObject())) out.push_back(c);
    // Stable, so canvases of equal sortOrder keep the order they were found in.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
}

std::vector<Entry> Collect(World& world) {
    std::vector<Canvas*> canvases;
    // The service keeps a list of canvases between queries; without it the world is searched each
    // time.
    if (UIService* ui = world.GetService<UIService>()) ui->RootCanvases(canvases);
    else SortRootCanvases(world.FindObjectsOfType<Canvas>(), canvases);
    std::vector<Entry> out;
    // Walk folds groups only for the children it enters, so the canvas object's own groups, and
    // those above it, have to be supplied here.
    for (Canvas* c : canvases)
        Walk(*c->gameObject(), RootFrame(*c), c->scaleFactor(), CanvasGroup::Effective(*c->gameObject()), out);
    return out;
}

// The same test as ContainsScreenPoint, but with the frame kept from the walk, which spares a
// climb to the root for each graphic.
bool Hits(const Entry& e, Vector2 screenPos) {
    Affine2 inv;
    if (!e.frame.toCanvas.Invert(&inv)) return false;
    return e.frame.rect.Contains(inv(screenPos / e.scale));
}

// The nearest active and enabled Button at or above the graphic decides. If it is not interactable
// the press ends there and does not pass to a button further up; a disabled Button is passed over.
Button* ButtonFor(Graphic* top) {
    if (!top) return nullptr;
    for (const Transform* t = &top->transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* b = ComponentAs<Button>(c.get()); b && b->isActiveAndEnabled())
                return b->IsInteractable() ? b : nullptr;
    return nullptr;
}

// World::current() must not be null; the callers test it first.
World& CurrentWorld() { return *World::current(); }

}  // namespace

std::vector<UIElement> UI::Elements(World& world) {
    std::vector<UIElement> out;
    for (const Entry& e : Collect(world))
        out.push_back({e.graphic, e.frame.canvas, Corners(e.frame, e.scale), e.alpha, e.blocks});
    return out;
}

Graphic* UI::RaycastAt(World& world, Vector2 screenPos) {
    std::vector<Entry> entries = Collect(world);
    // From the topmost entry down. Graphics that do not block let the point through to those
    // beneath.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->blocks && Hits(*it, screenPos)) return it->graphic;
    return nullptr;
}

bool UI::IsPointerOverUI(World& world, Vector2 screenPos) { return RaycastAt(world, screenPos) != nullptr; }
bool UI::IsPointerOverUI(Vector2 screenPos) {
    return World::current() && IsPointerOverUI(CurrentWorld(), screenPos);
}

Button* UI::ButtonAt(World& world, Vector2 screenPos) { return ButtonFor(RaycastAt(world, screenPos)); }
Button* UI::ButtonAt(Vector2 screenPos) { return World::current() ? ButtonAt(CurrentWorld(), screenPos) : nullptr; }

// Clicks only if a touch at the button's centre would reach it. On failure the reason goes to
// *error, or to the log when error is null; on success *error is not written.
bool UI::Press(World& world, std::string_view path, std::string* error) {
    auto fail = [&](const std::string& why) {
        std::string message = "UI press on \"" + std::string(path) + "\": " + why;
        if (error) *error = message;
        else log::Warning(message);
        return false;
    };
    GameObject* g = world.Find(path);
    if (!g) return fail("no active object there");
    Button* button = g->GetComponent<Button>();
    if (!button) return fail("it has no Button");
    if (!button->IsInteractable()) return fail("the button is not interactable");
    const Frame f = UIGeometry::Of(*g);
    if (!f.canvas) return fail("it is not on a canvas");
    const Vector2 center = f.toCanvas(f.rect.center()) * f.canvas->scaleFactor();
    const ScreenInfo screen = Screen::info(world);
    // The far edges are excluded, so x equal to the width is off the screen. The negated form also
    // refuses a NaN centre.
    if (!(center.x >= 0 && center.x < static_cast<float>(screen.width) && center.y >= 0 &&
          center.y < static_cast<float>(screen.height)))
        return fail("its centre (" + std::to_string(center.x) + ", " + std::to_string(center.y) + ") is off the screen");
    Graphic* top = RaycastAt(world, center);
    Button* taker = ButtonFor(top);
    if (taker != button) {
        if (!top) return fail("nothing at its centre takes touches (no raycast target)");
        // A graphic outside the button's subtree covers it. Past this test the graphic lies within
        // the subtree, so the climb met another Button first: taker is that one, or null if it is
        // not interactable.
        if (!top->transform().IsChildOf(&g->transform()))
            return fail("it is covered by " + top->gameObject()->Path());
        return fail(taker ? "the press goes to " + taker->gameObject()->Path() : "a button under it is not interactable");
    }
    button->Click();
    return true;
}

// ---- presses ----------------------------------------------------------------------------

void UIService::RootCanvases(std::vector<Canvas*>& out) {
    // The canvas list is rebuilt only when one of these two counters differs from its value at the
    // last build.
    const uint64_t epoch = GameObject::hierarchyEpoch(), serial = world_.componentSerial();
    if (epoch != canvasEpoch_ || serial != canvasSerial_) {
        canvasEpoch_ = epoch;
        canvasSerial_ = serial;
        canvases_.clear();
        for (Canvas* c : world_.FindObjectsOfType<Canvas>()) canvases_.emplace_back(c);
    }
    std::vector<Canvas*> live;
    live.reserve(canvases_.size());
    // A canvas that has gone since the last build gives null here and is left out.
    for (auto& ref : canvases_)
        if (Canvas* c = ref.get()) live.push_back(c);
    // Filtering and sorting are done on every call, so a change of sortOrder or enabled shows at
    // once without a rebuild.
    SortRootCanvases(live, out);
}

void UIService::OnInput() {
    auto* input = world_.GetService<InputService>();
    if (!input) return;
    const std::vector<Touch> touches = input->touches();  // listeners may inject input
    for (const Touch& t : touches) {
        // Looked up afresh for each touch, because the changes made to presses_ for earlier
        // touches invalidate iterators.
        auto pressed = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.finger == t.fingerId; });
        switch (t.phase) {
            case TouchPhase::Began:
                // A finger may still have a press here if its end was never seen. Dropping it
                // keeps at most one entry per finger.
                if (pressed != presses_.end()) presses_.erase(pressed);
                // A touch that begins on no button leaves no entry, so sliding onto a button and
                // lifting there does not click it.
                if (Button* b = UI::ButtonAt(world_, t.position)) presses_.push_back({t.fingerId, Ref<Button>(b)});
                break;
            case TouchPhase::Ended:
                if (pressed != presses_.end()) {
                    // The press is copied and erased before the click, since a listener may bring
                    // in new input that changes presses_ and leaves the iterator dangling.
                    Ref<Button> button = pressed->button;
                    presses_.erase(pressed);
                    // The button may have gone while held, which gives null. Asking ButtonAt again
                    // also drops the click if the button has since been covered or made
                    // non-interactable.
                    if (Button* b = button.get(); b && UI::ButtonAt(world_, t.position) == b) b->Click();
                }
                break;
            case TouchPhase::Canceled:
                if (pressed != presses_.end()) presses_.erase(pressed);
                break;
            // Moving away does not drop the press, so a finger that slides off and comes back
            // before lifting still clicks.
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                break;
        }
    }
}

// May be called again for the same world: a UIService already there is kept, along with its
// presses. OnInput does nothing without the InputService.
void InstallUI(World& world) {
    InstallInput(world);
    if (!world.GetService<UIService>()) world.AddService<UIService>(world);
}

// Graphic has no entry of its own; the components that build on it, Image, RawImage and Text, are
// registered instead.
void RegisterUIComponents() {
    auto& r = Registry::instance();
    r.Register<Canvas>("Canvas");
    r.Register<RectTransform>("RectTransform");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<Image>("Image");
    r.Register<RawImage>("RawImage");
    r.Register<Text>("Text");
    r.Register<Button>("Button");
}

}  // namespace eng

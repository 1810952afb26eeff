/*
 * Shifts, shortens or scales UI elements once, when they start or wake. The Start methods take
 * their decision from GameController's flags, while SetFitScreen_Msg measures the screen itself.
 * Every change is relative to the current layout, so running one twice would apply it twice.
 */
#include "channel/fit_screen.h"

#include <algorithm>

#include "channel/game_controller.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace {

// Moves by dy canvas units: the anchored position of a UI rectangle, else
// the local position.
void MoveY(eng::Component& c, float dy) {
    if (auto* rt = c.GetComponent<eng::RectTransform>()) {
        eng::Vector2 p = rt->anchoredPosition();
        rt->SetAnchoredPosition({p.x, p.y + dy});
        return;
    }
    eng::Vector3 p = c.transform().localPosition();
    p.y += dy;
    c.transform().SetLocalPosition(p);
}

// Without a controller the screen counts as not tall and nothing moves.
bool FitScreen() {
    const GameController* gc = GameController::Instance();
    return gc && gc->isFitScreen;
}

}  // namespace

void SetFitScreen::Start() {
    if (FitScreen()) MoveY(*this, -(offset + ExtraOffset));
}

void SetFitScreen_ScrollView::Start() {
    if (!FitScreen()) return;
    MoveY(*this, -offset);
    if (auto* rt = GetComponent<eng::RectTransform>()) {
        eng::Vector2 s = rt->sizeDelta();
        rt->SetSizeDelta({s.x, s.y - offset});
    }
}

void SetFitMsg_Up::Start() {
    const GameController* gc = GameController::Instance();
    if (gc && gc->isFitMSG) MoveY(*this, offset);
}

// A 1600 x 1040 screen has ratio 0.65 and gets 1 - 0.0875 = 0.9125; from about 0.7625 upwards the
// floor applies.
float SetFitScreen_Msg::ScaleFor(float r) {
    if (r <= kWideRatio) return 1;
    return std::max(1 - (r - kWideRatio), kMinScale);
}

void SetFitScreen_Msg::Awake() {
    const float w = static_cast<float>(eng::Screen::width());
    const float h = static_cast<float>(eng::Screen::height());
    // Guards the division below.
    if (w <= 0) return;
    const float k = ScaleFor(h / w);
    if (k == 1) return;
    transform().SetLocalScale(transform().localScale() * k);
}

/*
 * Fits the mini video's design area to the current screen and asks AD to open it. Both open calls
 * hide the placeholder and run CalcShowParams, which leaves its result in showWinSize and
 * showAdArea. OpenHutui passes those values on in design units, while OpenHutuiRect gives AD a
 * live rectangle instead.
 */
#include "channel/ad_hutui.h"

#include "channel/ad.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace {

bool InUnit(float v) { return v >= 0 && v <= 1; }  // false for NaN

}  // namespace

void AdHutui::Awake() {
    if (!b_haveCalcShowParams) showArea(false);
}

void AdHutui::showArea(bool /*show*/) {
    if (eng::Image* image = img.get()) image->SetEnabled(false);
}

void AdHutui::HideHutui() { showArea(false); }

void AdHutui::CalcShowParams() {
    const int screenW = eng::Screen::width();
    const int screenH = eng::Screen::height();
    // The result is keyed on the screen size alone, so a change to m_adArea or a match factor
    // after the first fit shows only once the size changes.
    if (b_haveCalcShowParams && screenW == calcWidth_ && screenH == calcHeight_) return;
    // Each fit starts again from the design values, so shifts from an earlier screen size don't
    // add up.
    showWinSize = m_screenSize;
    showAdArea = m_adArea;
    // A design screen without a shape leaves the area as it was laid out.
    if (m_screenSize.x > 0 && m_screenSize.y > 0) {
        // The casts matter: whole-number division would turn 2400 / 1080 into 2.
        const float shape = static_cast<float>(screenH) / static_cast<float>(screenW);
        if (shape > m_screenSize.y / m_screenSize.x) {
            // Taller than the design: the window grows downwards.
            showWinSize.y = m_screenSize.x * shape;
            // For a 1080 x 1920 design on a 1080 x 2400 screen the window becomes 2400 high, 480
            // more; a factor of 0.5 moves the area down 240.
            showAdArea.y += (showWinSize.y - m_screenSize.y) * m_MatchHeight;
        } else {
            // Wider (or the same): the window grows sideways.
            showWinSize.x = m_screenSize.y / shape;
            showAdArea.x += (showWinSize.x - m_screenSize.x) * m_MatchWidth;
        }
    }
    calcWidth_ = screenW;
    calcHeight_ = screenH;
    b_haveCalcShowParams = true;
}

void AdHutui::OpenHutui() {
    showArea(false);
    CalcShowParams();
    AD::OpenHutui(showAdArea.x, showAdArea.y, showAdArea.width, showAdArea.height, showWinSize.x, showWinSize.y);
}

void AdHutui::OpenHutuiRect() {
    showArea(false);
    CalcShowParams();
    const eng::RectTransform* rect = GetComponent<eng::RectTransform>();
    // The holder's own rectangle wins; the image's is only the fallback.
    if (!rect)
        if (eng::Image* image = img.get()) rect = image->rectTransform();
    if (!rect) {
        eng::log::Warning("AdHutui on " + gameObject()->Path() + ": no rectangle to open the mini video at");
        return;
    }
    AD::OpenHutuiRect(*rect);
}

void AdHutui::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "img", img);
    eng::Field(v, "m_screenSize", m_screenSize);
    if (v.BeginStruct("m_adArea")) {
        eng::Field(v, "x", m_adArea.x);
        eng::Field(v, "y", m_adArea.y);
        eng::Field(v, "width", m_adArea.width);
        eng::Field(v, "height", m_adArea.height);
        v.EndStruct();
    }
    eng::Field(v, "m_MatchWidth", m_MatchWidth);
    eng::Field(v, "m_MatchHeight", m_MatchHeight);
}

void AdHutui::CheckRules(eng::RuleChecker& r) const {
    r.Require(m_screenSize.x > 0 && m_screenSize.y > 0, "m_screenSize", "both sides must be above 0");
    r.Require(m_adArea.width > 0 && m_adArea.height > 0, "m_adArea", "width and height must be above 0");
    r.Require(InUnit(m_MatchWidth), "m_MatchWidth", "must lie in [0, 1]");
    r.Require(InUnit(m_MatchHeight), "m_MatchHeight", "must lie in [0, 1]");
}

void AdHutui::Declare(eng::ComponentType<AdHutui>& t) {
    t.Op("OpenHutui", &AdHutui::OpenHutui);
    t.Op("OpenHutuiRect", &AdHutui::OpenHutuiRect);
    t.Op("HideHutui", &AdHutui::HideHutui);
}

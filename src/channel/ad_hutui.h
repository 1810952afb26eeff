#pragma once
// The holder of the cross-promotion mini video ("mini_video"): where on the
// screen it opens. Its area is laid out on a design screen (m_screenSize,
// x from the left, y down from the top); on a screen of another shape the
// design window grows along the longer side and the area moves with it by
// the match factor (0: it keeps its distance from the top or left edge, 1:
// from the bottom or right edge). AD::ShowHutui opens the mini video here.
//
// Its placeholder image only marks the place for the layout; the SDK draws
// the ad itself, so the image is always hidden at run time.
#include "platform/object.h"
#include "platform/ui.h"
#include "platform/vec.h"

class AdHutui : public eng::Component {
public:
    eng::Ref<eng::Image> img;
    eng::Vector2 m_screenSize{1080, 1920};  // the design screen
    eng::Rect m_adArea;                     // in design units, y down from the top
    float m_MatchWidth = 0;                 // 0 ... 1
    float m_MatchHeight = 0;                // 0 ... 1

    // The place for this screen, worked out by CalcShowParams.
    eng::Vector2 showWinSize;
    eng::Rect showAdArea;
    bool b_haveCalcShowParams = false;

    void Awake() override;

    // Opens the mini video, when ready, at the area fitted to this screen.
    void OpenHutui();
    // Opens it, when ready, at the holder's own rectangle on screen.
    void OpenHutuiRect();
    void HideHutui();
    // Shows or hides the placeholder; at run time it stays hidden whatever
    // is asked, since the SDK draws the ad there.
    void showArea(bool show);
    // Fits the design area to the screen; worked out once for a screen
    // size, again only when the screen size changes (a resized window).
    void CalcShowParams();

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<AdHutui>& t);

private:
    int calcWidth_ = 0;   // the screen the area was fitted to
    int calcHeight_ = 0;
};

/*
 * Turns the game's ad requests into channel SDK calls, each naming a position and, for native
 * panels, a rectangle measured from the top left with the size of its space. Video results travel
 * through an ADResultHandler, which runs at most one of the caller's actions. The skip-video
 * switch is tested here, ahead of the SDK. Two flags record that the banner and the message panel
 * were requested, not that they appeared, and the matching close call clears each.
 */
#include "channel/ad.h"

#include <algorithm>
#include <cmath>

#include "channel/ad_hutui.h"
#include "channel/net_serve.h"
#include "platform/channel_sdk.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

eng::ChannelSdk& Sdk() { return eng::ChannelSdk::Get(); }

// A UI rectangle's place on the screen as the SDK measures it: pixels, x
// from the left edge, y down from the top edge, the screen as the window.
eng::NativeAdRect ScreenPlace(const eng::RectTransform& rect) {
    const eng::Rect r = rect.ScreenRect();
    const float screenW = static_cast<float>(eng::Screen::width());
    const float screenH = static_cast<float>(eng::Screen::height());
    // UI rectangles grow upwards, so the top edge is flipped: with a screen 1920 high and yMax
    // 1800, y becomes 120.
    return {r.xMin(), screenH - r.yMax(), r.width, r.height, screenW, screenH};
}

// The bounds of an object that lays out a UI rectangle, in its canvas's
// units: its RectTransform's, or the whole canvas for a canvas without one.
eng::Rect CanvasBounds(const eng::GameObject& g) {
    if (const auto* rt = g.GetComponent<eng::RectTransform>()) return rt->CanvasRect();
    if (const auto* canvas = g.GetComponent<eng::Canvas>()) {
        const eng::Vector2 size = canvas->size();
        return {0, 0, size.x, size.y};
    }
    return {};
}

bool LaysOutRect(const eng::GameObject& g) {
    return g.GetComponent<eng::RectTransform>() || g.GetComponent<eng::Canvas>();
}

}  // namespace

// ---- result handler -----------------------------------------------------------------

void ADResultHandler::OnResult(eng::AdResult code) const {
    switch (code) {
        case eng::AdResult::NotReady:
            if (notLoaded_) notLoaded_();
            break;
        case eng::AdResult::Success:
            if (success_) success_();
            break;
        case eng::AdResult::Failed:
            if (failed_) failed_();
            break;
        default:  // a code this game does not know grants nothing
            break;
    }
}

// ---- videos and plaques -----------------------------------------------------------------

void AD::OpenVideo(std::string_view position, Action success, Action failed, Action notLoaded) {
    if (isSkipVideo) {
        // Here the action runs inside the call, before it returns, so callers must be ready for
        // the reward at once.
        if (success) success();
        return;
    }
    ADResultHandler handler(std::move(success), std::move(failed), std::move(notLoaded));
    Sdk().OpenAd(position, nullptr, [handler = std::move(handler)](eng::AdResult r) { handler.OnResult(r); });
}

bool AD::IsVideoReady(std::string_view position) { return isSkipVideo || Sdk().IsAdReady(position); }

void AD::OpenPlaque(std::string_view position) {
    if (position.empty() || isSkipVideo) return;
    Sdk().OpenAd(position, nullptr, [](eng::AdResult) {});
}

void AD::OpenPlaque(std::string_view position, Action success, Action failed, Action notLoaded) {
    OpenVideo(position, std::move(success), std::move(failed), std::move(notLoaded));
}

void AD::OpenPlaque_byLevel(std::string_view position, int level) {
    if (position.empty() || level <= 0 || isSkipVideo) return;
    // The channel's rule is asked last, after the cheap refusals, and the plaque then opens with
    // its result ignored.
    if (!Sdk().MayOpenAtLevel(position, level)) return;
    OpenPlaque(position);
}

void AD::ClosePlaque(std::string_view position) {
    if (!position.empty()) Sdk().CloseAd(position);
}

void AD::CloseAD(std::string_view position) { ClosePlaque(position); }

// ---- banner ---------------------------------------------------------------------------------

void AD::OpenBanner() {
    if (isSkipVideo || haveOpenedBanner) return;
    Sdk().OpenAd(ADData::Banner, nullptr, {});
    // Set whatever the SDK answers, so a banner that fails is not requested again until
    // CloseBanner clears the flag.
    haveOpenedBanner = true;
}

void AD::CloseBanner() {
    haveOpenedBanner = false;
    Sdk().CloseAd(ADData::Banner);
}

// ---- native message panel ---------------------------------------------------------------------

void AD::OpenMSGRect(const eng::RectTransform& rect) {
    if (isSkipVideo) return;
    Sdk().OpenNativeAd(ADData::load_msg, ScreenPlace(rect), false);
    loadMsgOpened_ = true;
}

void AD::OpenLoadMsg(float rate, bool autoScaleUp) { OpenLoadMsgShaped(rate, autoScaleUp, false); }

void AD::OpenLoadMsg_4_3(float rate, bool autoScaleUp) { OpenLoadMsgShaped(rate, autoScaleUp, true); }

void AD::OpenLoadMsgShaped(float rate, bool autoScaleUp, bool fourByThree) {
    if (isSkipVideo) return;
    const int screenW = eng::Screen::width();
    const int screenH = eng::Screen::height();
    // On a screen wider than 16:9 the panel is sized against the 16:9 part of it.
    int width = screenW;
    const float shape = static_cast<float>(screenH) / static_cast<float>(screenW);
    // For example, 1200 by 1600 has a shape of 1.33, so the panel is sized against a width of 900
    // instead of 1200.
    if (screenRate169 > shape) width = static_cast<int>(std::lrint(static_cast<float>(screenH) / screenRate169));
    // At 1080 by 2400 the shape is 2.22, so a rate of 0.5 grows to about 0.94. Growth comes before
    // the 0.2 limit, so a small rate can still pass it.
    if (rate < 1 && autoScaleUp && shape > screenRate169) rate += shape - screenRate169;
    if (!(rate >= 0)) return;  // also refuses NaN
    rate = std::min(rate, 1.0f);
    if (rate < 0.2f) return;
    const int side = static_cast<int>(std::floor(rate * static_cast<float>(width)));
    eng::NativeAdRect place;
    // The margin is 20 pixels on each side. At 1080 by 1920 with rate 1, side is 1080, w and h are
    // 1040, x is 20 and y is 860, so the panel ends at 1900.
    int w = side - 40;
    int h = w;
    int y = screenH - side + 20;
    if (fourByThree) {
        const int quarter = w / 4;
        h = w - quarter;
        // Moving the top down by the height removed keeps the bottom edge in place: with w 1040,
        // quarter is 260, h is 780 and y is 1120, which again ends at 1900.
        y = screenH + quarter - side + 20;
    }
    place.x = static_cast<float>((screenW - side) / 2 + 20);
    place.y = static_cast<float>(y);
    place.width = static_cast<float>(w);
    place.height = static_cast<float>(h);
    place.windowWidth = static_cast<float>(screenW);
    place.windowHeight = static_cast<float>(screenH);
    Sdk().OpenNativeAd(ADData::load_msg, place, false);
    loadMsgOpened_ = true;
}

void AD::CloseLoadMsg() {
    Sdk().CloseAd(ADData::load_msg);
    loadMsgOpened_ = false;
}

// ---- mini video ----------------------------------------------------------------------------------

void AD::ShowHutui() {
    if (NetServe::isOppoChanel) return;
    eng::World* world = eng::World::current();
    if (!world) return;
    if (AdHutui* holder = world->FindObjectOfType<AdHutui>()) holder->OpenHutui();
}

void AD::OpenHutuiRect(const eng::RectTransform& rect) { Sdk().OpenNativeAd(ADData::Hutui, ScreenPlace(rect), true); }

void AD::OpenHutui(const eng::RectTransform& rect) {
    // The root is the outermost object above it that still lays out a UI
    // rectangle: its canvas.
    const eng::GameObject* root = rect.gameObject();
    // The walk stops at the first parent without a rectangle or canvas, even if another canvas
    // lies further up.
    for (const eng::Transform* p = root->transform().parent(); p && LaysOutRect(*p->gameObject()); p = p->parent())
        root = p->gameObject();
    const eng::Rect own = rect.CanvasRect();
    // With no such parent the rectangle is measured against itself, giving position 0, 0 and a
    // window of its own size.
    const eng::Rect space = root == rect.gameObject() ? own : CanvasBounds(*root);
    // In a canvas of 1080 by 1920 starting at 0, 0, a rectangle with xMin 100 and yMax 1820 gives
    // x 100 and y 100.
    OpenHutui(own.xMin() - space.xMin(), space.yMax() - own.yMax(), own.width, own.height, space.width,
              space.height);
}

void AD::OpenHutui(eng::Vector2 position, eng::Vector2 size, eng::Vector2 windowSize) {
    OpenHutui(position.x, position.y, size.x, size.y, windowSize.x, windowSize.y);
}

void AD::OpenHutui(float x, float y, float width, float height, float windowWidth, float windowHeight) {
    Sdk().OpenNativeAd(ADData::Hutui, {x, y, width, height, windowWidth, windowHeight}, true);
}

void AD::CloseHutui() {
    if (NetServe::isOppoChanel) return;
    Sdk().CloseAd(ADData::Hutui);
}

void AD::HideHutui(bool /*willRestore*/) { CloseHutui(); }

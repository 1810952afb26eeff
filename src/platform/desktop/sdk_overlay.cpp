/*
 * Paints simulated ads and toasts over the frame and claims the pointer presses that land on them.
 * Draw reads the state of the two simulated SDKs from the World on each call and stores the frame
 * size; the hit tests rebuild their rectangles from that size with the same helpers, so what is
 * pressed matches what was last drawn. A press goes through PointerDown, PointerMove and
 * PointerUp, which share the capture flags. Closing an ad is handed to the InputService, and the
 * overlay itself keeps no ad state.
 */
#include "platform/desktop/sdk_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/channel_sdk.h"
#include "platform/desktop/name_keywords.h"
#include "platform/input.h"
#include "platform/mediation_sdk.h"
#include "platform/world.h"

namespace eng::desktop {

namespace {

// Includes the fade, which takes up the last 0.3 seconds.
constexpr double kToastSeconds = 2.0;
constexpr float kBannerHeight = 150;  // reference units

// Takes two opposite corners in either order, so it suits axis-aligned quads alone. The right and
// top edges are excluded: a point on the border of two touching quads belongs to one of them, and
// an empty quad contains nothing.
bool Inside(const Quad& q, Vector2 p) {
    const float x0 = std::min(q[0].x, q[2].x), x1 = std::max(q[0].x, q[2].x);
    const float y0 = std::min(q[0].y, q[2].y), y1 = std::max(q[0].y, q[2].y);
    return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
}

// A native ad's rectangle in screen pixels (its own y runs down from the top).
Quad NativeQuad(const NativeAdRect& r, int width, int height) {
    // The rectangle is in units of its own window, so it is scaled to the framebuffer; a window
    // size of zero falls back to 1:1. For a 540 x 960 window on 1080 x 1920 pixels, a 100 x 50
    // rectangle at (10, 20) becomes 200 x 100 with its lower left corner at (20, 1920 - 40 - 100 =
    // 1780).
    const float sx = r.windowWidth > 0 ? static_cast<float>(width) / r.windowWidth : 1.0f;
    const float sy = r.windowHeight > 0 ? static_cast<float>(height) / r.windowHeight : 1.0f;
    const float w = r.width * sx, h = r.height * sy;
    return AxisQuad(r.x * sx, static_cast<float>(height) - (r.y * sy) - h, w, h);
}

// Both SDKs share this one strip. It lies at the bottom unless the mediation banner is visible and
// asks for the top, so a channel banner on its own is at the bottom.
Quad BannerQuad(World& world, int width, int height, float scale) {
    const float h = kBannerHeight * scale;
    bool top = false;
    if (auto* m = world.GetService<SimMediationSdk>(); m && m->bannerVisible()) top = m->bannerPosition() == BannerPosition::Top;
    return AxisQuad(0, top ? static_cast<float>(height) - h : 0, static_cast<float>(width), h);
}

bool BannerUp(World& world) {
    auto* c = world.GetService<SimChannelSdk>();
    auto* m = world.GetService<SimMediationSdk>();
    return (c && !c->banners().empty()) || (m && m->bannerVisible());
}

}  // namespace

// Chooses between the two full-screen looks: true gives the panel, false the video. An empty
// position counts as a video.
bool IsPlaquePosition(std::string_view position) {
    // The channel names its rewarded positions "..._mfzs" (and "skin"); the
    // other full-screen positions ("game_win", "exit_game", "level_up" ...)
    // are interstitials.
    return !position.empty() && !NameKeywords(position).Any({"mfzs", "video", "reward", "double", "skin"});
}

// The smaller ratio wins, so that a 1080 x 1920 design fits whole: 1080 x 2400 pixels give min(1,
// 1.25) = 1, and 720 x 1280 give 0.667.
SdkOverlay::Layout SdkOverlay::LayoutFor(int width, int height) const {
    Layout l;
    l.width = width;
    l.height = height;
    l.scale = std::min(static_cast<float>(width) / 1080.0f, static_cast<float>(height) / 1920.0f);
    return l;
}

// Takes effect once, on the first call that finds the channel service; until then each Draw tries
// again. The max calls raise short ad times and leave longer ones as they are.
void SdkOverlay::Configure(World& world) {
    if (configured_) return;
    auto* channel = world.GetService<SimChannelSdk>();
    if (!channel) return;
    configured_ = true;
    channel->config().adSeconds = std::max(channel->config().adSeconds, kFullScreenSeconds);
    if (auto* m = world.GetService<SimMediationSdk>())
        m->config().interstitialSeconds = std::max(m->config().interstitialSeconds, kFullScreenSeconds);
}

namespace {
// The mediation SDK's interstitial on screen, or null.
SimMediationSdk* MediationInterstitial(World& world) {
    auto* m = world.GetService<SimMediationSdk>();
    return m && !m->interstitialShowing().empty() ? m : nullptr;
}
}  // namespace

bool SdkOverlay::covering(World& world) const {
    auto* c = world.GetService<SimChannelSdk>();
    return (c && c->showingAd()) || MediationInterstitial(world);
}

// Shared by Draw and the pointer methods, so its choice between panel and video must agree with
// the one in Draw: a channel ad decides by its position, and the mediation interstitial counts
// when no channel ad is showing.
Quad SdkOverlay::CloseButton(World& world) const {
    const Layout l = LayoutFor(width_, height_);
    const float s = l.scale, size = 110 * s;
    auto* c = world.GetService<SimChannelSdk>();
    const bool plaque = (c && c->showingAd() && IsPlaquePosition(c->showingAd()->position)) ||
                        (!(c && c->showingAd()) && MediationInterstitial(world));
    // Half the panel's size plus the screen centre gives the button's centre. At 1080 x 1920 that
    // is (540 + 430, 960 + 560) = (970, 1520), the corner of the 860 x 1120 panel Draw paints;
    // change both together.
    if (plaque) {
        // On the panel's top-right corner.
        const float px = static_cast<float>(width_) * 0.5f + 430 * s, py = static_cast<float>(height_) * 0.5f + 560 * s;
        return AxisQuad(px - size * 0.5f, py - size * 0.5f, size, size);
    }
    // The video look has its button at the top left, since the countdown ring takes the top right.
    return AxisQuad(40 * s, static_cast<float>(height_) - 40 * s - size, size, size);
}

// A full-screen ad claims every point, also those outside its panel, so nothing beneath it gets
// the press.
bool SdkOverlay::OverAnything(World& world, Vector2 p) const {
    if (covering(world)) return true;
    const Layout l = LayoutFor(width_, height_);
    if (BannerUp(world) && Inside(BannerQuad(world, width_, height_, l.scale), p)) return true;
    if (auto* c = world.GetService<SimChannelSdk>())
        for (const auto& n : c->nativeAds())
            if (n.shown && Inside(NativeQuad(n.rect, width_, height_), p)) return true;
    return false;
}

// Decides the owner of the whole gesture. A press that starts on the overlay stays with it when
// the finger slides off, and one that starts elsewhere is not taken over midway.
bool SdkOverlay::PointerDown(World& world, Vector2 p) {
    captured_ = OverAnything(world, p);
    pressedClose_ = captured_ && covering(world) && Inside(CloseButton(world), p);
    return captured_;
}

bool SdkOverlay::PointerMove(World&, Vector2) { return captured_; }

bool SdkOverlay::PointerUp(World& world, Vector2 p) {
    if (!captured_) return false;
    captured_ = false;
    // Closing needs both press and release on the button. The ad is checked again because it may
    // have ended in between, and the button's place depends on which ad is showing.
    if (pressedClose_ && covering(world) && Inside(CloseButton(world), p)) {
        // Through the input path, so that a recording sees the press.
        if (auto* input = world.GetService<InputService>()) input->CloseAd();
    }
    pressedClose_ = false;
    return true;
}

void SdkOverlay::Draw(World& world, int width, int height) {
    // Stored before the early return below, because CloseButton and the hit tests work from these
    // members.
    width_ = width;
    height_ = height;
    Configure(world);
    auto* channel = world.GetService<SimChannelSdk>();
    auto* mediation = world.GetService<SimMediationSdk>();
    if (!channel && !mediation) return;
    const Layout l = LayoutFor(width, height);
    const float s = l.scale;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const double now = world.time().realtimeSinceStartup;
    UiPainter& p = *painter_;
    p.Begin(width, height);
    ShapeStyle rounded;
    rounded.shape = Shape::Rounded;
    rounded.radius = 32 * s;
    UiPainter::TextStyle text;

    // The rectangle is in pixels, but the font size is in reference units and is scaled here. All
    // calls reuse one text style, so each field that varies is set anew every time.
    auto label = [&](std::string_view t, float x, float y, float w, float h, float size, Color c,
                     TextAnchor a = TextAnchor::MiddleCenter) {
        text.pixelSize = ClampFontPixels(size * s);
        text.alignment = a;
        text.shadow = false;
        p.Text(t, AxisQuad(x, y, w, h), w, h, c, text);
    };

    // Native ads and the mini video.
    if (channel)
        for (const auto& n : channel->nativeAds()) {
            if (!n.shown) continue;
            const Quad q = NativeQuad(n.rect, width, height);
            const float w = q[2].x - q[0].x, h = q[2].y - q[0].y;
            // Written as a negation so that a NaN size is skipped as well as a tiny one.
            if (!(w > 2 && h > 2)) continue;
            ShapeStyle frame = rounded;
            // Small ads get smaller corners and a thinner border, so that the inner fill keeps a
            // positive size: at 100 x 50 pixels the radius is at most 10 and the inset at most 5.
            frame.radius = std::min(rounded.radius, std::min(w, h) * 0.2f);
            p.Fill(q, {0.16f, 0.18f, 0.24f, 0.96f}, frame);
            const float inset = std::min(6 * s, std::min(w, h) * 0.1f);
            p.Fill(AxisQuad(q[0].x + inset, q[0].y + inset, w - 2 * inset, h - 2 * inset), {0.96f, 0.97f, 1.0f, 1}, frame);
            const bool mini = NameKeywords(n.position).Any({"mini", "video", "hutui"});
            if (GLuint icon = gpu_->SpriteTexture(mini ? "play" : "gift")) {
                const float side = std::min(w, h) * 0.4f;
                const Color tint = mini ? Color{0.35f, 0.5f, 0.95f, 1} : Color::white();
                // Y runs upwards, so the icon fills 0.42 to 0.82 of the height and the caption
                // lies below it, from 0.08 to 0.38.
                p.Picture(AxisQuad(q[0].x + (w - side) * 0.5f, q[0].y + h * 0.42f, side, side), icon, tint);
            }
            label(mini ? "小视频" : "精彩推荐", q[0].x, q[0].y + h * 0.08f, w, h * 0.3f, 34, {0.2f, 0.22f, 0.3f, 1});
        }

    // The banner.
    if (BannerUp(world)) {
        const Quad q = BannerQuad(world, width, height, s);
        p.Fill(q, {0.11f, 0.12f, 0.16f, 0.97f});
        p.Fill(AxisQuad(q[0].x, q[1].y - 3 * s, W, 3 * s), {0.36f, 0.55f, 1.0f, 1});
        ShapeStyle badge = rounded;
        badge.radius = 12 * s;
        p.Fill(AxisQuad(30 * s, q[0].y + 45 * s, 90 * s, 60 * s), {1.0f, 0.78f, 0.2f, 1}, badge);
        label("广告", 30 * s, q[0].y + 45 * s, 90 * s, 60 * s, 34, {0.1f, 0.1f, 0.12f, 1});
        label("横幅广告", 150 * s, q[0].y, W - 180 * s, kBannerHeight * s, 40, {0.92f, 0.94f, 1.0f, 1}, TextAnchor::MiddleLeft);
    }

    // Toasts.
    if (channel && !channel->toasts().empty()) {
        // Just the newest toast is shown; a newer one replaces it at once.
        const auto& t = channel->toasts().back();
        const double age = now - t.shownAt;
        if (age >= 0 && age < kToastSeconds) {
            // Opaque until age 1.7, then fading to nothing at 2.0: at age 1.85 the alpha is 0.15 /
            // 0.3 = 0.5. It is applied to both the pill and its text.
            const float a = static_cast<float>(std::min(1.0, (kToastSeconds - age) / 0.3));
            const float w = std::min(W * 0.86f, 900 * s), h = 110 * s;
            ShapeStyle pill;
            pill.shape = Shape::Rounded;
            pill.radius = h * 0.5f;
            p.Fill(AxisQuad((W - w) * 0.5f, H * 0.2f, w, h), {0.08f, 0.08f, 0.1f, 0.85f * a}, pill);
            label(t.text, (W - w) * 0.5f + 30 * s, H * 0.2f, w - 60 * s, h, 38, {1, 1, 1, a});
        }
    }

    // The full-screen ad covers everything: the channel's, else the
    // mediation SDK's interstitial.
    const auto* channelAd = channel ? channel->showingAd() : nullptr;
    // At most one of the two pointers is set, the channel's ad going first. The lines below rely
    // on this: when inter is null, channelAd is not.
    SimMediationSdk* inter = channelAd ? nullptr : MediationInterstitial(world);
    if (channelAd || inter) {
        const double left = std::max(0.0, channelAd ? channel->showingSecondsLeft() : inter->interstitialSecondsLeft());
        const bool plaque = inter || IsPlaquePosition(channelAd->position);
        p.Fill(AxisQuad(0, 0, W, H), {0.02f, 0.02f, 0.04f, plaque ? 0.72f : 0.95f});
        if (plaque) {
            const float pw = 860 * s, ph = 1120 * s;
            const float x = (W - pw) * 0.5f, y = (H - ph) * 0.5f;
            p.Fill(AxisQuad(x, y - 12 * s, pw, ph), {0, 0, 0, 0.35f}, rounded);
            p.Fill(AxisQuad(x, y, pw, ph), {0.98f, 0.98f, 1.0f, 1}, rounded);
            ShapeStyle inner = rounded;
            inner.radius = 22 * s;
            p.Fill(AxisQuad(x + 40 * s, y + 200 * s, pw - 80 * s, ph - 400 * s), {0.33f, 0.52f, 0.98f, 1}, inner);
            if (GLuint icon = gpu_->SpriteTexture("gift"))
                p.Picture(AxisQuad(W * 0.5f - 150 * s, y + 380 * s, 300 * s, 300 * s), icon, {1, 1, 1, 1});
            label("广告", x, y + ph - 180 * s, pw, 140 * s, 56, {0.15f, 0.16f, 0.22f, 1});
            // Rounded up, so 2.1 seconds left reads 3 and 0 is never counted. A channel ad on the
            // panel shows the close hint from the start.
            label(inter && left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) + " 秒后可关闭"
                                    : std::string("点击右上角 × 关闭"),
                  x, y + 50 * s, pw, 120 * s, 38, {0.45f, 0.47f, 0.55f, 1});
        } else {
            // The "video": a soft gradient whose colours drift.
            const float t = static_cast<float>(now);
            const float vh = 1100 * s, vy = (H - vh) * 0.5f;
            constexpr int kBands = 32;
            for (int i = 0; i < kBands; ++i) {
                const float k = static_cast<float>(i) / kBands;
                // Not a colour wheel angle but a phase: it shifts with the band and swings slowly
                // with time, and the three channels read it about a third of a turn apart. Their
                // offsets and amplitudes keep each within 0..1, red for instance between 0.1 and
                // 0.8.
                const float hue = 0.55f + 0.25f * k + 0.08f * std::sin(t * 0.8f + k * 3);
                const Color c{0.45f + 0.35f * std::sin(6.28f * hue), 0.5f + 0.3f * std::sin(6.28f * (hue + 0.33f)),
                              0.7f + 0.25f * std::sin(6.28f * (hue + 0.66f)), 1};
                // Each band is one pixel taller than its share, so that rounding leaves no gaps
                // between neighbours.
                p.Fill(AxisQuad(0, vy + vh * k, W, vh / kBands + 1), c);
            }
            if (GLuint icon = gpu_->SpriteTexture("play"))
                p.Picture(AxisQuad(W * 0.5f - 160 * s, H * 0.5f - 120 * s, 320 * s, 240 * s), icon, {1, 1, 1, 0.9f});
            label("激励视频", 0, vy + vh + 60 * s, W, 120 * s, 64, {1, 1, 1, 1});
            label(left > 0 ? "看完视频即可领取奖励" : "奖励已领取！", 0, vy - 180 * s, W, 120 * s, 40,
                  {0.85f, 0.88f, 1.0f, 1});
            // The countdown: a ring that empties, with the seconds inside.
            const float cs = 130 * s;
            const Quad ring = AxisQuad(W - 40 * s - cs, H - 40 * s - cs, cs, cs);
            ShapeStyle disc;
            disc.shape = Shape::Ellipse;
            p.Fill(ring, {0, 0, 0, 0.5f}, disc);
            ShapeStyle arc;
            arc.shape = Shape::Ring;
            arc.ringWidth = 10 * s;
            arc.fillMethod = static_cast<int>(FillMethod::Radial360);
            arc.fillOrigin = 2;
            // The clamp keeps the ring full while more than kFullScreenSeconds remain, which a
            // longer configured ad time allows.
            arc.fillAmount = static_cast<float>(std::clamp(left / kFullScreenSeconds, 0.0, 1.0));
            p.Fill(ring, {1.0f, 0.8f, 0.2f, 1}, arc);
            label(std::to_string(static_cast<int>(std::ceil(left))), ring[0].x, ring[0].y, cs, cs, 56, {1, 1, 1, 1});
        }
        // The close button.
        const Quad close = CloseButton(world);
        ShapeStyle disc;
        disc.shape = Shape::Ellipse;
        p.Fill(close, plaque ? Color{0.2f, 0.21f, 0.27f, 1} : Color{0, 0, 0, 0.55f}, disc);
        if (GLuint cross = gpu_->SpriteTexture("close")) {
            const float w = close[2].x - close[0].x;
            p.Picture(AxisQuad(close[0].x + w * 0.2f, close[0].y + w * 0.2f, w * 0.6f, w * 0.6f), cross, {1, 1, 1, 1});
        }
    }
    p.End();
}

}  // namespace eng::desktop

/*
 * Turns UI properties into tweens: each function gives the tween service a target component, a
 * getter, a setter, an end value and a duration, and returns the handle it gets back. Nothing is
 * written to the component here; new values reach it later through the setter lambda. The
 * single-axis functions animate one part of a larger value and must preserve the rest.
 */
#include "platform/tween.h"
#include "platform/ui.h"

namespace eng {

// The getters and setters capture the component by reference: the tween
// service calls them only while the component is alive.

TweenHandle UITween::Fade(CanvasGroup& g, float alpha, float duration) {
    return Tween::To(&g, [&g] { return g.alpha(); }, [&g](float a) { g.SetAlpha(a); }, alpha, duration);
}

// The accessors carry the whole colour while the end value is one float, hence ToAlpha instead of
// To.
TweenHandle UITween::Fade(Graphic& g, float alpha, float duration) {
    return Tween::ToAlpha(&g, [&g] { return g.color(); }, [&g](Color c) { g.SetColor(c); }, alpha, duration);
}

TweenHandle UITween::ColorTo(Graphic& g, Color to, float duration) {
    return Tween::To(&g, [&g] { return g.color(); }, [&g](Color c) { g.SetColor(c); }, to, duration);
}

TweenHandle UITween::AnchorPos(RectTransform& rt, Vector2 to, float duration) {
    return Tween::To(&rt, [&rt] { return rt.anchoredPosition(); }, [&rt](Vector2 p) { rt.SetAnchoredPosition(p); },
                     to, duration);
}

TweenHandle UITween::AnchorPosX(RectTransform& rt, float to, float duration) {
    // The setter rereads y on each call instead of capturing it once, so an AnchorPosY tween on
    // the same transform can run alongside without being overwritten.
    return Tween::To(&rt, [&rt] { return rt.anchoredPosition().x; },
                     [&rt](float x) { rt.SetAnchoredPosition({x, rt.anchoredPosition().y}); }, to, duration);
}

TweenHandle UITween::AnchorPosY(RectTransform& rt, float to, float duration) {
    return Tween::To(&rt, [&rt] { return rt.anchoredPosition().y; },
                     [&rt](float y) { rt.SetAnchoredPosition({rt.anchoredPosition().x, y}); }, to, duration);
}

TweenHandle UITween::SizeDelta(RectTransform& rt, Vector2 to, float duration) {
    return Tween::To(&rt, [&rt] { return rt.sizeDelta(); }, [&rt](Vector2 s) { rt.SetSizeDelta(s); }, to, duration);
}

TweenHandle UITween::FillAmount(Image& image, float to, float duration) {
    return Tween::To(&image, [&image] { return image.fillAmount(); }, [&image](float f) { image.SetFillAmount(f); },
                     to, duration);
}

}  // namespace eng

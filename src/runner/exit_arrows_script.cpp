/*
 * Plays a repeating wave over three arrows. Start caches the renderers and the first arrow's
 * resting look, then sets ready, without which Update does nothing. Update counts time and starts
 * one scale-up routine per arrow, and a scale-up that runs to its end starts the scale-down of the
 * same index. Arrows and arrowRenderers are matched by index throughout.
 */
#include "runner/exit_arrows_script.h"

#include <algorithm>

#include "platform/scheduler.h"
#include "platform/time.h"

namespace {

// Longer than the slowest arrow's cycle, 0.1 s of delay plus two steps of 0.2 s. ScaleUp
// multiplies the scale it finds, so overlapping waves would stretch an arrow that is already
// stretched.
constexpr float kWaveSeconds = 0.7f;   // a new wave this often
constexpr float kStepSeconds = 0.2f;   // each scale-up and each scale-down
constexpr int kArrowCount = 3;

}  // namespace

eng::Transform* ExitArrowsScript::ArrowTransform(int index) const {
    if (index < 0 || index >= static_cast<int>(Arrows.size())) return nullptr;
    eng::GameObject* arrow = Arrows[static_cast<size_t>(index)].get();
    return arrow ? &arrow->transform() : nullptr;
}

eng::MeshRenderer* ExitArrowsScript::ArrowRenderer(int index) const {
    if (index < 0 || index >= static_cast<int>(arrowRenderers.size())) return nullptr;
    return arrowRenderers[static_cast<size_t>(index)].get();
}

void ExitArrowsScript::Start() {
    arrowRenderers.clear();
    for (const auto& ref : Arrows) {
        eng::GameObject* arrow = ref.get();
        eng::MeshRenderer* r = arrow ? arrow->GetComponent<eng::MeshRenderer>() : nullptr;
        if (arrow && !r) r = arrow->GetComponentInChildren<eng::MeshRenderer>(true);
        // An entry is added even when no renderer was found, which keeps the indices in step with
        // Arrows.
        arrowRenderers.emplace_back(r);
    }
    if (eng::MeshRenderer* first = ArrowRenderer(0)) {
        defaultColor = first->material()->color();
        defaultColor.a = 0;
    }
    if (eng::Transform* first = ArrowTransform(0)) defaultScale = first->localScale();
    WaitTime = kWaveSeconds;
    ready = true;
}

void ExitArrowsScript::Update() {
    if (!ready) return;
    WaitTimeCounter += eng::time().deltaTime;
    // The tolerance lets a counter that rounding has left just below WaitTime start the wave now
    // rather than a frame later.
    if (WaitTimeCounter + eng::kStepTolerance < WaitTime) return;
    StartCoroutine(ScaleUpArrow1());
    StartCoroutine(ScaleUpArrow2());
    StartCoroutine(ScaleUpArrow3());
    WaitTimeCounter = 0;
}

eng::Routine ExitArrowsScript::ScaleUpArrow1() { return ScaleUp(0, 0.0f, 2.0f); }
eng::Routine ExitArrowsScript::ScaleUpArrow2() { return ScaleUp(1, 0.05f, 3.0f); }
eng::Routine ExitArrowsScript::ScaleUpArrow3() { return ScaleUp(2, 0.1f, 5.0f); }
eng::Routine ExitArrowsScript::ScaleDownArrow1() { return ScaleDown(0); }
eng::Routine ExitArrowsScript::ScaleDownArrow2() { return ScaleDown(1); }
eng::Routine ExitArrowsScript::ScaleDownArrow3() { return ScaleDown(2); }

eng::Routine ExitArrowsScript::ScaleUp(int index, float delay, float zFactor) {
    if (delay > 0) co_await eng::WaitForSeconds{delay};
    eng::Transform* arrow = ArrowTransform(index);
    if (!arrow) co_return;
    eng::MeshRenderer* renderer = ArrowRenderer(index);
    eng::Vector3 scale = arrow->localScale();
    // Only z grows: an arrow at z 1 aims for 2, 3 or 5, depending on its index.
    const eng::Vector3 targetScale{scale.x, scale.y, scale.z * zFactor};
    eng::Color targetColor = renderer ? renderer->material()->color() : eng::Color{};
    targetColor.a = 1;
    // Each frame moves a fraction of the remaining way, so the target is
    // approached rather than met.
    for (float elapsed = 0; elapsed < kStepSeconds; elapsed += eng::time().deltaTime) {
        // Looked up again after each wait, because the arrow may have been destroyed while the
        // routine was suspended.
        if (!(arrow = ArrowTransform(index))) co_return;
        // With frames of 0.05 s, t runs through about 0, 0.25, 0.5 and 0.75, which leaves 1, 0.75,
        // 0.375 and 0.094 of the original distance.
        const float t = std::clamp(elapsed / kStepSeconds, 0.0f, 1.0f);
        arrow->SetLocalScale(eng::Vector3::Lerp(arrow->localScale(), targetScale, t));
        if ((renderer = ArrowRenderer(index)))
            renderer->material()->SetColor(eng::Color::Lerp(renderer->material()->color(), targetColor, t));
        co_await eng::WaitNextFrame{};
    }
    switch (index) {
        case 0: StartCoroutine(ScaleDownArrow1()); break;
        case 1: StartCoroutine(ScaleDownArrow2()); break;
        default: StartCoroutine(ScaleDownArrow3()); break;
    }
}

eng::Routine ExitArrowsScript::ScaleDown(int index) {
    for (float elapsed = 0; elapsed < kStepSeconds; elapsed += eng::time().deltaTime) {
        eng::Transform* arrow = ArrowTransform(index);
        if (!arrow) co_return;
        const float t = std::clamp(elapsed / kStepSeconds, 0.0f, 1.0f);
        arrow->SetLocalScale(eng::Vector3::Lerp(arrow->localScale(), defaultScale, t));
        if (eng::MeshRenderer* renderer = ArrowRenderer(index))
            renderer->material()->SetColor(eng::Color::Lerp(renderer->material()->color(), defaultColor, t));
        co_await eng::WaitNextFrame{};
    }
    // The steps stop short of their target, so the colour is set outright to make the arrow fully
    // transparent.
    if (eng::MeshRenderer* renderer = ArrowRenderer(index)) renderer->material()->SetColor(defaultColor);
}

void ExitArrowsScript::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "Arrows", Arrows);
    eng::Field(v, "WaitTime", WaitTime);
    eng::Field(v, "isActive", isActive);
}

void ExitArrowsScript::CheckRules(eng::RuleChecker& r) const {
    r.Require(Arrows.size() == kArrowCount, "Arrows", "needs exactly three arrows");
}

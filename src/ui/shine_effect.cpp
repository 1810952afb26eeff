/*
 * Places the stripe at its start, then loops a sequence of two sweeps and a rest until the
 * component is disabled.
 */
#include "ui/shine_effect.h"

#include "platform/ui.h"

void ShineEffect::OnEnable() {
    eng::GameObject* stripe = shineEffectTarget.get();
    if (!stripe) return;
    // Stops a sequence left from an earlier enable, which would otherwise fight the new one over
    // the same x.
    shineSequence.Kill();
    // A UI stripe is placed by its anchored position, another object by its local one; only x
    // changes.
    if (auto* rt = stripe->GetComponent<eng::RectTransform>()) {
        rt->SetAnchoredPosition({shineStartX, rt->anchoredPosition().y});
    } else {
        eng::Vector3 p = stripe->transform().localPosition();
        p.x = shineStartX;
        stripe->transform().SetLocalPosition(p);
    }
    eng::Transform& t = stripe->transform();
    shineSequence = eng::Tween::Sequence(stripe)
                        .Append(eng::Tween::LocalMoveX(t, shineEndX, kSweepSeconds))
                        .Append(eng::Tween::LocalMoveX(t, shineStartX, kSweepSeconds))
                        .AppendInterval(kRestSeconds);
    // Restart causes no jump, because the second sweep already ends at shineStartX.
    shineSequence.SetLoops(-1, eng::LoopType::Restart).SetAutoKill(false);
}

void ShineEffect::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "shineEffectTarget", shineEffectTarget);
    eng::Field(v, "shineStartX", shineStartX);
    eng::Field(v, "shineEndX", shineEndX);
}

void ShineEffect::CheckRules(eng::RuleChecker& r) const { r.Require(shineEffectTarget.get() != nullptr, "shineEffectTarget", "must name the shine stripe"); }

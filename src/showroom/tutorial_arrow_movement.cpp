/*
 * Builds one endless up-and-down tween when the object is enabled, working on the anchored
 * position if there is a RectTransform and on the local position otherwise.
 */
#include "showroom/tutorial_arrow_movement.h"

#include "platform/ui.h"

void TutorialArrowMovement::OnEnable() {
    // Building again on a later enable would take a point in mid-bob as the new rest position, and
    // the arrow would creep upwards.
    if (arrowSequence.IsActive()) return;
    arrowSequence = eng::Tween::Sequence(gameObject());
    if (auto* rect = gameObject()->GetComponent<eng::RectTransform>()) {
        // On a canvas, by its anchored position: its local position follows
        // the layout, which may not have placed it yet.
        const eng::Vector2 at = rect->anchoredPosition();
        defaultYPos = at.y;
        newPos = {at.x, at.y + kBobHeight, 0};
        eng::Ref<eng::RectTransform> r(rect);
        arrowSequence.Append(eng::Tween::To(
            gameObject(), [r] { return r ? r->anchoredPosition() : eng::Vector2{}; },
            [r](eng::Vector2 p) {
                if (r) r->SetAnchoredPosition(p);
            },
            eng::Vector2{newPos.x, newPos.y}, kBobSeconds));
    } else {
        const eng::Vector3 at = transform().localPosition();
        defaultYPos = at.y;
        newPos = {at.x, at.y + kBobHeight, at.z};
        arrowSequence.Append(eng::Tween::LocalMove(transform(), newPos, kBobSeconds));
    }
    // From a rest height of 100 the arrow eases to 130 in 0.7 s and returns in another 0.7 s.
    arrowSequence.SetEase(eng::Ease::InSine).SetLoops(-1, eng::LoopType::Yoyo).SetAutoKill(false);
}

void TutorialArrowMovement::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "startPos", startPos);
    eng::Field(v, "newPos", newPos);
    eng::Field(v, "defaultYPos", defaultYPos);
}

#include "showroom/tutorial_arrow_movement.h"

#include "platform/ui.h"

void TutorialArrowMovement::OnEnable() {
    if (arrowSequence.IsActive()) return;
    eng::Vector2 anchored{transform().localPosition().x, transform().localPosition().y};
    if (auto* rect = gameObject()->GetComponent<eng::RectTransform>()) anchored = rect->anchoredPosition();
    defaultYPos = anchored.y;
    newPos = {anchored.x, anchored.y + kBobHeight, 0};
    arrowSequence = eng::Tween::Sequence(gameObject());
    arrowSequence.Append(eng::Tween::LocalMove(transform(), newPos, kBobSeconds))
        .SetEase(eng::Ease::InSine)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetAutoKill(false);
}

void TutorialArrowMovement::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "startPos", startPos);
    eng::Field(v, "newPos", newPos);
    eng::Field(v, "defaultYPos", defaultYPos);
}

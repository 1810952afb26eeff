/*
 * Replaces the gate's picture at start with the entry of the showroom's coating list that
 * carCoatingIndex selects, and keeps the authored picture when the showroom, the renderer or the
 * entry is absent.
 */
#include "runner/car_coating_gate.h"

#include "core/game_manager.h"
#include "platform/render.h"
#include "showroom/showroom_controller.h"

void CarCoatingGate::Start() {
    GameManager* hub = GameManager::instance.get();
    ShowroomController* showroom = hub ? hub->showroomController.get() : nullptr;
    eng::SpriteRenderer* sprite = colorSpriteRenderer.get();
    if (!showroom || !sprite) return;
    const auto& sprites = showroom->coatingSpriteList;
    // The sign is tested first, because the cast to size_t would turn -1 into a huge index.
    if (carCoatingIndex >= 0 && static_cast<size_t>(carCoatingIndex) < sprites.size())
        sprite->SetSprite(sprites[static_cast<size_t>(carCoatingIndex)]);
}

void CarCoatingGate::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "carCoatingIndex", carCoatingIndex);
    eng::Field(v, "colorSpriteRenderer", colorSpriteRenderer);
}

void CarCoatingGate::CheckRules(eng::RuleChecker& r) const {
    r.Require(carCoatingIndex >= 0, "carCoatingIndex", "must not be negative");
}

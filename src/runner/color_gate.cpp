/*
 * Looks up one colour of the showroom's list at start and hands it to the spray particles and to
 * the plane's material. The lookup is not repeated, so the hub and its showroom must be reachable
 * when Start runs.
 */
#include "runner/color_gate.h"

#include "core/game_manager.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "runner/player_controller.h"
#include "showroom/showroom_controller.h"

void ColorGate::Start() {
    GameManager* hub = GameManager::instance.get();
    ShowroomController* showroom = hub ? hub->showroomController.get() : nullptr;
    if (!showroom || colorIndex < 0 || static_cast<size_t>(colorIndex) >= showroom->colorList.size()) return;
    const eng::Color c = showroom->colorList[static_cast<size_t>(colorIndex)];
    if (eng::ParticleSystem* spray = sprayParticle.get()) spray->SetStartColor(c);
    if (eng::Renderer* plane = colorPlane.get()) plane->material()->SetColor(c);
}

void ColorGate::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "colorIndex", colorIndex);
    eng::Field(v, "colorSpriteRenderer", colorSpriteRenderer);
    eng::Field(v, "colorPlane", colorPlane);
    eng::Field(v, "sprayParticle", sprayParticle);
}

void ColorGate::CheckRules(eng::RuleChecker& r) const {
    // This rule limits the index by the number of plain colours, while Start limits it by the
    // actual length of the list.
    r.Require(colorIndex >= 0 && colorIndex < PlayerController::kPlainColorCount, "colorIndex",
              "must name a plain colour (0 to 5)");
}

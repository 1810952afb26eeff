/*
 * Checks the looping counter once on waking and, if the lift level is reached, switches off the
 * collider, its navigation obstacle, the visuals and the label. CheckLevelForLBlockage can be run
 * again later as an op; it only ever opens the way, since nothing here switches those parts back
 * on.
 */
#include "showroom/area_blocker.h"

#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "showroom/showroom_controller.h"

void AreaBlocker::Awake() { CheckLevelForLBlockage(); }

void AreaBlocker::CheckLevelForLBlockage() {
    // The shown number is one above the stored one: a blockageLiftLevel of 4 reads as 5.
    if (eng::Text* t = levelText.get()) t->SetText("解锁关卡 " + std::to_string(blockageLiftLevel + 1));
    if (ShowroomController::LoopingCounter() >= blockageLiftLevel) DisableBlockage();
}

// Each reference is tested by itself, so a blocker without visuals or label still opens.
void AreaBlocker::DisableBlockage() {
    if (eng::Collider* obstacle = blockageObstacle.get()) {
        obstacle->SetEnabled(false);
        // The walkable mesh opens the way with it.
        if (auto* nav = obstacle->gameObject()->GetComponent<eng::NavMeshObstacle>()) nav->SetEnabled(false);
    }
    if (eng::GameObject* visuals = blockageVisuals.get()) visuals->SetActive(false);
    if (eng::Text* t = levelText.get()) t->gameObject()->SetActive(false);
}

void AreaBlocker::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "blockageLiftLevel", blockageLiftLevel);
    eng::Field(v, "blockageObstacle", blockageObstacle);
    eng::Field(v, "blockageVisuals", blockageVisuals);
    eng::Field(v, "levelText", levelText);
}

void AreaBlocker::Declare(eng::ComponentType<AreaBlocker>& t) {
    t.Op("CheckLevelForLBlockage", &AreaBlocker::CheckLevelForLBlockage).Op("DisableBlockage", &AreaBlocker::DisableBlockage);
}

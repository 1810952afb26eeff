/*
 * Scrolls a surface by writing a new texture offset to its material on each fixed step.
 */
#include "runner/color_gate_script.h"

#include "platform/time.h"

void ColorGateScript::Start() {
    if (eng::Renderer* r = GetComponent<eng::Renderer>()) {
        r->material();  // the surface scrolls on its own copy
        material = r->sharedMaterial();
    }
}

void ColorGateScript::FixedUpdate() {
    if (!material) return;
    const eng::Time& t = eng::time();
    const double elapsed = t.inFixedStep ? t.fixedTime : t.time;
    // Worked out from total time, so no rounding error builds up: at speed 0.5 the offset is 1.5
    // after 3 seconds.
    material->SetMainTextureOffset({0, static_cast<float>(elapsed) * speed});
}

void ColorGateScript::VisitFields(eng::FieldVisitor& v) { eng::Field(v, "speed", speed); }

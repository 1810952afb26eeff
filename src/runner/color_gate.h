#pragma once
// A paint gate (tagged "ColorGate"): shows and sprays plain colour
// colorIndex of the showroom's colour list; passing it paints the car.
#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
class ParticleSystem;
class Renderer;
class SpriteRenderer;
}  // namespace eng

class ColorGate : public eng::Component {
public:
    int colorIndex = 0;
    eng::Ref<eng::SpriteRenderer> colorSpriteRenderer;
    eng::Ref<eng::Renderer> colorPlane;  // takes the colour as its material colour
    eng::Ref<eng::ParticleSystem> sprayParticle;

    // The spray and the plane take the colour; an index outside the colour
    // list (or no showroom) leaves them as authored.
    void Start() override;

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
};

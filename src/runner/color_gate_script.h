#pragma once
// The scrolling surface of a paint gate: every physics step moves its
// material's main-texture offset to (0, game time * speed).
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/render.h"

class ColorGateScript : public eng::Component {
public:
    eng::MaterialPtr material;  // the mesh's own material, taken at start
    float speed = 0.5f;

    void Start() override;
    void FixedUpdate() override;

    void VisitFields(eng::FieldVisitor& v) override;
};

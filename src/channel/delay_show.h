#pragma once
// Brings objects in a moment later: 1 s of game time after start, every
// object of showObjs is activated (a close button that should not be hit
// by the tap that opened its panel, say).
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/routine.h"

class DelayShow : public eng::Component {
public:
    static constexpr float kDelaySeconds = 1;
    std::vector<eng::Ref<eng::GameObject>> showObjs;

    void Start() override;

    void VisitFields(eng::FieldVisitor& v) override { eng::Field(v, "showObjs", showObjs); }

private:
    eng::Routine Reveal();
};

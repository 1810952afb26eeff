#pragma once
// One segment of the garage value bar: a net-worth range (minimum included,
// maximum excluded) and where the bar's arrow stands at its two ends.
#include "platform/fields.h"

struct ValueInterval {
    float minValue = 0;
    float maxValue = 0;
    float arrowXMinPos = 0;  // the arrow's anchored x at minValue
    float arrowXMaxPos = 0;  // and at maxValue

    void Visit(eng::FieldVisitor& v) {
        eng::Field(v, "minValue", minValue);
        eng::Field(v, "maxValue", maxValue);
        eng::Field(v, "arrowXMinPos", arrowXMinPos);
        eng::Field(v, "arrowXMaxPos", arrowXMaxPos);
    }
    bool operator==(const ValueInterval&) const = default;
};

#pragma once
// A decoration car of the hall, outside the roster: it stays on show once
// either of its two models has been won at a level end ("Enabled_" + model
// number), and hides itself otherwise.
#include "platform/fields.h"
#include "platform/object.h"

class ShowroomCar : public eng::Component {
public:
    int primaryCarIndex = 0;
    int secondaryCarIndex = 0;

    void Awake() override;
    void VisitFields(eng::FieldVisitor& v) override;
};

// A marker on showroom car objects; it has no fields or behaviour.
class ShowroomCarProperties : public eng::Component {};

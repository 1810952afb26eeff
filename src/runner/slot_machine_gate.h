#pragma once
// A slot machine on the road (tagged "SlotMachine"): passing it offers the
// reward of slot slotIndex for a video.
#include "platform/fields.h"
#include "platform/object.h"

class SlotMachineGate : public eng::Component {
public:
    int slotIndex = 3;

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
};

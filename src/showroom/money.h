#pragma once
// One flying note of the spend areas: from where the character stands to the
// area's landing mark in 0.5 s along a curved (spherical) path; on landing
// the area takes its money and the note hides, which returns it to the
// character's pool.
#include <cstdint>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

class MoneyUnlockableCollider;

class Money : public eng::Component {
public:
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kNoteValue = 1000;

    eng::Ref<eng::GameObject> target;
    eng::Ref<MoneyUnlockableCollider> unlockableArea;

    // Starts the flight (its first step is taken at once).
    void GoToBuildPosition(MoneyUnlockableCollider* area);
    void Update() override;
    bool flying() const { return flying_; }

private:
    void StepFlight();
    bool flying_ = false;
    eng::Vector3 start_, end_;
    float elapsed_ = 0;
    uint64_t launchFrame_ = 0;  // the flight's first step is taken in this frame
};

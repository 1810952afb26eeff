#pragma once
// The spinning wheel of the sale: while it turns its angle falls at
// TurningSpeed degrees a second (clockwise on screen); stopping it reads the
// multiplier of the 45-degree sector that has turned under the fixed pointer.
#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
}

class WheelFortuneScript : public eng::Component {
public:
    bool IsStartedTurning = false;
    float TurningSpeed = 400;  // degrees per second
    float angle = 0;           // degrees about the screen axis; falls while turning
    int multiplier = 1;        // the last result

    void Update() override;
    // Back to angle 0, turning.
    void ResetSpinning();
    // Stops the wheel and returns the multiplier where it stands.
    int FindIndex();
    // The multiplier for a wheel angle: a = |angle mod 360| (whole degrees)
    // picks 4, 2, 3, 5, 4, 2, 3, 5 for each 45 degrees of a.
    static int MultiplierAt(float angle);

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<WheelFortuneScript>& t);

private:
    void ApplyRotation();
};

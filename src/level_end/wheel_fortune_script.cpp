/*
 * Turns the wheel and reads its result. Update lowers the angle while IsStartedTurning is set,
 * ResetSpinning starts from 0, and FindIndex stops the wheel and stores the multiplier of the
 * angle reached.
 */
#include "level_end/wheel_fortune_script.h"

#include <cmath>

#include "platform/math.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace {

constexpr int kSectorMultipliers[8] = {4, 2, 3, 5, 4, 2, 3, 5};

}  // namespace

void WheelFortuneScript::Update() {
    if (!IsStartedTurning) return;
    // At 400 degrees a second, a frame of 0.02 seconds takes off 8 degrees.
    angle -= TurningSpeed * eng::time().deltaTime;
    // Whole turns change nothing the wheel shows or reads; dropping them
    // keeps the angle precise however long it turns.
    if (angle <= -360.0f || angle >= 360.0f) angle = std::fmod(angle, 360.0f);
    ApplyRotation();
}

void WheelFortuneScript::ResetSpinning() {
    angle = 0;
    transform().SetLocalRotation(eng::Quaternion::identity());
    IsStartedTurning = true;
}

int WheelFortuneScript::FindIndex() {
    IsStartedTurning = false;
    multiplier = MultiplierAt(angle);
    return multiplier;
}

int WheelFortuneScript::MultiplierAt(float wheelAngle) {
    if (!std::isfinite(wheelAngle)) return kSectorMultipliers[0];
    // The angle is negative while turning, so its size is used: -100 gives 100, sector 100 / 45 =
    // 2 and multiplier 3. The fraction is dropped, so 359.9 stays in sector 7.
    const int a = static_cast<int>(std::fabs(std::fmod(wheelAngle, 360.0f)));
    const int sector = a / 45;
    return kSectorMultipliers[sector < 0 ? 0 : (sector > 7 ? 7 : sector)];
}

void WheelFortuneScript::ApplyRotation() { transform().SetLocalRotation(eng::math::Euler(0, 0, angle)); }

void WheelFortuneScript::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "IsStartedTurning", IsStartedTurning);
    eng::Field(v, "TurningSpeed", TurningSpeed);
}

void WheelFortuneScript::Declare(eng::ComponentType<WheelFortuneScript>& t) {
    t.Op("ResetSpinning", &WheelFortuneScript::ResetSpinning);
}

/*
 * Runs an endless scale tween; starting and stopping both kill the old tween before restoring the
 * resting scale, so nothing overwrites it.
 */
#include "ui/button_pulse.h"

void ButtonPulse::ScaleThis() {
    buttonTransform = GetComponent<eng::RectTransform>();
    pulse_.Kill();
    transform().SetLocalScale(initialScale);
    pulse_ = eng::Tween::Scale(transform(), initialScale * kPulseScale, kPulseSeconds)
                 .SetEase(eng::Ease::InSine)
                 .SetLoops(-1, eng::LoopType::Yoyo);
}

void ButtonPulse::OnDisable() {
    pulse_.Kill();
    transform().SetLocalScale(initialScale);
}

#pragma once

namespace eng {

// The small screen effects: ButtonPulse, ShineEffect, MakeRound, StarButton
// and NoAdsManager.
void RegisterUiEffectComponents();

}  // namespace eng

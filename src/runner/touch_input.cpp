/*
 * Reads the screen density, replacing an unusable one so callers can divide by it.
 */
#include "runner/touch_input.h"

#include "platform/input.h"

float TouchInput::Dpi() {
    const float dpi = eng::Screen::dpi();
    return dpi > 0 ? dpi : kFallbackDpi;
}

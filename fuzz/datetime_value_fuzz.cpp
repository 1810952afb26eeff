// A saved "DateTimeValue" of any text decodes to a finite moment or to
// nothing; the moment of a stamp the game writes reads back within a tick.
#include <cmath>
#include <cstdlib>
#include <string>

#include "ads_analytics/ad_manager.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto moment = PauseStamp::Decode(text)) {
        if (!std::isfinite(*moment)) std::abort();
        // Any moment between the years 1 and 9999 goes back and forth.
        if (*moment > -62135596800.0 && *moment < 253402300799.0) {
            auto back = PauseStamp::Decode(std::to_string(PauseStamp::Encode(*moment)));
            if (!back || std::abs(*back - *moment) > 1e-4 * std::max(1.0, std::abs(*moment) / 1e9)) std::abort();
        }
    }
    return 0;
}

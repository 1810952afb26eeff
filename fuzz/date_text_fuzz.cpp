// The dates read from outside: an HTTP "Date" header of any text parses to
// an instant or to nothing, and a saved "LastShowTime" of any text reads to
// a time that writes back and reads again as the same time, or to nothing.
#include <cstdlib>
#include <string>

#include "channel/net_time.h"
#include "channel/show_time_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::chrono::system_clock::time_point at;
    (void)NetTime::ParseHttpDate(text, at);
    if (auto t = ShowTimeText::Parse(text)) {
        auto again = ShowTimeText::Parse(ShowTimeText::Format(*t));
        if (!again || std::chrono::floor<std::chrono::seconds>(*again) != std::chrono::floor<std::chrono::seconds>(*t))
            std::abort();
    }
    return 0;
}

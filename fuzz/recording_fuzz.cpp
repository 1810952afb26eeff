// A recording of any text is read or refused; one that is read writes back
// to text that reads the same.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto r = eng::Recording::Parse(text, "fuzz.rec", &error);
    if (!r) return 0;
    std::string again = r->HeaderText();
    for (const auto& e : r->events) again += eng::Recording::EventLine(e) + "\n";
    if (r->endFrame) again += "end " + std::to_string(*r->endFrame) + "\n";
    auto back = eng::Recording::Parse(again, "again", &error);
    if (!back || back->HeaderText() != r->HeaderText() || back->events.size() != r->events.size()) std::abort();
    return 0;
}

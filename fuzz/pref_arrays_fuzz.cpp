// A saved packed array of any bytes reads as an array or as empty, and an
// array read back and saved again reads back the same.
#include <cstdlib>

#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    fuzz::FreshStore();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PrefStore::SetString("A", text);
    const std::vector<int> ints = PrefArrays::GetIntArray("A");
    const std::vector<std::string> strings = PrefArrays::GetStringArray("A");
    if (!ints.empty()) {
        PrefArrays::SetIntArray("B", ints);
        if (PrefArrays::GetIntArray("B") != ints) std::abort();
    }
    if (!strings.empty()) {
        if (!PrefArrays::SetStringArray("B", strings)) std::abort();
        if (PrefArrays::GetStringArray("B") != strings) std::abort();
    }
    return 0;
}

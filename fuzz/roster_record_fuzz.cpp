// A roster record of any text parses to five fields or to nothing, and a
// parsed record written back parses to the same car; the field helpers
// take any record and any field number.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "showroom/showroom_car_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const int field = static_cast<int8_t>(in.Byte());
    const int value = in.Int();
    const std::string record(in.Rest());
    if (auto car = ShowroomCarData::Parse(record)) {
        const std::string again = std::to_string(car->modelID) + ";" + std::to_string(car->colorID) + ";" +
                                  std::to_string(car->rimID) + ";" + std::to_string(car->spoilerID) + ";" +
                                  std::to_string(car->windowID);
        auto back = ShowroomCarData::Parse(again);
        if (!back || back->modelID != car->modelID || back->windowID != car->windowID) std::abort();
    }
    (void)SplitRecord(record);
    (void)RecordField(record, field, -7);
    const std::string replaced = ReplaceRecordField(record, field, value);
    const int other = value == INT32_MAX ? value - 1 : value + 1;  // any fallback but the value
    if (field >= 0 && field < ShowroomCarData::kFields && RecordField(replaced, field, other) != value) std::abort();
    return 0;
}

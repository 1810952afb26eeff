/*
 * Converts between saved car records and their numbers. SplitRecord does the cutting for all
 * readers: Parse demands a complete record, while RecordField and ReplaceRecordField also work on
 * a short or partly unreadable one.
 */
#include "showroom/showroom_car_data.h"

#include <charconv>

namespace {

// The end check refuses trailing text, and from_chars takes no leading space or plus sign: "12"
// gives 12, while "12a" and " 12" give no value.
std::optional<int32_t> ParseInt(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// Empty fields are kept, so positions hold: "3;;7" gives three fields, and a closing ";" adds an
// empty last one.
std::vector<std::string> SplitRecord(std::string_view record) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t cut = record.find(';', start);
        if (cut == std::string_view::npos) {
            fields.emplace_back(record.substr(start));
            return fields;
        }
        fields.emplace_back(record.substr(start, cut - start));
        start = cut + 1;
    }
}

std::optional<ShowroomCarData> ShowroomCarData::Parse(std::string_view record) {
    const std::vector<std::string> fields = SplitRecord(record);
    // "DELETED" has no separator, splits into one field and fails here.
    if (fields.size() != kFields) return std::nullopt;
    int32_t v[kFields];
    for (int i = 0; i < kFields; ++i) {
        auto parsed = ParseInt(fields[static_cast<size_t>(i)]);
        if (!parsed) return std::nullopt;
        v[i] = *parsed;
    }
    return ShowroomCarData{v[0], v[1], v[2], v[3], v[4]};
}

std::string ShowroomCarData::NewRecord(int model, int colour) {
    return std::to_string(model) + ";" + std::to_string(colour) + ";-1;-1;-1";
}

int RecordField(std::string_view record, int field, int fallback) {
    const std::vector<std::string> fields = SplitRecord(record);
    if (field < 0 || field >= static_cast<int>(fields.size())) return fallback;
    auto parsed = ParseInt(fields[static_cast<size_t>(field)]);
    return parsed ? *parsed : fallback;
}

// Setting field 3 of "4;2" to 6 gives "4;2;-1;6;-1". A field number out of range changes nothing
// beyond the filling up.
std::string ReplaceRecordField(std::string_view record, int field, int value) {
    std::vector<std::string> fields = SplitRecord(record);
    while (fields.size() < ShowroomCarData::kFields) fields.emplace_back("-1");
    if (field >= 0 && field < static_cast<int>(fields.size())) fields[static_cast<size_t>(field)] = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ';';
        out += fields[i];
    }
    return out;
}

#pragma once
// One kept car of the showroom roster, and its saved text: five decimal
// integers joined by ";" (model, colour, rim, spoiler, window; -1 for no
// part), or the tombstone "DELETED" of a sold car.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ShowroomCarData {
    static constexpr const char* kDeleted = "DELETED";
    static constexpr int kFields = 5;
    static constexpr int kNoPart = -1;

    int32_t modelID = 0;
    int32_t colorID = 0;
    int32_t rimID = kNoPart;
    int32_t spoilerID = kNoPart;
    int32_t windowID = kNoPart;

    // Exactly five whole decimal integers separated by ";", nothing else;
    // no value for anything else (the tombstone included).
    static std::optional<ShowroomCarData> Parse(std::string_view record);
    // A freshly kept car: "model;colour;-1;-1;-1".
    static std::string NewRecord(int model, int colour);
};

// The record split at ";" (an empty text gives one empty field).
std::vector<std::string> SplitRecord(std::string_view record);
// Field `field` of the record as an integer, or `fallback` when the record
// has no such field or it is not a whole integer.
int RecordField(std::string_view record, int field, int fallback);
// The record with field `field` replaced by `value`; a record shorter than
// five fields is first filled up with -1.
std::string ReplaceRecordField(std::string_view record, int field, int value);

#pragma once
// Whole int and string arrays kept in one string value of the PrefStore.
//
// Layout of a packed array (the first byte always names the element type):
//   int array:    Base64 of [1, each int as 4 bytes, least significant first]
//   string array: Base64 of [3, one length byte per string], then "|", then
//                 the strings one after another with no separator.
// Strings are limited to 255 bytes by their length byte. A value that does
// not follow this layout reads as an empty array, which the game treats as
// nothing saved yet.
#include <string>
#include <string_view>
#include <vector>

class PrefArrays {
public:
    PrefArrays() = delete;

    // False, writing nothing, when a string is longer than 255 bytes; false
    // also when the store did not take the value.
    static bool SetStringArray(std::string_view key, const std::vector<std::string>& values);
    static std::vector<std::string> GetStringArray(std::string_view key);

    static bool SetIntArray(std::string_view key, const std::vector<int>& values);
    static std::vector<int> GetIntArray(std::string_view key);
};

#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" fill to a multiple of four).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

std::string Base64Encode(std::span<const uint8_t> bytes);

// Null when the text is not Base64: a length that is not a multiple of four,
// a character outside the alphabet (whitespace included), or "=" anywhere but
// in the last two places. Bits left over in the last character are ignored.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace eng

/*
 * Converts between raw bytes and Base64 text. The encoder turns three bytes at a time into four
 * alphabet characters; the decoder runs characters through a reverse table built from that same
 * alphabet at compile time, so the two directions cannot drift apart.
 */
#include "platform/base64.h"

#include <array>

namespace eng {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xFF;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
    std::array<uint8_t, 256> table{};
    // Filled first because 0 is the value of 'A', so an entry left at zero would pass for a valid
    // character.
    table.fill(kInvalid);
    for (uint8_t i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t n = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // A single leftover byte 77 gives 77 << 16, whose top two groups are 19 and 16: "TQ==".
        const uint32_t n = uint32_t{bytes[i]} << 16 | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t fill = 0;
    if (!text.empty() && text.back() == '=') fill = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    const size_t end = text.size() - fill;  // characters that carry data
    uint32_t acc = 0;
    int held = 0;  // bits in acc
    for (size_t i = 0; i < end; ++i) {
        const uint8_t v = kDecode[static_cast<uint8_t>(text[i])];
        if (v == kInvalid) return std::nullopt;  // also rejects a stray '='
        // The mask only drops bits already written, as at most 12 are held. For "TQ==", 19 << 6 |
        // 16 is 1232, and 1232 >> 4 gives back 77.
        acc = (acc << 6 | v) & 0xFFFFFF;
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<uint8_t>(acc >> held));
        }
    }
    return out;
}

}  // namespace eng

#include "core/pref_arrays.h"

#include <cstdint>

#include "core/pref_store.h"
#include "platform/base64.h"

namespace {

// First byte of a packed array. Other element types (0 float, 2 bool,
// 4-7 vectors, quaternions and colours) belong to the same numbering but the
// game never stores them.
constexpr uint8_t kIntArray = 1;
constexpr uint8_t kStringArray = 3;

constexpr size_t kMaxStringLength = 255;  // what one length byte can hold
constexpr char kSeparator = '|';          // never part of Base64 text

}  // namespace

bool PrefArrays::SetIntArray(std::string_view key, const std::vector<int>& values) {
    std::vector<uint8_t> block;
    block.reserve(1 + 4 * values.size());
    block.push_back(kIntArray);
    for (const int v : values) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<uint8_t>(u >> shift));
    }
    return PrefStore::SetString(key, eng::Base64Encode(block));
}

std::vector<int> PrefArrays::GetIntArray(std::string_view key) {
    const auto block = eng::Base64Decode(PrefStore::GetString(key));
    if (!block || block->empty() || (block->size() - 1) % 4 != 0 || (*block)[0] != kIntArray) return {};

    std::vector<int> values;
    values.reserve((block->size() - 1) / 4);
    for (size_t i = 1; i < block->size(); i += 4) {
        uint32_t u = 0;
        for (int b = 0; b < 4; ++b) u |= uint32_t{(*block)[i + b]} << (8 * b);
        values.push_back(static_cast<int32_t>(u));
    }
    return values;
}

bool PrefArrays::SetStringArray(std::string_view key, const std::vector<std::string>& values) {
    std::vector<uint8_t> lengths;
    lengths.reserve(1 + values.size());
    lengths.push_back(kStringArray);
    size_t total = 0;
    for (const std::string& s : values) {
        if (s.size() > kMaxStringLength) return false;  // refuse the whole write
        lengths.push_back(static_cast<uint8_t>(s.size()));
        total += s.size();
    }

    std::string packed = eng::Base64Encode(lengths);
    packed.reserve(packed.size() + 1 + total);
    packed += kSeparator;
    for (const std::string& s : values) packed += s;
    return PrefStore::SetString(key, packed);
}

std::vector<std::string> PrefArrays::GetStringArray(std::string_view key) {
    const std::string packed = PrefStore::GetString(key);
    // The shortest Base64 text is four characters.
    const size_t bar = packed.find(kSeparator);
    if (bar == std::string::npos || bar < 4) return {};

    const auto lengths = eng::Base64Decode(std::string_view(packed).substr(0, bar));
    if (!lengths || lengths->empty() || (*lengths)[0] != kStringArray) return {};

    std::vector<std::string> values;
    values.reserve(lengths->size() - 1);
    size_t pos = bar + 1;
    for (size_t i = 1; i < lengths->size(); ++i) {
        const size_t len = (*lengths)[i];
        // A value cut short is damaged as a whole: keep none of its strings.
        if (len > packed.size() - pos) return {};
        values.push_back(packed.substr(pos, len));
        pos += len;
    }
    return values;
}

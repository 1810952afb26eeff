#pragma once
// What the fuzz targets share: a scratch save store for the process, the
// game's components registered once, and a reader of fuzz bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Opens a store in a fresh scratch folder (once per process) and makes it
// the current store; every call empties it.
void FreshStore();
// Registers every component of the game (once per process).
void RegisterGame();
// Quiets the engine log: bad inputs are expected, and logging them all
// would make a fuzz run mostly output.
void QuietLog();

// Takes values off the front of the fuzz input.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool empty() const { return p_ == end_; }
    uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // A string of up to `max` bytes: its length byte, then its bytes.
    std::string String(size_t max = 255) {
        size_t n = Byte() % (max + 1);
        n = std::min<size_t>(n, static_cast<size_t>(end_ - p_));
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    std::string_view Rest() {
        std::string_view s(reinterpret_cast<const char*>(p_), static_cast<size_t>(end_ - p_));
        p_ = end_;
        return s;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

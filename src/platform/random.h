#pragma once
// The shared engine random generator, seedable from the command line and
// in tests.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // Integer in [min, max); min when the range is empty.
    int Range(int min, int max);
    // Float in [min, max].
    float Range(float min, float max);
    float value() { return Range(0.0f, 1.0f); }
    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_;
};

Random& random();

}  // namespace eng

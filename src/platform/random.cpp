/*
 * Draws numbers in a range; an empty range returns min without advancing the generator.
 */
#include "platform/random.h"

#include "platform/world.h"

namespace eng {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes its upper bound: Range(2, 5) yields 2, 3 or 4.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen_);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Inclusive at both ends, as the editor's ranges are.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    // Floats hold whole numbers up to 2^24 exactly, so the top draw gives a factor of exactly 1.
    return min + (max - min) * (static_cast<float>(d(gen_)) / static_cast<float>(1u << 24));
}

Random& random() { return World::current()->random(); }
Time& time() { return World::current()->time(); }

}  // namespace eng

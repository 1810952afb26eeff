// Decimal rounding of float amounts, the building block of every money text.
#include <gtest/gtest.h>

#include <cmath>

#include "core/number_format.h"

namespace {

using numfmt::Rounding;

// `shift` is how many places the decimal point moves left, and `decimals` how many digits may
// remain after it: 1550 with 3 and 1 becomes 1.55, then "1.6".
struct Case {
    float value;
    int shift, decimals;
    Rounding rounding;
    const char* text;
};

// HalfToEven matters only on an exact half: 2.5 gives 2 and 3.5 gives 4, but 2.500001 is past the
// half and gives 3. The sign is dropped, so a caller has to add it.
TEST(NumberFormat, ScaledRoundsOnTheDecimalValue) {
    const Case cases[] = {
        {1550, 3, 1, Rounding::HalfAwayFromZero, "1.6"},     // binary 1.5499... would give 1.5
        {1005000, 6, 2, Rounding::HalfAwayFromZero, "1.01"}, // not 1
        {1500, 3, 1, Rounding::HalfAwayFromZero, "1.5"},
        {1549, 3, 1, Rounding::HalfAwayFromZero, "1.5"},
        {12345, 3, 1, Rounding::HalfAwayFromZero, "12.3"},
        {999999, 3, 1, Rounding::HalfAwayFromZero, "1000"},
        {2000, 3, 1, Rounding::HalfAwayFromZero, "2"},       // no trailing ".0"
        {999.6f, 0, 0, Rounding::HalfAwayFromZero, "1000"},
        {0.5f, 0, 0, Rounding::HalfAwayFromZero, "1"},
        {-2500, 3, 1, Rounding::HalfAwayFromZero, "2.5"},    // no sign
        {2500000, 6, 0, Rounding::HalfToEven, "2"},
        {3500000, 6, 0, Rounding::HalfToEven, "4"},
        {2500001, 6, 0, Rounding::HalfToEven, "3"},
        {0.25f, 0, 1, Rounding::HalfToEven, "0.2"},
        {0.004f, 0, 2, Rounding::HalfAwayFromZero, "0"},
        {0, 3, 1, Rounding::HalfAwayFromZero, "0"},
        {99999.95f, 3, 2, Rounding::HalfAwayFromZero, "100"},  // the carry reaches a new digit
    };
    for (const Case& c : cases)
        EXPECT_EQ(numfmt::Scaled(c.value, c.shift, c.decimals, c.rounding), c.text) << c.value;
}

// General gives the short text that a person would write for the float, "0.1" and not 0.100000001,
// and negative zero loses its sign.
TEST(NumberFormat, RoundWholeAndGeneral) {
    EXPECT_EQ(numfmt::RoundWhole(2.5f, Rounding::HalfToEven), 2.0f);
    EXPECT_EQ(numfmt::RoundWhole(-3.5f, Rounding::HalfToEven), -4.0f);
    EXPECT_EQ(numfmt::RoundWhole(1234.5f, Rounding::HalfAwayFromZero), 1235.0f);
    EXPECT_EQ(numfmt::General(500), "500");
    EXPECT_EQ(numfmt::General(2.5f), "2.5");
    EXPECT_EQ(numfmt::General(0.1f), "0.1");
    EXPECT_EQ(numfmt::General(-0.0f), "0");
}

// Such values have no digits to round, so they need a case of their own; the rounding argument is
// left at its default here.
TEST(NumberFormat, NonFiniteValuesReadAsZero) {
    EXPECT_EQ(numfmt::Scaled(NAN, 3, 1), "0");
    EXPECT_EQ(numfmt::General(INFINITY), "0");
}

}  // namespace

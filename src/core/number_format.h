#pragma once
// Number texts as a person reads them. Amounts are 32-bit floats; they are
// rounded on their decimal value (the shortest decimal that reads back as the
// same float), so 1550 / 1000 is 1.55 and shows as 1.6, not as the 1.5 that
// rounding the binary quotient would give. The decimal separator is always
// ".", whatever the machine's locale.
#include <string>

namespace numfmt {

enum class Rounding { HalfAwayFromZero, HalfToEven };

// |value| / 10^shift with at most maxDecimals decimals and no trailing zeros
// (the "0.#" / "0.##" / "0" patterns). No sign.
std::string Scaled(float value, int shift, int maxDecimals, Rounding rounding = Rounding::HalfAwayFromZero);

// The value rounded to a whole number, as a float (for formats that round
// before they choose a unit).
float RoundWhole(float value, Rounding rounding);

// The shortest text that reads back as the same float, in plain (not
// exponent) notation: 500 gives "500", 2.5 gives "2.5".
std::string General(float value);

}  // namespace numfmt

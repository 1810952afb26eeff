/*
 * Builds three money texts on one pattern: a non-finite amount becomes "0", the magnitude picks
 * plain, "K" or "M" form, and the sign is put in front last. The number formatting therefore only
 * sees non-negative values.
 */
#include "runner/money_format.h"

#include <cmath>

#include "core/number_format.h"

namespace money {

namespace {

using numfmt::Rounding;

std::string Signed(float amount, const std::string& magnitude) {
    if (amount > 0) return "+" + magnitude;
    if (amount < 0) return "-" + magnitude;
    return magnitude;
}

}  // namespace

std::string PriceTag(float amount) {
    if (!std::isfinite(amount)) return "0";
    float a = std::fabs(amount);
    std::string text;
    if (a < 1000) text = numfmt::Scaled(a, 0, 0);
    else if (a < 1000000) text = numfmt::Scaled(a, 3, 1) + "K";
    else text = numfmt::Scaled(a, 6, 0, Rounding::HalfToEven) + "M";
    return amount < 0 ? "-" + text : text;
}

std::string GateLabel(float amount) {
    if (!std::isfinite(amount)) return "0";
    float a = std::fabs(amount);
    std::string text;
    if (a < 1000) text = numfmt::General(a);
    else if (a < 1000000) text = numfmt::Scaled(a, 3, 2) + "K";
    else text = numfmt::Scaled(a, 6, 2) + "M";
    return Signed(amount, text);
}

std::string FlyingWorth(float amount) {
    if (!std::isfinite(amount)) return "0";
    // Rounding comes before the size and sign tests, so both follow the rounded number: 999.6
    // becomes 1000 and takes the "K" form, and -0.4 becomes zero and gets no sign.
    float whole = numfmt::RoundWhole(amount, Rounding::HalfToEven);
    float a = std::fabs(whole);
    std::string text;
    if (a < 1000) text = numfmt::Scaled(a, 0, 0);
    else if (a <= 999999) text = numfmt::Scaled(a, 3, 2) + "K";
    else text = numfmt::Scaled(a, 6, 2) + "M";
    return Signed(whole, text);
}

}  // namespace money

#pragma once
// The runner's own money texts. Each differs a little from the economy's
// FormatString; all of them round on the amount's decimal value through the
// shared number formatting, and always write "." as the decimal separator.
#include <string>

namespace money {

// The worth on the runner's price tag: whole numbers below 1000, thousands
// with at most one decimal and "K", millions rounded to a whole number
// (halves to the even neighbour) and "M"; "-" before negatives.
std::string PriceTag(float amount);

// A gate's label: the plain number below 1000 (500, 2.5), thousands and
// millions with at most two decimals and "K" / "M"; "+" before positive and
// "-" before negative amounts, no sign for 0.
std::string GateLabel(float amount);

// The flying worth text: the amount rounded to a whole number first (halves
// to the even neighbour), then the whole number below 1000, thousands and
// millions with at most two decimals and "K" / "M"; "+" before positive and
// "-" before negative amounts, no sign for 0.
std::string FlyingWorth(float amount);

}  // namespace money

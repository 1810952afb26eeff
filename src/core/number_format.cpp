#include "core/number_format.h"

#include <charconv>
#include <cmath>
#include <string>

namespace numfmt {

namespace {

// A non-negative decimal number as its digits and the position of the point.
struct Decimal {
    std::string digits;  // no leading zeros except a single "0"
    int pointPos = 0;    // digits before the decimal point (may be <= 0 or > size)
};

Decimal ToDecimal(float value) {
    value = std::fabs(value);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string s(buf, res.ptr);
    Decimal d;
    size_t dot = s.find('.');
    std::string intPart = dot == std::string::npos ? s : s.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    d.digits = intPart + frac;
    d.pointPos = static_cast<int>(intPart.size());
    // Drop leading zeros, keeping the point where it was.
    size_t lead = 0;
    while (lead + 1 < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.pointPos -= static_cast<int>(lead);
    return d;
}

// Rounds to `decimals` places after the point and returns the text without
// trailing zeros.
std::string RoundAndPrint(Decimal d, int decimals, Rounding rounding) {
    // Digits kept: everything before the point plus `decimals` after it.
    int keep = d.pointPos + decimals;
    if (keep < 0) return "0";
    std::string kept = d.digits.substr(0, static_cast<size_t>(std::min<int>(keep, static_cast<int>(d.digits.size()))));
    while (static_cast<int>(kept.size()) < keep) kept += '0';
    std::string rest = keep < static_cast<int>(d.digits.size()) ? d.digits.substr(static_cast<size_t>(keep)) : "";

    bool roundUp = false;
    if (!rest.empty() && rest[0] >= '5') {
        bool exactHalf = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        if (!exactHalf || rounding == Rounding::HalfAwayFromZero) roundUp = true;
        else roundUp = !kept.empty() && ((kept.back() - '0') % 2 == 1);  // half to even
    }
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
        if (i >= 0) ++kept[static_cast<size_t>(i)];
        else { kept.insert(kept.begin(), '1'); ++keep; ++d.pointPos; }
    }
    int intDigits = d.pointPos;
    std::string intPart = intDigits > 0 ? kept.substr(0, static_cast<size_t>(intDigits)) : "0";
    std::string frac = intDigits >= 0 ? kept.substr(static_cast<size_t>(std::max(intDigits, 0)))
                                      : std::string(static_cast<size_t>(-intDigits), '0') + kept;
    if (static_cast<int>(frac.size()) > decimals) frac.resize(static_cast<size_t>(decimals));
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    return frac.empty() ? intPart : intPart + "." + frac;
}

}  // namespace

std::string Scaled(float value, int shift, int maxDecimals, Rounding rounding) {
    if (!std::isfinite(value)) return "0";
    Decimal d = ToDecimal(value);
    d.pointPos -= shift;
    return RoundAndPrint(d, maxDecimals, rounding);
}

float RoundWhole(float value, Rounding rounding) {
    if (!std::isfinite(value)) return 0;
    std::string text = Scaled(value, 0, 0, rounding);
    float out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return value < 0 ? -out : out;
}

std::string General(float value) {
    if (!std::isfinite(value)) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string s(buf, res.ptr);
    return s == "-0" ? "0" : s;
}

}  // namespace numfmt

/*
 * Turns amount texts into values, and values into labels and side colours. ParseAmount comes
 * first: its flag tells money from a factor, and AmountColor and the choice of label function
 * depend on that flag. SetSideColor is the one step here that changes scene objects; the parsing,
 * label and colour-choice functions are static and keep no state.
 */
#include "runner/gate.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "core/number_format.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "runner/money_format.h"

void Gate::SetSideColor(eng::Color c) const {
    if (eng::ParticleSystem* p = gateParticle.get()) p->SetStartColor(c);
    if (eng::MeshRenderer* r = panel.get()) {
        eng::Material* m = r->material();
        m->SetColor({c.r, c.g, c.b, m->color().a});
    }
}

// A leading "x" or "/" is what lets "," through, so "x1,5" gives 1.5 while "1,5" is refused. The
// sign follows the operator: "x-2" parses, "-x2" does not.
std::optional<Gate::Amount> Gate::ParseAmount(std::string_view text) {
    Amount out;
    if (!text.empty() && (text.front() == 'x' || text.front() == '/')) {
        out.isMultiply = true;
        text.remove_prefix(1);
    }
    // Check the form ourselves, so that nothing from_chars would also take
    // (exponents, "inf", "nan") slips through, and turn a factor's ","
    // into the "." that from_chars reads.
    std::string number;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') number += text[i++];
    bool separator = false;
    int digits = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            number += c;
            ++digits;
        } else if (!separator && (c == '.' || (out.isMultiply && c == ','))) {
            number += '.';
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    // Catches "-", "x" and ".", which pass the loop without a digit.
    if (digits == 0) return std::nullopt;
    const char* end = number.data() + number.size();
    auto [ptr, ec] = std::from_chars(number.data(), end, out.value);
    if (ec != std::errc() || ptr != end || !std::isfinite(out.value)) return std::nullopt;
    return out;
}

std::string Gate::MoneyString(float amount) { return money::GateLabel(amount); }

std::string Gate::MultiplicationAmount(float factor) {
    if (!std::isfinite(factor)) return "0";
    if (factor >= 1) return "x" + numfmt::Scaled(factor, 0, 2);
    // A factor between 0 and 1 reads as a divisor: 0.4 gives 1 / 0.4 = 2.5, shown after the
    // division sign.
    if (factor > 0) return "\u00f7" + numfmt::Scaled(1.0f / factor, 0, 2);
    std::string magnitude = numfmt::Scaled(factor, 0, 2);
    // A negative factor so small that its text is "0" gets no sign, so a label never reads "-0".
    return factor < 0 && magnitude != "0" ? "-" + magnitude : magnitude;
}

eng::Color Gate::AmountColor(const Amount& a, eng::Color positive, eng::Color negative) {
    if (a.isMultiply) return a.value >= 0 && a.value < 1 ? negative : positive;
    return a.value >= 0 ? positive : negative;
}

void Gate::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "otherCollider", otherCollider);
    eng::Field(v, "gateParticle", gateParticle);
    eng::Field(v, "panel", panel);
    eng::Field(v, "isMultiplication", isMultiplication);
    eng::Field(v, "gatePrice", gatePrice);
    eng::Field(v, "gateMultiplyAmount", gateMultiplyAmount);
}

#pragma once
// Line breaking for UI texts, independent of the font: a measuring
// function gives the width of a run of text.
//
// Lines break at explicit newlines, after spaces, and on either side of a
// CJK character (Chinese has no spaces between words). A word wider than
// the line on its own is broken between characters. Spaces at the end of a
// wrapped line are dropped.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::desktop {

struct TextLine {
    std::string text;
    float width = 0;
};

using MeasureText = std::function<float(std::string_view)>;

// `maxWidth` <= 0 wraps only at newlines.
std::vector<TextLine> BreakLines(std::string_view text, float maxWidth, const MeasureText& measure);

// The byte length of the UTF-8 character that starts at s[i] (1 for a
// broken sequence, so that bad text never stalls the breaker).
size_t Utf8Length(std::string_view s, size_t i);

}  // namespace eng::desktop

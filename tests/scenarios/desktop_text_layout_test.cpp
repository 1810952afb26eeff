// Line breaking of UI texts, with a measure of 10 pixels a character.
#ifdef SR_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/text_layout.h"

namespace {

float TenPerCharacter(std::string_view s) {
    float n = 0;
    for (size_t i = 0; i < s.size(); i += eng::desktop::Utf8Length(s, i)) n += 10;
    return n;
}

std::vector<std::string> Lines(std::string_view text, float width) {
    std::vector<std::string> out;
    for (const auto& l : eng::desktop::BreakLines(text, width, TenPerCharacter)) out.push_back(l.text);
    return out;
}

TEST(DesktopTextLayout, LinesBreakWhereAReaderExpects) {
    using L = std::vector<std::string>;
    const struct {
        const char* text;
        float width;
        L lines;
    } cases[] = {
        {"TAP TO PLAY", 0, {"TAP TO PLAY"}},                   // no wrapping
        {"TAP TO PLAY", 200, {"TAP TO PLAY"}},                 // fits
        {"TAP TO PLAY", 60, {"TAP TO", "PLAY"}},               // at a space, which is dropped
        {"keep   it", 50, {"keep", "it"}},                     // a run of spaces
        {"LEVEL\nCOMPLETE", 0, {"LEVEL", "COMPLETE"}},         // explicit newlines
        {"a\r\n\nb", 0, {"a", "", "b"}},                       // an empty line stays
        {"超级跑车展厅", 30, {"超级跑", "车展厅"}},            // Chinese breaks between characters
        {"获得 1.6K 金币", 60, {"获得", "1.6K 金", "币"}},      // mixed text
        {"UNBELIEVABLE", 50, {"UNBEL", "IEVAB", "LE"}},        // a word too long for any line
        {"", 100, {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " at " << c.width;
}

TEST(DesktopTextLayout, LinesFitAndReportTheirWidth) {
    for (const auto& l : eng::desktop::BreakLines("Collect coins, pick the blue gates and keep the car!", 120, TenPerCharacter)) {
        EXPECT_LE(l.width, 120) << l.text;
        EXPECT_EQ(l.width, TenPerCharacter(l.text));
    }
}

TEST(DesktopTextLayout, BrokenUtf8NeverStallsTheBreaker) {
    const std::string bad = std::string("ab\xe4\xb8") + "\xff\xfe cd \xe8";
    const auto lines = eng::desktop::BreakLines(bad, 20, TenPerCharacter);
    ASSERT_FALSE(lines.empty());
    std::string joined;
    for (const auto& l : lines) joined += l.text;
    EXPECT_GE(joined.size(), bad.size() - 2);  // nothing lost but spaces
}

}  // namespace
#endif

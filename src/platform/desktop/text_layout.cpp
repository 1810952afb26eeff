/*
 * Breaks UTF-8 text into lines that fit a width, using a measuring function from the caller.
 * BreakLines cuts the text at newlines and gives each paragraph to Paragraph, which fills lines
 * greedily from the words, space runs and single CJK characters that Pieces finds. Utf8Length
 * drives the steps through the text and returns at least 1, so malformed bytes cannot stall a
 * loop.
 */
#include "platform/desktop/text_layout.h"

namespace eng::desktop {

// `i` must lie inside `s`. A stray, cut-off or malformed sequence counts as one byte.
size_t Utf8Length(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 1;
    return n;
}

namespace {

uint32_t CodePoint(std::string_view s, size_t i, size_t n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (n == 1) return c;
    // Keeps the payload bits of the lead byte. For E4 B8 AD, n is 3 and the mask 0x0f leaves 4;
    // the next two bytes add six bits each, giving 0x4e2d.
    uint32_t cp = c & (0xff >> (n + 1));
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    return cp;
}

// Characters a line may break before and after: CJK ideographs, kana,
// hangul, and full-width punctuation.
bool IsCjk(uint32_t cp) {
    return (cp >= 0x2e80 && cp <= 0x9fff) || (cp >= 0xac00 && cp <= 0xd7af) || (cp >= 0xf900 && cp <= 0xfaff) ||
           (cp >= 0xfe30 && cp <= 0xfe4f) || (cp >= 0xff00 && cp <= 0xffef) || (cp >= 0x20000 && cp <= 0x2fa1f);
}

enum class Kind { Word, Space, Cjk };

// The text is a view into the paragraph, which must outlive the piece.
struct Piece {
    std::string_view text;
    Kind kind;
};

// Splits one paragraph into words, space runs and single CJK characters.
std::vector<Piece> Pieces(std::string_view p) {
    std::vector<Piece> out;
    size_t i = 0;
    while (i < p.size()) {
        const size_t n = Utf8Length(p, i);
        const uint32_t cp = CodePoint(p, i, n);
        if (cp == ' ' || cp == '\t') {
            size_t j = i;
            while (j < p.size() && (p[j] == ' ' || p[j] == '\t')) ++j;
            out.push_back({p.substr(i, j - i), Kind::Space});
            i = j;
        } else if (IsCjk(cp)) {
            out.push_back({p.substr(i, n), Kind::Cjk});
            i += n;
        } else {
            size_t j = i;
            while (j < p.size()) {
                const size_t m = Utf8Length(p, j);
                const uint32_t c = CodePoint(p, j, m);
                if (c == ' ' || c == '\t' || IsCjk(c)) break;
                j += m;
            }
            out.push_back({p.substr(i, j - i), Kind::Word});
            i = j;
        }
    }
    return out;
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

void Paragraph(std::string_view p, float maxWidth, const MeasureText& measure, std::vector<TextLine>& out) {
    if (maxWidth <= 0) {
        // No wrapping at zero or negative width; trailing spaces are kept here.
        out.push_back({std::string(p), measure(p)});
        return;
    }
    std::string line;
    auto push = [&] {
        std::string_view t = TrimEnd(line);
        out.push_back({std::string(t), measure(t)});
        line.clear();
    };
    for (const Piece& piece : Pieces(p)) {
        // On the paragraph's first line `out` is still empty, so an indent survives.
        if (piece.kind == Kind::Space && line.empty() && !out.empty()) continue;  // no leading space on a wrapped line
        std::string candidate = line + std::string(piece.text);
        // An empty line takes any piece, however wide. Trailing spaces are left out of the
        // measurement, so they cannot force a break.
        if (line.empty() || measure(TrimEnd(candidate)) <= maxWidth) {
            line = std::move(candidate);
        } else {
            push();
            if (piece.kind == Kind::Space) continue;
            line = std::string(piece.text);
        }
        // A word that overflows a line of its own breaks between characters.
        while (piece.kind == Kind::Word && measure(line) > maxWidth) {
            size_t fit = 0;
            for (size_t i = 0; i < line.size();) {
                const size_t n = Utf8Length(line, i);
                // Takes at least one character even if it is too wide, so the loop advances. At
                // width 30 with characters 10 wide, "abcdefgh" becomes "abc", "def" and "gh".
                if (fit > 0 && measure(std::string_view(line).substr(0, i + n)) > maxWidth) break;
                fit = i + n;
                i += n;
            }
            if (fit >= line.size()) break;
            std::string rest = line.substr(fit);
            line.resize(fit);
            push();
            line = std::move(rest);
        }
    }
    // An empty paragraph still gives one empty line, which keeps blank lines in the text.
    if (!line.empty() || out.empty()) push();
}

}  // namespace

std::vector<TextLine> BreakLines(std::string_view text, float maxWidth, const MeasureText& measure) {
    std::vector<TextLine> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view p = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!p.empty() && p.back() == '\r') p.remove_suffix(1);
        // A fresh list per paragraph, since Paragraph reads an empty list as being on the first
        // line.
        std::vector<TextLine> lines;
        Paragraph(p, maxWidth, measure, lines);
        out.insert(out.end(), lines.begin(), lines.end());
        // Tested after the paragraph is added, so "a\n" gives two lines, the second empty, and
        // empty text gives one.
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace eng::desktop

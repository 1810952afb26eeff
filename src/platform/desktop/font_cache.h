#pragma once
// Text through SDL_ttf in the game's font (WenQuanYi Micro Hei, for its
// Chinese): the font file is found through fontconfig, or taken from the
// SR_FONT setting. One font object per pixel size; each line of text is
// rendered once to a texture and kept while it is in use, so a label that
// stays the same costs nothing per frame.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/desktop/gl.h"
#include "platform/desktop/text_layout.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::desktop {

// The font file: $SR_FONT when it names a readable file, otherwise what
// fontconfig matches for "WenQuanYi Micro Hei", otherwise the file where
// Debian installs it. Empty, with the reason in `error`, when none is found.
std::string FindFontFile(std::string* error);

class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Opens SDL_ttf and checks that the font loads. False, with the
    // reason, when there is no usable font: texts are then not drawn.
    bool Init(std::string* error);
    bool ready() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    struct LineTexture {
        GLuint texture = 0;
        int width = 0, height = 0;  // pixels; rows top first
    };
    // The texture of one line at a pixel size (white, alpha from the glyphs);
    // null for an empty line or when the font cannot render it.
    const LineTexture* Line(std::string_view text, int pixelSize);

    struct Layout {
        std::vector<TextLine> lines;
        int pixelSize = 0;
        int lineHeight = 0;  // pixels from one baseline to the next
        float width = 0;     // the widest line
        float height = 0;    // lines x line height
    };
    // Lines broken to `maxWidth` pixels (<= 0: no wrapping), kept while used.
    const Layout& LayoutText(std::string_view text, int pixelSize, float maxWidth);
    // The largest size in [minSize, maxSize] whose layout fits the box
    // (minSize when none does).
    int BestFit(std::string_view text, int minSize, int maxSize, float boxWidth, float boxHeight);

    // Frees what was not used for a while; call once a frame.
    void EndFrame();
    size_t cachedLines() const { return lines_.size(); }

private:
    TTF_Font* Font(int pixelSize);
    float Measure(std::string_view text, int pixelSize);

    struct CachedLine {
        LineTexture tex;
        uint64_t lastUsed = 0;
    };
    struct CachedLayout {
        Layout layout;
        uint64_t lastUsed = 0;
    };
    std::string path_;
    bool ttfOpened_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, CachedLine> lines_;
    std::unordered_map<std::string, CachedLayout> layouts_;
    std::unordered_map<std::string, int> bestFits_;
    uint64_t frame_ = 0;
};

// Clamps a requested pixel size to what the cache renders.
int ClampFontPixels(float pixels);

}  // namespace eng::desktop

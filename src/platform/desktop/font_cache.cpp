/*
 * Finds a font file, opens it at each pixel size asked for, and turns text into textures and
 * measured layouts that are kept between frames. Init must succeed before any text appears,
 * because path_ stays empty until then and Font hands out null. Layouts come from Font and Measure
 * through BreakLines, BestFit tries sizes through LayoutText, and Line renders one string to a
 * texture. Line and LayoutText stamp what they return with frame_, which EndFrame advances and
 * uses to drop idle entries. Line, EndFrame and the destructor make GL calls, so the context must
 * be current.
 */
#include "platform/desktop/font_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/log.h"

namespace eng::desktop {

namespace {

constexpr const char* kFamily = "WenQuanYi Micro Hei";
constexpr const char* kDebianPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Lines and layouts unused for this many frames are freed.
constexpr uint64_t kKeepFrames = 120;
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 400;

// The error_code overload gives false for a missing or unreachable path instead of throwing.
bool Readable(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string FontconfigMatch() {
    if (!FcInit()) return {};
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily));
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFontMatch returns the nearest font it knows, so the file can belong to another family when
    // this one is not installed.
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* value = nullptr;
        // The string belongs to the matched pattern, so it is copied into `file` before the
        // pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch && value)
            file = reinterpret_cast<const char*>(value);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // The font is looked up once; fontconfig's caches are not needed after.
    FcFini();
    return file;
}

// Builds a map key from a text and up to three numbers: "Go" at 20 pixels becomes "Go", the byte
// 0x1f, then "20:0:0". The numbers are part of the key, so one text at two sizes gets two entries.
std::string Key(std::string_view text, int a, int b = 0, int c = 0) {
    std::string k;
    k.reserve(text.size() + 16);
    k.append(text);
    k.push_back('\x1f');
    k += std::to_string(a);
    k.push_back(':');
    k += std::to_string(b);
    k.push_back(':');
    k += std::to_string(c);
    return k;
}

}  // namespace

std::string FindFontFile(std::string* error) {
    if (const char* env = std::getenv("SR_FONT"); env && *env) {
        if (Readable(env)) return env;
        log::Warning(std::string("SR_FONT names no readable file (") + env + "); looking for " + kFamily);
    }
    // Reached when SR_FONT is unset, empty or unusable. The fixed Debian path is tried only if
    // fontconfig yields no regular file, and `error` is written only when all of them fail.
    std::string match = FontconfigMatch();
    if (Readable(match)) return match;
    if (Readable(kDebianPath)) return kDebianPath;
    *error = std::string("no font found: install ") + kFamily + " (fonts-wqy-microhei) or set SR_FONT to a font file";
    return {};
}

int ClampFontPixels(float pixels) {
    // Rounding a NaN or an infinity has no defined result, so those become the smallest size
    // first. Otherwise 17.5 gives 18, 2 gives 4 and 1000 gives 400.
    if (!std::isfinite(pixels)) return kMinPixels;
    return std::clamp(static_cast<int>(std::lround(pixels)), kMinPixels, kMaxPixels);
}

FontCache::~FontCache() {
    for (auto& [key, line] : lines_)
        if (line.tex.texture) glDeleteTextures(1, &line.tex.texture);
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttfOpened_) TTF_Quit();
}

bool FontCache::Init(std::string* error) {
    // TTF_Init counts its calls, so the flag keeps a repeated Init from opening the library twice
    // against the single TTF_Quit in the destructor.
    if (!ttfOpened_) {
        if (TTF_Init() != 0) {
            *error = std::string("SDL_ttf: ") + TTF_GetError();
            return false;
        }
        ttfOpened_ = true;
    }
    std::string path = FindFontFile(error);
    if (path.empty()) return false;
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 32);
    if (!probe) {
        *error = "cannot open the font " + path + ": " + TTF_GetError();
        return false;
    }
    TTF_CloseFont(probe);
    // Set last, so ready() turns true only after the font has really been opened once.
    path_ = path;
    return true;
}

TTF_Font* FontCache::Font(int px) {
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = ready() ? TTF_OpenFont(path_.c_str(), px) : nullptr;
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A null font is stored too, so a size that failed to open is not tried again on every call.
    fonts_.emplace(px, f);
    return f;
}

float FontCache::Measure(std::string_view text, int px) {
    TTF_Font* f = Font(px);
    if (!f || text.empty()) return 0;
    int w = 0, h = 0;
    // A string_view need not end in a zero byte, which SDL_ttf relies on, hence the copy.
    std::string s(text);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

const FontCache::LineTexture* FontCache::Line(std::string_view text, int px) {
    if (text.empty() || !ready()) return nullptr;
    const std::string key = Key(text, px);
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        CachedLine entry;
        TTF_Font* f = Font(px);
        const std::string s(text);
        SDL_Surface* surface = f ? TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which is what GL_RGBA
        // with GL_UNSIGNED_BYTE reads below.
        SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (rgba) {
            glGenTextures(1, &entry.tex.texture);
            glBindTexture(GL_TEXTURE_2D, entry.tex.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // Surface rows may be padded, and GL wants the stride in pixels: a row 5 pixels wide
            // with a pitch of 32 bytes gives 8. It goes back to 0 after the upload, or later
            // uploads would be read with this stride.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            // There are no mipmaps, and GL's default minifying filter needs them; without this the
            // texture would be incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            entry.tex.width = rgba->w;
            entry.tex.height = rgba->h;
        }
        if (rgba) SDL_FreeSurface(rgba);
        if (surface) SDL_FreeSurface(surface);
        // A failed rendering is stored with texture 0, so it is not repeated each frame; the
        // caller gets null until the entry ages out.
        it = lines_.emplace(key, entry).first;
    }
    it->second.lastUsed = frame_;
    return it->second.tex.texture ? &it->second.tex : nullptr;
}

const FontCache::Layout& FontCache::LayoutText(std::string_view text, int px, float maxWidth) {
    // Widths are cut to whole pixels so that tiny changes share a layout: 180.7 and 180.2 both
    // wrap at 180, never wider than the box.
    const int widthKey = maxWidth > 0 ? static_cast<int>(std::floor(maxWidth)) : 0;
    const std::string key = Key(text, px, widthKey);
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        CachedLayout entry;
        Layout& l = entry.layout;
        l.pixelSize = px;
        TTF_Font* f = Font(px);
        l.lineHeight = f ? TTF_FontLineSkip(f) : px;
        l.lines = BreakLines(text, static_cast<float>(widthKey), [&](std::string_view s) { return Measure(s, px); });
        for (const TextLine& line : l.lines) l.width = std::max(l.width, line.width);
        l.height = static_cast<float>(l.lineHeight) * static_cast<float>(l.lines.size());
        it = layouts_.emplace(key, std::move(entry)).first;
    }
    it->second.lastUsed = frame_;
    // References into an unordered_map survive later insertions, so this one holds until EndFrame
    // erases the entry.
    return it->second.layout;
}

int FontCache::BestFit(std::string_view text, int minSize, int maxSize, float boxWidth, float boxHeight) {
    // The lower bound is fixed first, so a maxSize below minSize is raised to it and std::clamp
    // never gets a reversed range.
    minSize = std::clamp(minSize, kMinPixels, kMaxPixels);
    maxSize = std::clamp(maxSize, minSize, kMaxPixels);
    // Sizes end at 400, so both fit in one number without clashing: 12 and 40 give 12040.
    const std::string key = Key(text, minSize * 1000 + maxSize, static_cast<int>(boxWidth), static_cast<int>(boxHeight));
    if (auto it = bestFits_.find(key); it != bestFits_.end()) return it->second;
    auto fits = [&](int px) {
        const Layout& l = LayoutText(text, px, boxWidth);
        return l.width <= boxWidth + 0.5f && l.height <= boxHeight + 0.5f;
    };
    // Binary search, assuming that a size fits whenever a larger one does. With 10 to 40 and 30
    // the largest that fits, it tries 25, 33, 29, 31 and 30. Each trial leaves its layout in the
    // cache.
    int lo = minSize, hi = maxSize, best = minSize;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // These entries carry no frame stamp, so the whole map is dropped when it grows large; that
    // only costs new searches.
    if (bestFits_.size() > 4096) bestFits_.clear();
    bestFits_.emplace(key, best);
    return best;
}

void FontCache::EndFrame() {
    ++frame_;
    // The sweep runs every 30th frame, so an entry outlives the limit a little: one last used at
    // frame 1 is idle for 119 frames at frame 120 and goes at frame 150.
    if (frame_ % 30 != 0) return;
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.tex.texture) glDeleteTextures(1, &it->second.tex.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(layouts_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace eng::desktop

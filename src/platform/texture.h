#pragma once
// Pictures as pixels, by texture name: pictures made at run time (a cropped
// copy of an image, say), and a way to read the pixels of a named picture.
// Process-wide, like the material library.
//
// A RawImage or material whose texture name is a picture set here shows
// those pixels on the desktop. Reading a name that was never set asks the
// frontend's generator (the desktop draws its built-in pictures from
// keywords in their names); headless has none, so only set pictures read.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// RGBA, 8 bits each, row after row from the bottom row up.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool valid() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
};

class Textures {
public:
    Textures() = delete;
    using Generator = std::function<std::optional<PixelImage>(std::string_view name)>;

    // Sets (or replaces) a picture; each change bumps its version.
    static void Set(const std::string& name, PixelImage image);
    // A picture set here, or null.
    static const PixelImage* Find(std::string_view name);
    // How often a name was set (0: never), so a renderer knows to upload again.
    static uint64_t Version(std::string_view name);
    // The pixels of a picture: one set here, else the generator's, else none.
    static std::optional<PixelImage> Read(std::string_view name);
    static void SetGenerator(Generator g);
    // Forgets every set picture (tests; a new world keeps them otherwise).
    static void Clear();
};

}  // namespace eng

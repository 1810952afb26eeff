/*
 * Checks that the buffer is large enough, copies its colour channels row by row into a flipped
 * second buffer, and has stb_image_write encode that.
 */
#include "platform/desktop/screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace eng::desktop {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
    // The casts come before the multiplication so that a large frame cannot overflow int; a longer
    // buffer passes and its surplus is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        *error = "no frame to write";
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        // With a height of 4, output row 0 reads source row 3.
        const uint8_t* src = &rgba[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4];
        uint8_t* dst = &rgb[static_cast<size_t>(y) * static_cast<size_t>(width) * 3];
        for (int x = 0; x < width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace eng::desktop

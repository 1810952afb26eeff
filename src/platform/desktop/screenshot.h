#pragma once
// PNG files of a frame, written with stb_image_write.
#include <cstdint>
#include <string>
#include <vector>

namespace eng::desktop {

// Writes RGBA pixels whose rows run from the bottom up (as GL reads them)
// as an RGB PNG, top row first. False with the reason on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp,
              std::string* error);

}  // namespace eng::desktop

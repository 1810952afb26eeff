/*
 * Start reads the source pixels, has CalculateTexture copy the disc into a blank picture, and
 * shows the result under a new name, leaving the source texture as it was.
 */
#include "ui/make_round.h"

#include <algorithm>

#include "platform/log.h"

eng::PixelImage MakeRound::CalculateTexture(int h, int w, int r, int cx2, int cy, const eng::PixelImage& source) {
    eng::PixelImage out;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    // A size mismatch gives a fully transparent picture, which also keeps the copy below within
    // the source's bounds.
    if (source.width != w || source.height != h || !source.valid()) return out;
    // Squared in 64 bits, since a large radius could overflow an int.
    const long long r2 = static_cast<long long>(r) * r;
    for (int c = 0; c < h; ++c)
        for (int d = 0; d < w; ++d) {
            const long long dy = c - cy, dx = d - cx2;
            // With h = w = 4, r = 2 and centre (2, 2), row 0, column 0 gives 8 > 4 and stays
            // clear; row 0, column 2 gives 4 and is kept.
            if (dy * dy + dx * dx > r2) continue;
            const size_t i = (static_cast<size_t>(c) * static_cast<size_t>(w) + static_cast<size_t>(d)) * 4;
            std::copy_n(source.rgba.begin() + static_cast<std::ptrdiff_t>(i), 4,
                        out.rgba.begin() + static_cast<std::ptrdiff_t>(i));
        }
    return out;
}

void MakeRound::Start() {
    eng::RawImage* image = PImage.get();
    if (!image || image->texture().empty()) return;
    texture = image->texture();
    std::optional<eng::PixelImage> source = eng::Textures::Read(texture);
    if (!source || !source->valid()) {
        eng::log::Warning("MakeRound: the pixels of \"" + texture + "\" cannot be read; the image stays square");
        return;
    }
    const int h = source->height, w = source->width;
    // Rows measure the centre's row, columns its column; the radius fits the
    // shorter side.
    const int r = std::min(h, w) / 2;
    const std::string name = texture + "_round";
    eng::Textures::Set(name, CalculateTexture(h, w, r, w / 2, h / 2, *source));
    image->SetTexture(name);
}

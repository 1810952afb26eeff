#pragma once
// Pictures made in code, so that the game needs no image files: surface
// textures for materials (tiling patterns, opaque) and sprites for images
// and sprite renderers (shapes and icons with alpha), both chosen by
// keywords in the name the content gives ("road_asphalt", "icon_coin").
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace eng::desktop {

// RGBA, 8 bits a channel, rows from the bottom up (GL's order).
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A tiling texture for a material's texture name. Every name gets one:
// names without a known keyword get a fine, light grain, so a surface with
// a texture never reads as a flat colour. Multiplied by the material colour.
Pixels MakeSurfaceTexture(std::string_view name);

// How the UI draws an image whose sprite has no picture of its own.
enum class SpriteShape { Rect, Rounded, Pill, Ellipse, Ring };

// A sprite picture for a sprite name with an icon keyword (see
// name_keywords.h): coin, star, heart, check, close, play/video/ad, arrow
// (turned by left/back, up, down), lock, treasure chest, key, gift, gear,
// hand/tap, glow, and
// the car parts and gloves: rim (its number: bars across the disc), spoiler
// (its number: the wing's height in tenths; "gift_spoiler_K": gift K in its
// own colours), tint (a car side with its window), glove, flag/finish (the bonus race's
// chequered flag over a road) ...;
// nothing for other names, which the UI draws as a shape instead.
std::optional<Pixels> MakeSpriteImage(std::string_view name);
// The shape for a sprite without a picture: "rounded", "panel", "button",
// "card" -> Rounded; "pill", "bar", "slider", "progress" -> Pill; "circle",
// "dot", "disc", "round", "knob" -> Ellipse; "ring", "outline" -> Ring;
// anything else (an empty name too) -> Rect.
SpriteShape ShapeForSprite(std::string_view name);

}  // namespace eng::desktop

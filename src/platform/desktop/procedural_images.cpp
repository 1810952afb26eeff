/*
 * Paints RGBA pictures in code, choosing each from the words in an asset's name. Surface textures
 * run a colour function over the pixels through Fill and come out opaque; sprites, the glow aside,
 * are lists of layers, each a signed distance function with a colour, which Paint composites back
 * to front with soft edges. The pickers test keyword groups from top to bottom and the first hit
 * wins, so the order of the tests is part of the result. Nothing here keeps state between calls:
 * the same name gives the same pixels.
 */
#include "platform/desktop/procedural_images.h"

#include "platform/desktop/name_keywords.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace eng::desktop {

namespace {

constexpr float kPi = 3.14159265f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Fract(float v) { return v - std::floor(v); }
// Rises from 0 at e0 to 1 at e1 with no kink at either end; e0 and e1 must differ. Subtracting two
// of these, as the road lines do, gives a band with soft edges.
float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Integer hash to [0, 1).
float Hash(int x, int y, int seed = 0) {
    // Unsigned arithmetic wraps by definition; the same products in int would overflow, which is
    // undefined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and stays below 1.
    return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// Value noise that tiles every `px` lattice cells across and `py` down.
float Noise(float x, float y, int px, int py, int seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The second remainder brings negative cells into range: with px 4, cell -1 gives (-1 + 4) % 4
    // = 3. Cell px maps to cell 0, which makes the right border meet the left.
    auto at = [&](int i, int j) { return Hash(((i % px) + px) % px, ((j % py) + py) % py, seed); };
    // Eased weights have no slope at the lattice points, so the cells do not show as creases.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Two octaves over a unit square that tiles.
float Grain(float u, float v, int cells, int seed) {
    // The weights add up to 1, so the result stays between 0 and 1. In both octaves the period
    // equals the number of cells across the square; any other period would leave a seam where the
    // tile repeats.
    return 0.65f * Noise(u * static_cast<float>(cells), v * static_cast<float>(cells), cells, cells, seed) +
           0.35f * Noise(u * static_cast<float>(cells * 4), v * static_cast<float>(cells * 4), cells * 4, cells * 4, seed + 7);
}

struct Rgb {
    float r, g, b;
};

// Calls f once per pixel with u and v in (0, 1), v growing with the row, and writes an opaque
// square picture.
Pixels Fill(int size, const std::function<Rgb(float, float)>& f) {
    Pixels p;
    p.width = p.height = size;
    p.rgba.resize(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampling at pixel centres keeps u below 1: at size 256 the last column gives 255.5 /
            // 256. A pattern's static_cast<int>(u * 8) therefore ends at 7, never 8.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            Rgb c = f(u, v);
            uint8_t* px = &p.rgba[static_cast<size_t>((y * size + x) * 4)];
            // The clamp has to come before the cast, since a pattern may pass 1 a little and a
            // float out of a byte's range has no defined conversion. The 0.5 rounds to the nearest
            // value.
            px[0] = static_cast<uint8_t>(Clamp01(c.r) * 255 + 0.5f);
            px[1] = static_cast<uint8_t>(Clamp01(c.g) * 255 + 0.5f);
            px[2] = static_cast<uint8_t>(Clamp01(c.b) * 255 + 0.5f);
            px[3] = 255;
        }
    return p;
}

Rgb Grey(float g) { return {g, g, g}; }

}  // namespace

// Always returns a picture, as names without a known word get the grain at the end. The textures
// are uploaded to repeat, so a pattern needs whole numbers of periods across u and v to join up.
// With several matching words the earlier group wins: "metal_floor" becomes tiles, not brushed
// metal.
Pixels MakeSurfaceTexture(std::string_view rawName) {
    const NameKeywords name(rawName);
    constexpr int kSize = 256;
    if (name.Any({"checker", "check", "finish"}))
        return Fill(kSize, [](float u, float v) {
            // Eight squares a side, 32 pixels each. The even count matters: column 7 and column 0
            // of the next tile differ in colour, where an odd count would put two equal squares
            // side by side.
            const bool on = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 == 0;
            return Grey(on ? 0.97f : 0.10f);
        });
    if (name.Any({"road", "asphalt", "track", "street"}))
        return Fill(kSize, [](float u, float v) {
            float g = 0.50f + 0.16f * Grain(u, v, 16, 3);
            // Edge lines, and a dashed centre line (one dash per tile).
            const float edge = std::max(Smooth(0.045f, 0.05f, u) - Smooth(0.075f, 0.08f, u),
                                        Smooth(0.92f, 0.925f, u) - Smooth(0.95f, 0.955f, u));
            // The centre line is about 3 percent of the width, and the dash is solid from v 0.12
            // to 0.55; the rest of the tile is the gap before the next dash.
            const float dash = (Smooth(0.485f, 0.49f, u) - Smooth(0.51f, 0.515f, u)) *
                               (Smooth(0.1f, 0.12f, v) - Smooth(0.55f, 0.57f, v));
            // Moves the asphalt 95 percent of the way to white where a line lies: a grey of 0.5
            // becomes 0.5 + 0.5 * 0.95 = 0.975, so a trace of the grain still shows.
            g = g + (1.0f - g) * std::max(edge, dash) * 0.95f;
            return Grey(g);
        });
    // u + v is constant along a diagonal, which slants the stripes; the whole factor 4 makes the
    // pattern meet itself at the borders in both directions.
    if (name.Any({"stripe", "zebra", "hazard"}))
        return Fill(kSize, [](float u, float v) { return Grey(Fract((u + v) * 4) < 0.5f ? 0.98f : 0.18f); });
    if (name.Any({"grid", "tile", "floor", "marble"}))
        return Fill(kSize, [](float u, float v) {
            const int tx = static_cast<int>(u * 4), ty = static_cast<int>(v * 4);
            const float fu = Fract(u * 4), fv = Fract(v * 4);
            // min(fu, 1 - fu) is the distance to the nearer side of the tile, so the grout fades
            // out within 3 percent of a tile from each edge; the larger of the two axes joins the
            // lines at crossings.
            const float grout = std::max(1 - Smooth(0.0f, 0.03f, std::min(fu, 1 - fu)),
                                         1 - Smooth(0.0f, 0.03f, std::min(fv, 1 - fv)));
            // The hash depends on the tile's cell alone, giving each of the 16 tiles one shade of
            // its own; the grain then varies inside it.
            const float tile = 0.88f + 0.08f * Hash(tx, ty, 11) + 0.05f * Grain(u, v, 8, 5);
            return Grey(tile * (1 - grout) + 0.55f * grout);
        });
    if (name.Any({"dot", "polka"}))
        return Fill(kSize, [](float u, float v) {
            const float du = Fract(u * 6) - 0.5f, dv = Fract(v * 6) - 0.5f;
            return Grey(std::sqrt(du * du + dv * dv) < 0.22f ? 0.35f : 1.0f);
        });
    if (name.Any({"metal", "steel", "chrome", "brushed", "alu"}))
        return Fill(kSize, [](float u, float v) {
            // Far more cells along v than along u stretch the noise into thin streaks running
            // across u. The scale and the period match in each call to keep it tiling.
            const float streak = Noise(u * 4, v * 64, 4, 64, 9) * 0.5f + Noise(u * 8, v * 128, 8, 128, 13) * 0.5f;
            return Grey(0.80f + 0.16f * streak);
        });
    if (name.Any({"wood", "parquet", "plank"}))
        return Fill(kSize, [](float u, float v) {
            const int plank = static_cast<int>(u * 4);
            // Each plank shifts its rings by its own hash, so neighbours do not line up. Six rings
            // per unit of v close at the border, since the added noise repeats there too.
            const float ring = Fract((v + Hash(plank, 0, 21)) * 6 + 0.6f * Noise(u * 8, v * 8, 8, 8, 17));
            const float seam = 1 - Smooth(0.0f, 0.02f, std::min(Fract(u * 4), 1 - Fract(u * 4)));
            const float g = (0.78f + 0.18f * ring) * (1 - 0.5f * seam);
            return Rgb{g, g * 0.78f, g * 0.58f};
        });
    if (name.Any({"grass", "lawn", "turf"}))
        return Fill(kSize, [](float u, float v) {
            const float g = 0.70f + 0.30f * Grain(u, v, 16, 23);
            return Rgb{g * 0.9f, g, g * 0.85f};
        });
    if (name.Any({"carbon", "fiber", "fibre"}))
        return Fill(kSize, [](float u, float v) {
            const int cx = static_cast<int>(u * 16), cy = static_cast<int>(v * 16);
            // Neighbouring cells run their gradient along different axes, like threads passing
            // over and under; the half sine below makes each thread brightest in its middle.
            const float f = (cx + cy) % 2 ? Fract(u * 16) : Fract(v * 16);
            return Grey(0.25f + 0.35f * std::sin(f * kPi));
        });
    if (name.Any({"arrow", "chevron", "boost", "speed"}))
        return Fill(kSize, [](float u, float v) {
            // Subtracting the distance from the centre column bends the bands into a V: at u = 0
            // the shift is 0.5 * 1.2 = 0.6, which puts a band 0.3 higher in v than at the centre.
            // Two bands fit in a tile.
            const float d = Fract(v * 2 - std::fabs(u - 0.5f) * 1.2f);
            return Grey(d > 0.55f && d < 0.85f ? 1.0f : 0.35f);
        });
    if (name.Any({"brick", "wall"}))
        return Fill(kSize, [](float u, float v) {
            const int row = static_cast<int>(v * 8);
            // Odd rows move by half a brick for the running bond; eight rows keep the alternation
            // going over the top border.
            const float shifted = u * 4 + (row % 2 ? 0.5f : 0);
            const float bu = Fract(shifted), bv = Fract(v * 8);
            const bool mortar = bu < 0.04f || bv < 0.08f;
            // In a shifted row the last half brick has index 4, which wraps to 0 and takes the
            // colour of the half brick at the left edge, so the two halves match when the tile
            // repeats.
            const int brick = static_cast<int>(std::floor(shifted)) % 4;
            return mortar ? Grey(0.85f) : Rgb{0.78f + 0.1f * Hash(brick, row, 31), 0.42f, 0.32f};
        });
    if (name.Any({"water", "wave", "sea"}))
        return Fill(kSize, [](float u, float v) {
            // The inner sine moves the crests by up to 0.3 of a wavelength, twice across u; eight
            // waves in v and two bends in u are whole counts, so both directions tile.
            const float w = std::sin((v * 8 + std::sin(u * 2 * kPi * 2) * 0.3f) * 2 * kPi);
            return Grey(0.80f + 0.12f * w);
        });
    if (name.Any({"gradient", "fade"}))
        return Fill(kSize, [](float, float v) { return Grey(0.55f + 0.45f * v); });
    // Anything else: a light grain that keeps the material's colour.
    return Fill(kSize, [](float u, float v) { return Grey(0.90f + 0.10f * Grain(u, v, 32, 1)); });
}

// ---- sprites --------------------------------------------------------------------

namespace {

// Signed distances in a sprite's unit square (centre 0, half size 0.5);
// negative inside.
float Circle(float x, float y, float r) { return std::sqrt(x * x + y * y) - r; }
// hx and hy are half sizes with the rounding included: Box(x, y, 0.46, 0.34, 0.1) still ends at x
// = 0.46. The first term measures outside the box, the second gives the negative depth inside.
// `round` should not exceed the smaller half size.
float Box(float x, float y, float hx, float hy, float round = 0) {
    const float qx = std::fabs(x) - hx + round, qy = std::fabs(y) - hy + round;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - round;
}
// Distance to the nearest point of the line from a to b, less `width`, which is thus the stroke's
// half width; the ends come out round. The clamp on h holds that point between the ends. a and b
// must differ, or the division is by zero.
float Segment(float x, float y, float ax, float ay, float bx, float by, float width) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float ex = px - dx * h, ey = py - dy * h;
    return std::sqrt(ex * ex + ey * ey) - width;
}
// A five-pointed star of outer radius r; rf sets how deep the notches go.
float Star(float x, float y, float r, float rf) {
    // The normals of two mirror lines. Together with fabs(x) they fold the plane so that all ten
    // edges of the star land on one, and only that edge has to be measured.
    const float k1x = 0.809016994f, k1y = -0.587785252f;
    const float k2x = -k1x, k2y = k1y;
    x = std::fabs(x);
    // A point on the far side of the mirror is reflected across it; for any other the max is 0 and
    // it stays where it is.
    float d = 2 * std::max(k1x * x + k1y * y, 0.0f);
    x -= d * k1x;
    y -= d * k1y;
    d = 2 * std::max(k2x * x + k2y * y, 0.0f);
    x -= d * k2x;
    y -= d * k2y;
    x = std::fabs(x);
    // Puts the origin at the top point, from which the remaining edge runs along (bax, bay).
    y -= r;
    const float bax = rf * -k1y, bay = rf * k1x - 1;
    const float h = std::clamp((x * bax + y * bay) / (bax * bax + bay * bay), 0.0f, r);
    const float ex = x - bax * h, ey = y - bay * h;
    // The sign of this cross product tells the side of the edge the point lies on, which makes the
    // distance negative inside the star.
    const float s = y * bax - x * bay;
    return std::sqrt(ex * ex + ey * ey) * (s < 0 ? -1.0f : 1.0f);
}
// The union of two circles for the lobes and a turned square for the tip. Adding 0.1 to y lowers
// the whole shape: the lobes end at about y = 0.2 and the tip at about -0.4, which roughly centres
// their span around the middle.
float Heart(float x, float y) {
    y = y + 0.1f;
    const float l = Circle(x + 0.17f, y - 0.08f, 0.22f);
    const float r = Circle(x - 0.17f, y - 0.08f, 0.22f);
    // The lower point: a square turned by 45 degrees.
    const float c = 0.70710678f;
    const float rx = (x * c - y * c), ry = (x * c + y * c);
    const float tip = Box(rx + 0.0f, ry + 0.0f, 0.22f, 0.22f, 0.02f);
    return std::min({l, r, tip});
}
// An equilateral triangle with `size` as half its side: for 0.16 the tip lies at x = 2 * 0.16 /
// sqrt(3) = 0.185 and the flat side at x = -0.092.
float Triangle(float x, float y, float size) {
    // Pointing right, centred.
    const float k = std::sqrt(3.0f);
    float px = -y, py = x;  // turn so the triangle points along +x
    px = std::fabs(px) - size;
    py = py + size / k;
    // Points nearer to a slanted side are reflected so that this side takes the place of the base;
    // the code after it then measures one edge only.
    if (px + k * py > 0) {
        const float nx = (px - k * py) / 2, ny = (-k * px - py) / 2;
        px = nx;
        py = ny;
    }
    px -= std::clamp(px, -2 * size, 0.0f);
    return -std::sqrt(px * px + py * py) * (py < 0 ? -1.0f : 1.0f);
}

// One shape with a flat colour. Distances are in units of the picture's width, and `a` scales the
// coverage.
struct Layer {
    std::function<float(float, float)> distance;
    float r, g, b, a = 1;
};

// Composites the layers in list order, so later ones cover earlier ones, onto a transparent
// square. Row 0 is v = -0.5, the bottom of the shapes, which suits GL's bottom-up texture rows.
Pixels Paint(const std::vector<Layer>& layers) {
    constexpr int kSize = 128;
    Pixels p;
    p.width = p.height = kSize;
    p.rgba.assign(static_cast<size_t>(kSize * kSize * 4), 0);
    const float pixel = 1.0f / kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * pixel - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) * pixel - 0.5f;
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied while compositing
            for (const Layer& l : layers) {
                // Coverage falls from 1 to 0 over one pixel around the outline: 0.5 on the edge
                // itself, 0 from half a pixel outside. A distance function that is not to scale
                // makes this edge too soft or too hard.
                const float cover = Clamp01(0.5f - l.distance(u, v) / pixel) * l.a;
                r = l.r * cover + r * (1 - cover);
                g = l.g * cover + g * (1 - cover);
                b = l.b * cover + b * (1 - cover);
                a = cover + a * (1 - cover);
            }
            uint8_t* px = &p.rgba[static_cast<size_t>((y * kSize + x) * 4)];
            // Takes the coverage back out of the colour, since the pixels are stored with straight
            // alpha. A white edge pixel half covered holds 0.5 in r and a, and comes out as 255
            // with alpha 128 instead of grey. Where nothing was painted, inv is 0 to avoid
            // dividing by zero.
            const float inv = a > 1e-4f ? 1.0f / a : 0.0f;
            px[0] = static_cast<uint8_t>(Clamp01(r * inv) * 255 + 0.5f);
            px[1] = static_cast<uint8_t>(Clamp01(g * inv) * 255 + 0.5f);
            px[2] = static_cast<uint8_t>(Clamp01(b * inv) * 255 + 0.5f);
            px[3] = static_cast<uint8_t>(Clamp01(a) * 255 + 0.5f);
        }
    return p;
}

Pixels Glow() {
    constexpr int kSize = 128;
    Pixels p;
    p.width = p.height = kSize;
    p.rgba.resize(static_cast<size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize - 0.5f, v = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
            const float d = Clamp01(1 - std::sqrt(u * u + v * v) * 2);
            uint8_t* px = &p.rgba[static_cast<size_t>((y * kSize + x) * 4)];
            // White even where alpha is 0, so texture filtering cannot blend a dark rim into the
            // glow.
            px[0] = px[1] = px[2] = 255;
            // Squaring gives a soft falloff: halfway out d is 0.5 and alpha 64; from the inscribed
            // circle outwards it is 0.
            px[3] = static_cast<uint8_t>(d * d * 255 + 0.5f);
        }
    return p;
}

// ---- car parts and gloves --------------------------------------------------------
//
// Drawn white where the content tints them with the part's own colour (a
// rim's metal, a spoiler's paint, a window's glass, a glove's leather), with
// darker greys for what stays neutral (tyres, the car's deck and body).

// A wheel seen from the side: tyre, disc, `spokes` bars across it, hub.
Pixels RimIcon(int spokes) {
    std::vector<Layer> layers{
        {[](float x, float y) { return Circle(x, y, 0.46f); }, 0.13f, 0.13f, 0.15f},
        {[](float x, float y) { return Circle(x, y, 0.32f); }, 1, 1, 1},
        {[](float x, float y) { return std::fabs(Circle(x, y, 0.255f)) - 0.012f; }, 0.62f, 0.62f, 0.64f}};
    for (int k = 0; k < spokes; ++k) {
        // Each bar spans the full diameter, so half a turn is shared out: 3 spokes stand 60
        // degrees apart and show as six arms. The added 0.35 radians tilts the set off the
        // horizontal.
        const float a = kPi * static_cast<float>(k) / static_cast<float>(spokes) + 0.35f;
        const float cx = std::cos(a) * 0.3f, cy = std::sin(a) * 0.3f;
        // cx and cy are captured by value because the layers are painted after this loop has
        // ended.
        layers.push_back({[=](float x, float y) { return Segment(x, y, -cx, -cy, cx, cy, 0.045f); }, 0.55f, 0.55f, 0.58f});
    }
    layers.push_back({[](float x, float y) { return Circle(x, y, 0.075f); }, 0.35f, 0.35f, 0.38f});
    return Paint(layers);
}

// The tail of a car from the side with a wing `height` tenths above the deck
// (0: a lip on the deck). The deck and the posts in `deck` grey, the wing in
// (r, g, b).
std::vector<Layer> SpoilerLayers(int height, float deck, float r, float g, float b) {
    const float top = -0.12f;                                    // the deck's top
    // Each step of height lifts the wing by 0.055 of the picture: height 4 gives -0.12 + 0.03 +
    // 0.22 = 0.13. Above 6 it stays at the height for 6; at 0 it rests on the deck and the posts
    // are left out.
    const float wing = top + 0.03f + 0.055f * static_cast<float>(std::clamp(height, 0, 6));
    std::vector<Layer> layers{
        {[=](float x, float y) { return Box(x + 0.05f, y + 0.26f, 0.42f, 0.14f, 0.05f); }, deck, deck, deck},
        {[=](float x, float y) { return Circle(x + 0.2f, y + 0.4f, 0.09f); }, 0.12f, 0.12f, 0.14f}};
    if (height > 0)
        for (float px : {-0.06f, 0.18f})
            layers.push_back({[=](float x, float y) { return Segment(x, y, px, top, px, wing, 0.025f); }, deck * 0.7f,
                              deck * 0.7f, deck * 0.7f});
    layers.push_back({[=](float x, float y) {
                          // The blade, its trailing edge raised a little.
                          return Segment(x, y, -0.3f, wing - 0.02f, 0.38f, wing + 0.05f, 0.045f);
                      },
                      r, g, b});
    return layers;
}

// The side of a car with its side window in white (the glass tint).
Pixels TintIcon() {
    return Paint({{[](float x, float y) { return Box(x, y + 0.14f, 0.46f, 0.13f, 0.06f); }, 0.45f, 0.45f, 0.5f},
                  {[](float x, float y) {
                       // The greenhouse: a trapezoid over the body.
                       const float bottom = -0.02f - y, topEdge = y - 0.26f;
                       // Each expression is negative on the inner side of one slanted window line,
                       // and the maximum of all four is the area inside every line. The front
                       // leans more (0.8) than the rear (0.45).
                       const float front = (x - 0.3f) + (y + 0.02f) * 0.8f, rear = (-0.3f - x) + (y + 0.02f) * 0.45f;
                       // The slanted expressions grow faster than true distance, by about 1.28 at
                       // the front, so 0.8 scales them back and keeps the edge near one pixel
                       // wide.
                       return std::max(std::max(bottom, topEdge), std::max(front, rear) * 0.8f);
                   },
                   0.35f, 0.35f, 0.4f},
                  {[](float x, float y) {
                       const float bottom = 0.02f - y, topEdge = y - 0.22f;
                       const float front = (x - 0.24f) + (y - 0.02f) * 0.8f, rear = (-0.24f - x) + (y - 0.02f) * 0.45f;
                       return std::max(std::max(bottom, topEdge), std::max(front, rear) * 0.8f);
                   },
                   1, 1, 1},
                  {[](float x, float y) { return Box(x + 0.02f, y - 0.12f, 0.015f, 0.1f); }, 0.35f, 0.35f, 0.4f},
                  {[](float x, float y) { return std::min(Circle(x + 0.27f, y + 0.29f, 0.1f), Circle(x - 0.27f, y + 0.29f, 0.1f)); },
                   0.12f, 0.12f, 0.14f}});
}

// A mitten with its thumb out and a cuff.
// The bonus level's picture: a chequered finish flag over a road under the sky.
Pixels RaceFlagPicture() {
    auto card = [](float x, float y) { return Box(x, y, 0.48f, 0.48f, 0.08f); };
    auto flag = [](float x, float y) { return Box(x, y - 0.2f, 0.24f, 0.14f); };
    // The road is intersected with the card by max, so it keeps the card's rounded corners.
    return Paint({{card, 0.33f, 0.62f, 0.95f},
                  {[=](float x, float y) { return std::max(card(x, y), Box(x, y + 0.32f, 0.5f, 0.17f)); }, 0.24f, 0.26f, 0.3f},
                  {[](float x, float y) { return Box(x, y + 0.32f, 0.012f, 0.15f); }, 1, 1, 1},
                  {[](float x, float y) { return Segment(x, y, -0.26f, -0.2f, -0.26f, 0.38f, 0.022f); }, 0.85f, 0.85f, 0.88f},
                  {flag, 1, 1, 1},
                  {[=](float x, float y) {
                       // The flag is 0.48 x 0.28, which gives six columns of 0.08 and four rows of
                       // 0.07, counted from its lower left corner.
                       const int ix = static_cast<int>(std::floor((x + 0.24f) / 0.08f));
                       const int iy = static_cast<int>(std::floor((y - 0.06f) / 0.07f));
                       // Only the sign of the 1 or -1 counts: 1 drops the square, -1 lets the
                       // flag's own distance through. The squares therefore have hard edges
                       // between them and soft ones on the flag's outline.
                       return std::max(flag(x, y), ((ix + iy) & 1) ? -1.0f : 1.0f);
                   },
                   0.1f, 0.1f, 0.12f}});
}

// Palm and thumb are both pure white, so they merge into one outline that takes the tint; the cuff
// and the thin line on the palm are light greys, which stay a shade darker under it.
Pixels GloveIcon() {
    return Paint({{[](float x, float y) { return Box(x - 0.03f, y + 0.0f, 0.2f, 0.26f, 0.16f); }, 1, 1, 1},
                  {[](float x, float y) { return Segment(x, y, -0.2f, -0.08f, -0.34f, 0.08f, 0.08f); }, 1, 1, 1},
                  {[](float x, float y) { return Box(x - 0.03f, y + 0.34f, 0.2f, 0.08f, 0.03f); }, 0.72f, 0.72f, 0.75f},
                  {[](float x, float y) { return Segment(x, y, 0.0f, 0.24f, 0.0f, -0.04f, 0.012f); }, 0.78f, 0.78f, 0.8f}});
}

// The chest room's gift spoilers, in their own colours with a gold star.
Pixels GiftSpoilerIcon(int k) {
    struct Gift {
        float r, g, b;
        int height;
    };
    static constexpr Gift kGifts[] = {{0.99f, 0.77f, 0.10f, 4}, {0.97f, 0.51f, 0.67f, 4}, {0.23f, 0.79f, 0.86f, 5},
                                      {0.59f, 0.46f, 0.98f, 5}, {1.0f, 0.57f, 0.17f, 6}};
    // Numbers past the table use its last row: "gift_spoiler_9" gets the colours of 4.
    const Gift gift = kGifts[std::clamp(k, 0, 4)];
    std::vector<Layer> layers = SpoilerLayers(gift.height, 0.85f, gift.r, gift.g, gift.b);
    // Added last so that the star lies on top of the wing.
    layers.push_back({[](float x, float y) { return Star(x - 0.3f, y - 0.32f, 0.13f, 0.45f); }, 1.0f, 0.82f, 0.2f});
    return Paint(layers);
}

}  // namespace

// Returns nothing for a name without words or without a known one, and GpuResources then caches 0
// for it. The first group that matches decides, so a new keyword belongs above any group that
// could claim the same names.
std::optional<Pixels> MakeSpriteImage(std::string_view rawName) {
    const NameKeywords name(rawName);
    if (name.empty()) return std::nullopt;
    // Car parts and gloves come first: a gift spoiler is no gift box, and
    // a part's name may hold a word such as "gold".
    if (name.Any({"spoiler"})) {
        // "gift_spoiler_2" takes the third set of colours. A plain spoiler reads its number as the
        // wing's height instead, 3 when there is none.
        if (name.Any({"gift"})) return GiftSpoilerIcon(name.Number(0));
        return Paint(SpoilerLayers(name.Number(3), 0.4f, 1, 1, 1));
    }
    // The clamp guarantees at least one bar and at most eight: "rim_12" draws 8, "rim_0" draws 1,
    // and a rim without a number draws 2.
    if (name.Any({"rim"})) return RimIcon(std::clamp(name.Number(2), 1, 8));
    if (name.Any({"tint"})) return TintIcon();
    if (name.Any({"glove", "mitten"})) return GloveIcon();
    // Here "finish" means the flag picture, while MakeSurfaceTexture turns the same word into a
    // checker pattern.
    if (name.Any({"flag", "finish"})) return RaceFlagPicture();
    // Icons are drawn white-ish where the game tints them, and in their own
    // colours where an icon has a colour of its own (a coin is gold).
    if (name.Any({"coin", "money", "cash", "gold", "golden", "dollar"}))
        return Paint({{[](float x, float y) { return Circle(x, y, 0.46f); }, 0.80f, 0.52f, 0.05f},
                      {[](float x, float y) { return Circle(x, y + 0.02f, 0.42f); }, 1.0f, 0.80f, 0.15f},
                      {[](float x, float y) { return std::fabs(Circle(x, y + 0.02f, 0.31f)) - 0.025f; }, 0.90f, 0.62f, 0.08f},
                      {[](float x, float y) { return Box(x, y + 0.02f, 0.05f, 0.2f, 0.04f); }, 1.0f, 0.93f, 0.55f}});
    if (name.Any({"star", "rating"}))
        return Paint({{[](float x, float y) { return Star(x, y + 0.03f, 0.47f, 0.45f); }, 1, 1, 1}});
    if (name.Any({"heart", "life", "like"}))
        return Paint({{[](float x, float y) { return Heart(x, y); }, 1, 1, 1}});
    if (name.Any({"check", "tick", "done", "ok"}))
        return Paint({{[](float x, float y) {
                           return std::min(Segment(x, y, -0.3f, 0.0f, -0.08f, -0.22f, 0.07f),
                                           Segment(x, y, -0.08f, -0.22f, 0.32f, 0.26f, 0.07f));
                       },
                       1, 1, 1}});
    // "x" is too short to match as a prefix, so it needs a word of its own, as in "icon_x".
    if (name.Any({"close", "cross", "cancel", "x"}))
        return Paint({{[](float x, float y) {
                           return std::min(Segment(x, y, -0.25f, -0.25f, 0.25f, 0.25f, 0.07f),
                                           Segment(x, y, -0.25f, 0.25f, 0.25f, -0.25f, 0.07f));
                       },
                       1, 1, 1}});
    if (name.Any({"play", "video", "ad", "tv", "reward"}))
        return Paint({{[](float x, float y) { return Box(x, y, 0.46f, 0.34f, 0.1f); }, 1, 1, 1},
                      {[](float x, float y) { return Triangle(x + 0.03f, y, 0.16f); }, 0.2f, 0.2f, 0.25f}});
    if (name.Any({"arrow", "next", "back", "chevron"})) {
        // A direction only turns an arrow that one of the words above has chosen; without one it
        // points right. "back" both chooses the arrow and turns it left.
        const bool left = name.Any({"left", "back"}), up = name.Any({"up"}), down = name.Any({"down"});
        return Paint({{[=](float x, float y) {
                           float px = x, py = y;
                           if (left) px = -px;
                           // The sample point is turned, not the shape: for "up" a point at (0,
                           // 0.3) becomes (0.3, 0), the tip of the right-pointing arrow.
                           if (up) { px = y; py = -x; }
                           if (down) { px = -y; py = x; }
                           return std::min(Segment(px, py, -0.32f, 0, 0.18f, 0, 0.08f),
                                           std::min(Segment(px, py, 0.3f, 0, 0.05f, 0.25f, 0.08f),
                                                    Segment(px, py, 0.3f, 0, 0.05f, -0.25f, 0.08f)));
                       },
                       1, 1, 1}});
    }
    // The shackle is a ring whose lower half is removed by adding 1 to its distance below y =
    // 0.08, exactly where the body's top edge lies.
    if (name.Any({"lock", "locked"}))
        return Paint({{[](float x, float y) { return std::fabs(Circle(x, y - 0.08f, 0.2f)) - 0.06f + (y < 0.08f ? 1.0f : 0.0f); }, 1, 1, 1},
                      {[](float x, float y) { return Box(x, y + 0.14f, 0.3f, 0.22f, 0.06f); }, 1, 1, 1},
                      {[](float x, float y) { return Circle(x, y + 0.12f, 0.06f); }, 0.3f, 0.3f, 0.35f}});
    // Tested before the gift group, which also lists "chest", so "gift_chest" is drawn as a chest.
    if (name.Any({"chest", "treasure"}))
        return Paint({{[](float x, float y) { return Box(x, y + 0.12f, 0.42f, 0.26f, 0.04f); }, 0.55f, 0.33f, 0.16f},
                      {[](float x, float y) { return Box(x, y - 0.2f, 0.44f, 0.14f, 0.1f); }, 0.66f, 0.4f, 0.2f},
                      {[](float x, float y) { return Box(x, y + 0.02f, 0.44f, 0.035f); }, 0.95f, 0.75f, 0.22f},
                      {[](float x, float y) { return std::min(Box(x + 0.3f, y + 0.05f, 0.04f, 0.3f), Box(x - 0.3f, y + 0.05f, 0.04f, 0.3f)); }, 0.95f, 0.75f, 0.22f},
                      {[](float x, float y) { return Box(x, y + 0.02f, 0.09f, 0.11f, 0.03f); }, 1.0f, 0.85f, 0.3f},
                      {[](float x, float y) { return Circle(x, y + 0.04f, 0.03f); }, 0.3f, 0.2f, 0.1f}});
    if (name.Any({"key"}))
        return Paint({{[](float x, float y) {
                           return std::min({std::fabs(Circle(x + 0.22f, y, 0.16f)) - 0.06f, Box(x - 0.12f, y, 0.26f, 0.05f),
                                            Box(x - 0.28f, y + 0.1f, 0.04f, 0.08f), Box(x - 0.14f, y + 0.09f, 0.04f, 0.06f)});
                       },
                       1, 1, 1}});
    if (name.Any({"gift", "present", "box", "chest"}))
        return Paint({{[](float x, float y) { return Box(x, y + 0.12f, 0.36f, 0.28f, 0.04f); }, 0.93f, 0.25f, 0.35f},
                      {[](float x, float y) { return Box(x, y - 0.2f, 0.42f, 0.09f, 0.04f); }, 1.0f, 0.36f, 0.45f},
                      {[](float x, float y) { return Box(x, y + 0.05f, 0.07f, 0.38f); }, 1.0f, 0.85f, 0.2f},
                      {[](float x, float y) { return std::min(Circle(x + 0.12f, y - 0.36f, 0.1f), Circle(x - 0.12f, y - 0.36f, 0.1f)); }, 1.0f, 0.85f, 0.2f}});
    if (name.Any({"gear", "setting", "option", "cog"}))
        return Paint({{[](float x, float y) {
                           const float a = std::atan2(y, x);
                           // cos(a * 8) peaks eight times round the circle, one tooth each.
                           // Tripling and clamping it flattens the tops and steepens the flanks,
                           // with the radius going from 0.36 to 0.43.
                           const float teeth = 0.36f + 0.07f * Clamp01(std::cos(a * 8) * 3);
                           // Taking the maximum with the negated circle cuts the hole out of the
                           // middle.
                           return std::max(Circle(x, y, teeth), -Circle(x, y, 0.13f));
                       },
                       1, 1, 1}});
    if (name.Any({"hand", "finger", "pointer", "tap", "cursor"}))
        return Paint({{[](float x, float y) { return std::fabs(Circle(x, y, 0.36f)) - 0.04f; }, 1, 1, 1, 0.8f},
                      {[](float x, float y) { return Circle(x, y, 0.2f); }, 1, 1, 1}});
    if (name.Any({"glow", "shine", "light", "vignette", "halo", "flare"})) return Glow();
    return std::nullopt;
}

// Picks an outline from the name alone, with a plain rectangle as the default. The ring test comes
// first, so "circle_outline" is a ring and not a filled ellipse.
SpriteShape ShapeForSprite(std::string_view rawName) {
    const NameKeywords name(rawName);
    if (name.Any({"ring", "outline"})) return SpriteShape::Ring;
    if (name.Any({"pill", "bar", "slider", "progress"})) return SpriteShape::Pill;
    if (name.Any({"circle", "dot", "disc", "round", "knob"})) {
        // "round" has five letters and so also matches "rounded" as a prefix; without this test
        // "rounded_panel" would end up an ellipse.
        if (name.Any({"rounded"})) return SpriteShape::Rounded;
        return SpriteShape::Ellipse;
    }
    if (name.Any({"rounded", "panel", "button", "btn", "card", "frame", "popup", "window"})) return SpriteShape::Rounded;
    return SpriteShape::Rect;
}

}  // namespace eng::desktop

// The pictures and shapes the desktop backend makes from asset names.
#ifdef SR_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/desktop/name_keywords.h"
#include "platform/desktop/procedural_images.h"
#include "platform/desktop/sdk_overlay.h"

namespace {

using eng::desktop::SpriteShape;

TEST(DesktopPictures, NamesSplitIntoWords) {
    // Words break at separators, at a small letter followed by a capital, and between letters and
    // digits. A run of capitals such as BG stays one word, and repeated or outer separators yield
    // no empty words.
    EXPECT_EQ(eng::desktop::NameWords("icon_Coin2"), (std::vector<std::string>{"icon", "coin", "2"}));
    EXPECT_EQ(eng::desktop::NameWords("StartButtonBG"), (std::vector<std::string>{"start", "button", "bg"}));
    EXPECT_EQ(eng::desktop::NameWords("  road--asphalt "), (std::vector<std::string>{"road", "asphalt"}));
    EXPECT_TRUE(eng::desktop::NameWords("").empty());
}

TEST(DesktopPictures, KeywordsMatchWholeWordsPluralsAndLongPrefixes) {
    const struct {
        const char* name;
        const char* keyword;
        bool match;
    } cases[] = {
        {"icon_star", "star", true},         {"start_button", "star", false}, {"stars", "star", true},
        {"boxes", "box", true},              {"checkerboard", "checker", true}, {"shadow", "ad", false},
        {"ad_video", "ad", true},            {"Background", "back", false},
    };
    // A keyword may match a whole word, its plural in -s or -es, or the start of a longer word if
    // the keyword itself is long: "checker" is found in "checkerboard", but the four letters of
    // "star" and "back" are too few for "start" and "background". "Background" has no inner
    // capital, so it stays one word.
    for (const auto& c : cases)
        EXPECT_EQ(eng::desktop::NameKeywords(c.name).Any({c.keyword}), c.match) << c.name << " / " << c.keyword;
}

TEST(DesktopPictures, IconNamesGetPicturesAndOtherSpritesGetShapes) {
    for (const char* icon : {"icon_coin", "star", "heart_full", "btn_close", "reward_video", "arrow_left", "gift",
                             "rim_spokes_3", "spoiler_wing_4", "tint_glass", "glove_icon", "gift_spoiler_2"}) {
        auto p = eng::desktop::MakeSpriteImage(icon);
        ASSERT_TRUE(p.has_value()) << icon;
        ASSERT_EQ(p->rgba.size(), static_cast<size_t>(p->width * p->height * 4));
        // An icon has both clear and solid parts.
        int clear = 0, solid = 0;
        for (size_t i = 3; i < p->rgba.size(); i += 4) {
            clear += p->rgba[i] == 0;
            solid += p->rgba[i] == 255;
        }
        EXPECT_GT(clear, 0) << icon;
        EXPECT_GT(solid, 0) << icon;
    }
    const struct {
        const char* name;
        SpriteShape shape;
    } shapes[] = {
        {"", SpriteShape::Rect},          {"white", SpriteShape::Rect},       {"StartButton", SpriteShape::Rounded},
        {"panel_bg", SpriteShape::Rounded}, {"progress_bar", SpriteShape::Pill}, {"circle", SpriteShape::Ellipse},
        {"rounded_rect", SpriteShape::Rounded}, {"timer_ring", SpriteShape::Ring},
    };
    for (const auto& s : shapes) {
        EXPECT_FALSE(eng::desktop::MakeSpriteImage(s.name).has_value()) << s.name;
        EXPECT_EQ(eng::desktop::ShapeForSprite(s.name), s.shape) << s.name;
    }
}

// A part's icon is drawn from the part itself, so parts of one kind tell
// apart at a glance.
TEST(DesktopPictures, PartIconsShowTheirPartAndAGiftSpoilerIsNoGiftBox) {
    EXPECT_EQ(eng::desktop::NameKeywords("rim_spokes_3").Number(0), 3);
    EXPECT_EQ(eng::desktop::NameKeywords("tint_glass").Number(-1), -1);
    auto pixels = [](const char* name) { return eng::desktop::MakeSpriteImage(name).value().rgba; };
    // The number draws the part: more bars, a higher wing.
    EXPECT_NE(pixels("rim_spokes_2"), pixels("rim_spokes_5"));
    EXPECT_NE(pixels("spoiler_wing_1"), pixels("spoiler_wing_5"));
    // Gifts differ from each other and from the chest icon; a part named
    // after gold is no coin.
    EXPECT_NE(pixels("gift_spoiler_0"), pixels("gift_spoiler_3"));
    EXPECT_NE(pixels("gift_spoiler_0"), pixels("gift"));
    EXPECT_NE(pixels("spoiler_gold_4"), pixels("coin"));
}

// A surface texture repeats across a road or a floor: its opposite edges
// must meet without a seam.
TEST(DesktopPictures, SurfaceTexturesTileWithoutSeams) {
    // The last name matches no pattern and must still yield a texture, since the function returns
    // an image and not an optional.
    for (const char* name : {"road_asphalt", "checker", "stripes", "floor_tiles", "dots", "metal", "wood", "grass",
                             "carbon", "boost_arrow", "brick", "water", "unknown_name"}) {
        const auto p = eng::desktop::MakeSurfaceTexture(name);
        ASSERT_GT(p.width, 2);
        // Reads the red byte only, which stands for the whole pixel in the sums below.
        auto at = [&](int x, int y) { return static_cast<int>(p.rgba[static_cast<size_t>((y * p.width + x) * 4)]); };
        // The step from the last column to the first, against the largest
        // step between neighbouring columns inside: a pattern with hard
        // edges may have one on the seam, a smooth one may not jump there.
        auto columnStep = [&](int a, int b) {
            double d = 0;
            for (int y = 0; y < p.height; ++y) d += std::abs(at(a, y) - at(b, y));
            return d;
        };
        auto rowStep = [&](int a, int b) {
            double d = 0;
            for (int x = 0; x < p.width; ++x) d += std::abs(at(x, a) - at(x, b));
            return d;
        };
        double insideX = 0, insideY = 0;
        for (int i = 1; i < p.width; ++i) insideX = std::max(insideX, columnStep(i - 1, i));
        for (int i = 1; i < p.height; ++i) insideY = std::max(insideY, rowStep(i - 1, i));
        // The seam may exceed the largest inside step by a quarter, plus one level per pixel along
        // the edge. With 64 rows and an inside step of 640 the limit is 640 * 1.25 + 64 = 864. The
        // added term keeps nearly flat textures, whose inside steps are close to 0, from failing
        // on tiny differences.
        EXPECT_LE(columnStep(p.width - 1, 0), insideX * 1.25 + p.height) << name << ": seam across";
        EXPECT_LE(rowStep(p.height - 1, 0), insideY * 1.25 + p.width) << name << ": seam down";
    }
}

TEST(DesktopPictures, FullScreenPositionsReadAsPlaqueOrVideo) {
    for (const char* plaque : {"plaque", "game_win", "activity_win", "extra_fail", "exit_game", "level_up"})
        EXPECT_TRUE(eng::desktop::IsPlaquePosition(plaque)) << plaque;
    for (const char* video : {"mission_mfzs", "rotary_mfzs", "skin", "reward_video", "double_coins", ""})
        EXPECT_FALSE(eng::desktop::IsPlaquePosition(video)) << video;
}

}  // namespace
#endif

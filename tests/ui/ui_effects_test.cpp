// The small screen effects: the pulse and the shine run while enabled and
// stop when disabled, the round crop keeps exactly the centred disc, and the
// bonus offer's clips come in list order.
#include <gtest/gtest.h>

#include <string>

#include "platform/texture.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/video.h"
#include "support/world_fixture.h"
#include "ui/button_pulse.h"
#include "ui/make_round.h"
#include "ui/no_ads_manager.h"
#include "ui/random_video_selector.h"
#include "ui/shine_effect.h"

namespace {

class EffectsTest : public test::WorldTest {
protected:
    // Both must be in the world before a test loads its scene, as the effects under test rely on
    // them.
    EffectsTest() {
        eng::InstallUI(world);
        eng::InstallTweens(world);
    }
    // The texture registry is static and outlives the world, so a picture set by one test would
    // still be there in the next.
    ~EffectsTest() override { eng::Textures::Clear(); }
};

// One leg of the pulse takes 1 s, from the initial scale 2 to 2 * 1.1 = 2.2. The readings fall at
// 1 s (peak), 1.5 s (on the way back), 2 s (rest) and 3 s (peak again). The scene names no
// buttonTransform, so the component has to find it itself.
TEST_F(EffectsTest, APulseBreathesToATenthLargerWhileEnabled) {
    Load(R"({ "objects": [ { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Button", "components": [ { "type": "RectTransform" },
        { "type": "ButtonPulse", "initialScale": [2, 2, 1] } ] } ] } ] })");
    eng::GameObject* button = world.Find("UI/Button");
    auto scale = [&] { return button->transform().localScale().x; };
    EXPECT_FLOAT_EQ(scale(), 2);
    StepSeconds(1, 0.05f);
    EXPECT_NEAR(scale(), 2.2f, 1e-4f);
    StepSeconds(0.5f, 0.05f);
    EXPECT_GT(scale(), 2.0f);
    EXPECT_LT(scale(), 2.2f);
    StepSeconds(0.5f, 0.05f);
    EXPECT_NEAR(scale(), 2.0f, 1e-4f) << "back and forth";
    StepSeconds(1, 0.05f);
    EXPECT_NEAR(scale(), 2.2f, 1e-4f) << "for ever";
    EXPECT_NE(button->GetComponent<ButtonPulse>()->buttonTransform.get(), nullptr);

    button->SetActive(false);
    // No frame is stepped in between: disabling itself puts the scale back from 2.2 to 2.
    EXPECT_FLOAT_EQ(scale(), 2);
    StepSeconds(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(scale(), 2) << "no pulse while disabled";
    button->SetActive(true);
    StepSeconds(1, 0.05f);
    EXPECT_NEAR(scale(), 2.2f, 1e-4f) << "enabled again, it starts from rest";
}

// The cycle is 0.7 s out, 0.7 s back and 0.5 s of rest, 1.9 s in all. The button is loaded
// inactive so that the moment of enabling, from which the marks count, is under the test's
// control.
TEST_F(EffectsTest, AShineSweepsThereAndBackThenRestsInA1point9sCycle) {
    Load(R"({ "objects": [ { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Button", "active": false, "components": [ { "type": "RectTransform" },
        { "type": "ShineEffect", "shineEffectTarget": { "ref": "UI/Button/Stripe" },
          "shineStartX": -200, "shineEndX": 200 } ],
        "children": [ { "name": "Stripe", "components": [
          { "type": "RectTransform", "anchoredPosition": [55, 7] } ] } ] } ] } ] })");
    eng::GameObject* button = nullptr;
    for (eng::GameObject* root : world.roots())
        if (root->name() == "UI") button = root->transform().Find("Button")->gameObject();
    ASSERT_NE(button, nullptr);
    button->SetActive(true);
    auto* stripe = world.Find("UI/Button/Stripe")->GetComponent<eng::RectTransform>();
    auto x = [&] { return stripe->anchoredPosition().x; };
    // Enabling alone moves the stripe from its scene position 55 to shineStartX, before any frame
    // runs.
    EXPECT_FLOAT_EQ(x(), -200);
    EXPECT_FLOAT_EQ(stripe->anchoredPosition().y, 7) << "y is kept";
    struct Mark {
        float at;  // seconds after enabling
        float x;
    } marks[] = {{0.7f, 200}, {1.4f, -200}, {1.65f, -200}, {1.9f, -200}, {2.6f, 200}, {3.3f, -200}};
    float t = 0;
    for (const Mark& m : marks) {
        // Marks are absolute times, so only the difference from the last one is stepped, such as
        // 1.65 - 1.4 = 0.25 s, or five frames.
        StepSeconds(m.at - t, 0.05f);
        t = m.at;
        EXPECT_NEAR(x(), m.x, 0.5f) << "at " << m.at << " s";
    }
    button->SetActive(false);
    const float stopped = x();
    StepSeconds(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(x(), stopped);
}

TEST(MakeRoundCrop, KeepsTheCentredDiscOfA256SquareAndClearsTheCorners) {
    // Every byte is 200 rather than 255, so a kept pixel shows that its alpha was copied from the
    // source and not just set to opaque.
    eng::PixelImage source{256, 256, std::vector<uint8_t>(256 * 256 * 4, 200)};
    const eng::PixelImage out = MakeRound::CalculateTexture(256, 256, 128, 128, 128, source);
    ASSERT_TRUE(out.valid());
    // Pixels are stored row by row, four bytes each with alpha last: row 37, column 38 is at (37 *
    // 256 + 38) * 4 + 3 = 38043.
    auto alpha = [&](int row, int col) { return out.rgba[(static_cast<size_t>(row) * 256 + col) * 4 + 3]; };
    // The last two cases straddle the edge of the disc, where the limit is 128 * 128 = 16384. Row
    // 37, column 38 gives 91 * 91 + 90 * 90 = 16381 and is kept; column 37 gives 16562 and is
    // cleared.
    struct Case {
        int row, col;
        bool kept;
    } cases[] = {
        {128, 128, true}, {0, 128, true},    {128, 0, true},  {255, 128, true}, {128, 255, true},
        {0, 0, false},    {255, 255, false}, {0, 255, false}, {37, 38, true},   {37, 37, false},
    };
    for (const Case& c : cases) EXPECT_EQ(alpha(c.row, c.col), c.kept ? 200 : 0) << c.row << ", " << c.col;
    int kept = 0;
    for (int row = 0; row < 256; ++row)
        for (int col = 0; col < 256; ++col) {
            const int dy = row - 128, dx = col - 128;
            // The edge itself belongs to the disc: row 0, column 128 gives exactly 16384 and
            // stays.
            EXPECT_EQ(alpha(row, col) != 0, dy * dy + dx * dx <= 128 * 128);
            kept += alpha(row, col) != 0;
        }
    // The area of the disc is about 51472 pixels; the tolerance allows for its stepped edge.
    EXPECT_NEAR(kept, 3.14159 * 128 * 128, 600);
}

TEST_F(EffectsTest, MakeRoundReplacesItsImagesTextureOnStart) {
    // A picture that is not square shows that the shorter side sets the disc: height 32 gives a
    // radius of 16 around row 16, column 32.
    eng::Textures::Set("avatar", {64, 32, std::vector<uint8_t>(64 * 32 * 4, 255)});
    Load(R"({ "objects": [ { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Face", "components": [ { "type": "RectTransform" }, { "type": "RawImage", "texture": "avatar" },
        { "type": "MakeRound", "PImage": { "ref": "UI/Face" } } ] },
      { "name": "Unknown", "components": [ { "type": "RectTransform" }, { "type": "RawImage", "texture": "nowhere" },
        { "type": "MakeRound", "PImage": { "ref": "UI/Unknown" } } ] } ] } ] })");
    Step();
    // The result is registered under a new name, the source's plus "_round", and the image is
    // pointed at it.
    EXPECT_EQ(world.Find("UI/Face")->GetComponent<eng::RawImage>()->texture(), "avatar_round");
    const eng::PixelImage* round = eng::Textures::Find("avatar_round");
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->width, 64);
    EXPECT_EQ(round->height, 32);
    EXPECT_EQ(round->rgba[(16 * 64 + 32) * 4 + 3], 255);  // the centre
    // Column 2 is 30 pixels left of the centre, and 30 * 30 = 900 exceeds 16 * 16 = 256.
    EXPECT_EQ(round->rgba[(16 * 64 + 2) * 4 + 3], 0);     // beyond the short side's radius
    // A picture whose pixels cannot be read stays as it is, with a warning.
    EXPECT_EQ(world.Find("UI/Unknown")->GetComponent<eng::RawImage>()->texture(), "nowhere");
    // Exactly one entry also means that the readable picture was converted without a warning.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(EffectsTest, TheBonusClipsComeInListOrder) {
    Load(R"({ "objects": [ { "name": "Preview", "components": [ { "type": "VideoPlayer" },
        { "type": "RandomVideoSelector", "videoList": ["a", "b", "c"], "videoPlayer": { "ref": "Preview" } } ] } ] })");
    auto* selector = world.Find("Preview")->GetComponent<RandomVideoSelector>();
    auto* player = world.Find("Preview")->GetComponent<eng::VideoPlayer>();
    std::string order;
    // Five picks from three clips go once through the list and then wrap round to its start.
    for (int i = 0; i < 5; ++i) {
        selector->SelectRandomVideo();
        order += player->clip();
    }
    EXPECT_EQ(order, "abcab");
}

TEST_F(EffectsTest, TheNoAdsOfferTakesItsRemoteDefaults) {
    Load(R"({ "objects": [ { "name": "NoAds", "components": [ { "type": "NoAdsManager" } ] } ] })");
    auto* offer = world.Find("NoAds")->GetComponent<NoAdsManager>();
    // The scene sets neither field and no frame is stepped, so the values checked are those in
    // place as soon as Initialize returns.
    offer->Initialize();
    EXPECT_EQ(offer->noAdsBeforeInterAd, 0);
    EXPECT_FLOAT_EQ(offer->noAdsPopupShowFrequencyAsMinutes, 5);
}

}  // namespace

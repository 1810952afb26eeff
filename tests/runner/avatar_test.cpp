// The runner avatar: worth bands under the remote value scale, the model
// switch with its pop-in and hand snaps, interior coatings, the flying
// texts, the saved glove skin and the camera zoom.
#include "runner/avatar_controller.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/pref_store.h"
#include "core/sound_manager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/math.h"
#include "platform/media.h"
#include "platform/mediation_sdk.h"
#include "platform/render.h"
#include "platform/scene_loader.h"
#include "platform/sdk_config.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "support/world_fixture.h"

namespace fs = std::filesystem;

namespace {

// How many parts the test avatar gets. The model and overlay counts default to the smallest the
// controller accepts, so a test that wants a refusal takes one away.
struct Rig {
    size_t models = AvatarController::kMinHeldModels;
    size_t overlays = AvatarController::kMinCoatingOverlays;
    size_t gloves = 4;
    bool testEnabled = false;
    int testValue = 0;
};

// Writes n sibling objects as JSON, named by the prefix and a number from 0: Children("Glove", 2)
// gives Glove0 and Glove1. Zero gives an empty string. They start switched off, so one that is
// active later was switched on by the controller, and turned by 30 degrees, so a rotation that is
// reset to zero instead of to its authored value shows up.
std::string Children(const std::string& prefix, size_t n, const std::string& components = "") {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        if (i) out += ",";
        out += R"({"name": ")" + prefix + std::to_string(i) + R"(", "active": false, "rotation": [0, 30, 0],
                  "components": [)" + components + "]}";
    }
    return out;
}

// Writes the references to objects made by Children. The prefix and the count must be the same in
// both calls, or a reference names an object the scene does not have.
std::string Refs(const std::string& path, const std::string& prefix, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += std::string(i ? "," : "") + R"({"ref": ")" + path + prefix + std::to_string(i) + "\"}";
    return out;
}

// An avatar as a level template holds it: the rig with its camera, the held
// models and overlays under the wheel parent, two animated hands with their
// glove meshes and the two texts.
std::string AvatarScene(const Rig& rig) {
    // The reference paths below repeat the nesting of the children further down, so an object that
    // is renamed or moved has to change in both places. Sound must stay the first root and Avatar
    // the second, because Build picks them by position. The comma between models and overlays is
    // written when both lists have entries, which keeps the JSON valid for a count of zero.
    const std::string a = "Avatar/Rig/";
    return R"({"objects": [
      {"name": "Sound", "components": [
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "SoundManager", "audioSourceList": [{"ref": "Sound"}], "bgMusicSource": {"ref": "Sound"},
         "evolve": "evolve"}]},
      {"name": "Avatar", "components": [
        {"type": "AvatarController",
         "wheelAndCamera": {"ref": "Avatar/Rig"}, "wheelParent": {"ref": "Avatar/Rig/WheelParent"},
         "cameraReference": {"ref": "Avatar/Rig/Camera"}, "cameraLastPosition": {"ref": "Avatar/Rig/CamLast"},
         "leftHandAnimator": {"ref": "Avatar/Rig/LeftHand"}, "rightHandAnimator": {"ref": "Avatar/Rig/RightHand"},
         "idleTrigger": "Idle", "releaseTrigger": "Release", "releaseSuccessTrigger": "Snap",
         "wheelModels": [)" + Refs(a + "WheelParent/", "Model", rig.models) + R"(],
         "testEnabled": )" + (rig.testEnabled ? "true" : "false") + R"(, "testValue": )" + std::to_string(rig.testValue) + R"(,
         "coatingModels": [)" + Refs(a + "WheelParent/", "Coat", rig.overlays) + R"(],
         "textureList": ["leather", "pink", "carbon"],
         "flyingText": {"ref": "Avatar/Rig/FlyText"}, "reactionText": {"ref": "Avatar/Rig/Reaction"},
         "positiveColor": [0, 1, 0], "negativeColor": [1, 0, 0], "flyTime": 0.5,
         "positiveReactions": ["NICE", "WOW"], "negativeReactions": ["OOPS", "OUCH"],
         "leftHandGlovesList": [)" + Refs(a + "LeftHand/", "Glove", rig.gloves) + R"(],
         "rightHandGlovesList": [)" + Refs(a + "RightHand/", "Glove", rig.gloves) + R"(],
         "targetCamRotation": [30, 20, 0]}],
       "children": [{"name": "Rig", "position": [0, 1, 0], "children": [
         {"name": "Camera", "position": [0, 2, -4], "rotation": [15, 0, 0]},
         {"name": "CamLast", "position": [0, 1, 0]},
         {"name": "WheelParent", "children": [)" + Children("Model", rig.models) + (rig.models && rig.overlays ? "," : "") +
           Children("Coat", rig.overlays, R"({"type": "MeshRenderer", "material": "avatar_test_coating"})") + R"(]},
         {"name": "LeftHand", "components": [{"type": "Animator"}], "children": [)" + Children("Glove", rig.gloves) + R"(]},
         {"name": "RightHand", "components": [{"type": "Animator"}], "children": [)" + Children("Glove", rig.gloves) + R"(]},
         {"name": "FlyText", "position": [0, 3, 0], "components": [{"type": "Text", "text": ""}]},
         {"name": "Reaction", "position": [0, 4, 0], "components": [{"type": "Text", "text": ""}]}]}]}]})";
}

// Gives each test an empty save store, the tween, media and SDK services, and a game manager. A
// test then calls Build, as often as it likes; sound and avatar are null before that and point to
// the latest build after it.
class AvatarTest : public test::WorldTest {
protected:
    AvatarTest() {
        // mkdtemp replaces the six X characters in place, so it needs a string it can write to,
        // and it creates a folder no other test has.
        std::string tmpl = (fs::temp_directory_path() / "avatar_test_XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        std::string error;
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir_.string()), &error));
        EXPECT_NE(eng::CurrentStore(), nullptr) << error;
        eng::InstallTweens(world);
        eng::InstallMedia(world);
        eng::InstallSdks(world, eng::SdkConfig{}, nullptr);
        sdk = world.GetService<eng::SimMediationSdk>();
        Step();  // the remote configuration arrives
        // The object is switched off before the manager is added to it; the other way round, the
        // manager would join an active object. The instance is then set by hand.
        eng::GameObject* hubObject = world.CreateObject("Hub");
        hubObject->SetActive(false);  // its own start sequence is not under test
        GameManager::instance = hubObject->AddComponent<GameManager>();
        eng::Haptics::Reset();
    }
    ~AvatarTest() override {
        // The store is let go before its folder is deleted. The removal reports through an error
        // code, because an exception thrown out of a destructor would end the whole test program.
        eng::SetCurrentStore(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Changes a value of the remote configuration in place. The worth test changes the scale
    // between two selections of the same avatar, so the controller has to read it on each
    // selection; the camera test sets its zoom before each build.
    void SetRemote(const char* key, long long v) { sdk->config().remote[key] = v; }

    // Builds an avatar and runs its start; `settle` also lets the first
    // pop-in finish.
    AvatarController* Build(const Rig& rig = {}, bool settle = true) {
        // The scene has two roots, the sound and the avatar. After a load that gave anything else
        // the result is null, which is why callers wrap Build in ASSERT_TRUE.
        auto roots = Load(AvatarScene(rig));
        if (roots.size() != 2) return nullptr;
        sound = roots[0]->GetComponent<SoundManager>();
        // Set before the first step, so that the pop-in which the avatar's start sets off finds a
        // sound manager.
        GameManager::instance->soundManager = sound;
        avatar = roots[1]->GetComponent<AvatarController>();
        Step();
        if (settle) StepSeconds(1.0f);
        return avatar;
    }

    // These helpers look up with at(), so an index outside a list throws and fails the test
    // instead of reading past the end.
    eng::GameObject& Model(int i) const { return *avatar->wheelModels.at(static_cast<size_t>(i)); }
    eng::GameObject& Overlay(int i) const { return *avatar->coatingModels.at(static_cast<size_t>(i)); }
    eng::Animator& Hand(bool left) const { return left ? *avatar->leftHandAnimator : *avatar->rightHandAnimator; }
    eng::AudioSource& Source() const { return *sound->audioSourceList.at(0); }
    // Compares the clip's name too, so that another sound on the same source does not count as the
    // pop-in's.
    bool EvolvePlaying() const { return Source().isPlaying() && Source().clip().name() == "evolve"; }
    // The numbers of the glove meshes that are switched on for one hand. Mesh 0 is the base and
    // stays on under a skin, so wearing skin 3 gives {0, 3} and wearing none gives {0}.
    std::set<int> ActiveGloves(bool left) const {
        std::set<int> on;
        const auto& list = left ? avatar->leftHandGlovesList : avatar->rightHandGlovesList;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) on.insert(static_cast<int>(i));
        return on;
    }

    eng::SimMediationSdk* sdk = nullptr;
    SoundManager* sound = nullptr;
    AvatarController* avatar = nullptr;

private:
    fs::path dir_;
};

// Compares x and y with a small tolerance, which leaves room for the rounding of a finished tween.
void ExpectScale(const eng::GameObject& g, float s, const std::string& what) {
    EXPECT_NEAR(g.transform().localScale().x, s, 1e-4f) << what;
    EXPECT_NEAR(g.transform().localScale().y, s, 1e-4f) << what;
}

TEST_F(AvatarTest, WorthBandsChooseModelCarAndOverlayUnderTheValueScale) {
    ASSERT_TRUE(Build());
    struct Case {
        int scale;
        float worth;
        int held, car, overlay;
    };
    // The pairs sit on both sides of a threshold, and the threshold belongs to the upper band:
    // 5999 still holds model 0, 6000 holds model 2. The car number climbs with the worth, but the
    // held model follows no order and can serve two cars, as model 8 does for cars 11 and 12. A
    // negative worth lands in the first band, and a worth far past 1000000 stays in the last,
    // which has no overlay (-1).
    const Case cases[] = {
            {1, -500, 0, 0, 0},           {1, 0, 0, 0, 0},
            {1, 5999, 0, 0, 0},           {1, 6000, 2, 1, 0},
            {1, 13499, 1, 2, 0},          {1, 13500, 24, 3, 0},
            {1, 30000, 3, 5, 4},          {1, 79000, 8, 11, 4},
            {1, 85000, 8, 12, 4},         {1, 130000, 22, 16, 10},
            {1, 450000, 25, 24, 11},      {1, 999999, 19, 28, 7},
            {1, 1000000, 16, 29, -1},     {1, 5e7f, 16, 29, -1},
            // Scale 2 doubles every threshold.
            {2, 10000, 0, 0, 0},          {2, 11999, 0, 0, 0},
            {2, 12000, 2, 1, 0},          {2, 199999, 11, 13, 4},
            {2, 1999999, 19, 28, 7},      {2, 2000000, 16, 29, -1},
    };
    for (const Case& c : cases) {
        // With scale 2 a worth of 12000 picks what 6000 picks at scale 1. Likewise 199999 still
        // holds model 11, one short of the doubled 100000, the worth that gives model 9 at scale
        // 1.
        SetRemote("I_CAR_VALUE_MULTIPLIER", c.scale);
        avatar->SelectModelIndex(c.worth);
        const std::string what = "worth " + std::to_string(c.worth) + " at scale " + std::to_string(c.scale);
        EXPECT_EQ(avatar->currentModelIndex, c.held) << what;
        EXPECT_EQ(avatar->currentCarModelIndex, c.car) << what;
        EXPECT_EQ(avatar->selectedCoatingModelIndex, c.overlay) << what;
        // The saved number is the held model's, not the car's. No case expects -1, so a selection
        // that saved nothing fails here.
        EXPECT_EQ(PrefStore::GetInt("ModelIndex", -1), c.held) << what;
    }
}

TEST_F(AvatarTest, StartHidesTheTextsAndPopsInTheFirstModel) {
    struct Case {
        bool testEnabled;
        int testValue;
        int first;
    };
    // The first case has a test value of 7 with the switch off, and the 7 must be ignored.
    for (const Case& c : {Case{false, 7, 0}, Case{true, 5, 5}}) {
        Rig rig;
        rig.testEnabled = c.testEnabled;
        rig.testValue = c.testValue;
        // Built without settling, so the checks below see the avatar right after its start, with
        // the first model switched on but still at scale 0.
        ASSERT_TRUE(Build(rig, false));
        const std::string what = "first model " + std::to_string(c.first);
        EXPECT_FALSE(avatar->flyingText->gameObject()->activeSelf());
        EXPECT_FALSE(avatar->reactionText->gameObject()->activeSelf());
        EXPECT_EQ(avatar->_selectedMaterialIndex, -1);
        EXPECT_EQ(avatar->selectedCoatingModelIndex, -1);
        // The 26 models and 12 overlays are the default counts of Rig.
        for (int i = 0; i < 26; ++i) ExpectScale(Model(i), 0, "model " + std::to_string(i));
        for (int i = 0; i < 12; ++i) ExpectScale(Overlay(i), 0, "overlay " + std::to_string(i));
        EXPECT_TRUE(Model(c.first).activeSelf()) << what;
        EXPECT_EQ(avatar->currentModelIndex, c.first) << what;

        StepSeconds(1.0f);
        ExpectScale(Model(c.first), 1, what);
        EXPECT_TRUE(EvolvePlaying()) << what;
        // The hands go back to idle once the pop-in is over, so this is checked after the wait.
        EXPECT_TRUE(Hand(true).GetTrigger("Idle") && Hand(false).GetTrigger("Idle")) << what;
        EXPECT_EQ(avatar->currentModelIndex, c.first) << what;
    }
}

TEST_F(AvatarTest, ModelSwitchPopsTheNewModelInOnlyWhenTheHeldModelChanges) {
    ASSERT_TRUE(Build());
    // Noted before the switch, because the punch has to end at the authored rotation, which is not
    // zero.
    const eng::Quaternion authored = Model(8).transform().localRotation();
    // Silences the sound of the first pop-in, so that a playing clip further down can come only
    // from the switch.
    Source().Stop();

    // A gain snaps at least one finger.
    avatar->value = 79000;
    avatar->SelectModelIndex(79000);
    EXPECT_EQ(avatar->currentModelIndex, 8);
    EXPECT_TRUE(Model(8).activeSelf()) << "the new model is on at once";
    EXPECT_TRUE(Model(0).activeSelf()) << "the old one shrinks first";
    EXPECT_TRUE(Hand(true).GetTrigger("Snap") || Hand(false).GetTrigger("Snap"));
    EXPECT_FALSE(Hand(true).GetTrigger("Idle") || Hand(false).GetTrigger("Idle"));

    // The switch runs in stages: the old model shrinks for 0.05 s and goes off, the new one grows
    // for 0.05 s, then the punch turns it, and at the end the hands return to idle. The steps
    // below stop after each stage, so changed durations need changed waits here.
    StepSeconds(0.05f);
    EXPECT_FALSE(Model(0).activeSelf()) << "hidden once shrunk";
    ExpectScale(Model(0), 0, "old model");
    EXPECT_TRUE(EvolvePlaying());
    StepSeconds(0.05f);
    ExpectScale(Model(8), 1, "grown in 0.05 s");
    float widest = 0;
    // The punch starts and ends at the same rotation, so a look at the end alone would miss it.
    // The widest angle over the frames shows that it happened.
    for (int frame = 0; frame < 54; ++frame) {
        Step();
        widest = std::max(widest, eng::math::Angle(Model(8).transform().localRotation(), authored));
    }
    EXPECT_GT(widest, 10.0f) << "the punch turns it";
    EXPECT_LT(eng::math::Angle(Model(8).transform().localRotation(), authored), 0.01f) << "and turns it back";
    EXPECT_TRUE(Hand(true).GetTrigger("Idle") && Hand(false).GetTrigger("Idle"));
    for (int i = 0; i < 12; ++i) ExpectScale(Overlay(i), 0, "no road coating: no overlay pops in");

    // The same held model for another car: no switch, no pop-in, no sound.
    Source().Stop();
    // Worth 85000 moves on to car 12 but still holds model 8. The tween is looked for before the
    // next step, so that even a short pop-in would be noticed.
    avatar->SelectModelIndex(85000);
    EXPECT_EQ(avatar->currentCarModelIndex, 12);
    EXPECT_FALSE(eng::Tween::IsTweening(Model(8).transform()));
    Step(5);
    EXPECT_FALSE(Source().isPlaying());
    ExpectScale(Model(8), 1, "model 8 stays");

    // A loss releases both hands.
    avatar->value = -80000;
    // value carries the change and the argument the new worth: 85000 less 80000 is 5000, which
    // lies below 6000 and leads back to model 0. The hands follow the sign of the change, since
    // the worth itself is still positive.
    avatar->SelectModelIndex(5000);
    EXPECT_TRUE(Hand(true).GetTrigger("Release") && Hand(false).GetTrigger("Release"));
    EXPECT_FALSE(Hand(true).GetTrigger("Snap") || Hand(false).GetTrigger("Snap"));
    StepSeconds(1.0f);
    EXPECT_FALSE(Model(8).activeSelf());
    ExpectScale(Model(0), 1, "back to model 0");
}

TEST_F(AvatarTest, RoadCoatingShowsTheOverlayOfTheHeldModel) {
    ASSERT_TRUE(Build());
    struct Case {
        float worth;
        int coating;
        int overlay;  // -1: none shown
    };
    const Case cases[] = {
            {0, 1, 0},         // held model 0
            {79000, 2, 4},     // held model 8
            {60000, 0, 1},     // held model 6
            {130000, 1, 10},   // held model 22
            {1000000, 2, -1},  // held model 16 shows none
    };
    for (const Case& c : cases) {
        avatar->SelectModelIndex(c.worth);
        // Lets the model switch finish first, so that its shrinking and growing cannot disturb the
        // overlay scales measured below.
        StepSeconds(1.0f);
        // Kept for the last case. Held model 16 has no overlay, so the selection must leave this
        // reference as it was, on overlay 10 from the case before.
        eng::Ref<eng::GameObject> before = avatar->selectedCoatingModel;
        avatar->SelectCoating(c.coating);
        const std::string what = "worth " + std::to_string(c.worth);
        EXPECT_EQ(avatar->_selectedMaterialIndex, c.coating);
        // Also proves that the overlay of the previous case is gone. With -1 no index matches, so
        // all twelve must be at scale 0.
        for (int i = 0; i < 12; ++i) ExpectScale(Overlay(i), i == c.overlay ? 1.0f : 0.0f, what + ", overlay " + std::to_string(i));
        if (c.overlay < 0) {
            EXPECT_TRUE(avatar->selectedCoatingModel == before) << what;
            continue;
        }
        EXPECT_TRUE(Overlay(c.overlay).activeSelf()) << what;
        EXPECT_EQ(avatar->selectedCoatingModel.get(), &Overlay(c.overlay)) << what;
        EXPECT_EQ(Overlay(c.overlay).GetComponent<eng::Renderer>()->sharedMaterial()->mainTexture(),
                  avatar->textureList[static_cast<size_t>(c.coating)])
                << what;
    }

    // A coating index without a texture shows the overlay and keeps the texture.
    avatar->SelectModelIndex(0);
    StepSeconds(1.0f);
    avatar->SelectCoating(0);
    // The scene has three textures, 0 to 2, so index 9 has none. The count of logged errors is
    // taken just before the call, so an older error cannot stand in for the expected one.
    const size_t logged = errors.size();
    avatar->SelectCoating(9);
    ExpectScale(Overlay(0), 1, "overlay of model 0");
    EXPECT_EQ(Overlay(0).GetComponent<eng::Renderer>()->sharedMaterial()->mainTexture(), "leather");
    EXPECT_GT(errors.size(), logged) << "the missing texture is reported";

    // Once a road coating is chosen, a switch pops the band's overlay in with the model.
    avatar->SelectCoating(1);
    // The coating must be chosen before the switch: with none chosen the overlays stay at scale 0,
    // as the model switch test shows.
    avatar->SelectModelIndex(100000);  // held model 9, overlay 3
    StepSeconds(0.05f);
    EXPECT_TRUE(Overlay(3).activeSelf());
    StepSeconds(1.0f);
    ExpectScale(Overlay(3), 1, "band overlay");
    ExpectScale(Overlay(0), 0, "the previous overlay shrank");
}

TEST_F(AvatarTest, FlyingTextsShowTheChangeInTheColourOfItsSign) {
    ASSERT_TRUE(Build());
    struct Case {
        float price;
        const char* text;
        bool gain;
    };
    // Zero counts as a gain in its colour, word and haptics, yet its text has no plus sign.
    // Thousands are shortened, with a decimal where one is needed: 1500 becomes 1.5K and 2000
    // becomes 2K.
    for (const Case& c : {Case{-1500, "-1.5K", false}, Case{2000, "+2K", true}, Case{0, "0", true}}) {
        // Clears the pattern of the previous round, so that the check below sees the one this call
        // played.
        eng::Haptics::Reset();
        avatar->InitAndActivateFlyText(c.price);
        const std::string what = c.text;
        eng::Text& fly = *avatar->flyingText;
        eng::Text& word = *avatar->reactionText;
        EXPECT_EQ(fly.text(), c.text);
        EXPECT_TRUE(fly.gameObject()->activeSelf() && word.gameObject()->activeSelf()) << what;
        const eng::Color colour = c.gain ? avatar->positiveColor : avatar->negativeColor;
        EXPECT_EQ(fly.color(), colour) << what;
        EXPECT_EQ(word.color(), colour) << what;
        const auto& words = c.gain ? avatar->positiveReactions : avatar->negativeReactions;
        // Either word of the matching list will do, so the test asks whether the word is in the
        // list and not which one it is.
        EXPECT_NE(std::find(words.begin(), words.end(), word.text()), words.end()) << what << ": " << word.text();
        EXPECT_EQ(eng::Haptics::lastPattern(), c.gain ? eng::HapticPattern::Medium : eng::HapticPattern::Failure) << what;
        // The second and third rounds matter most here: the text ended the round before at height
        // 4, so it has to be put back to 3 before it rises again.
        EXPECT_FLOAT_EQ(fly.transform().localPosition().y, 3) << what << ": starts at its noted position";

        // The half second on top of the flight time makes sure that both the rise and the fade are
        // over.
        StepSeconds(avatar->flyTime + 0.5f);
        EXPECT_NEAR(fly.transform().localPosition().y, 4, 1e-4f) << what << ": rose one unit";
        EXPECT_NEAR(word.transform().localPosition().y, 5, 1e-4f) << what;
        EXPECT_NEAR(fly.color().a, 0, 1e-4f) << what << ": faded out";
        EXPECT_NEAR(word.color().a, 0, 1e-4f) << what;
    }
}

TEST_F(AvatarTest, SavedGloveOutsideTheListsMeansGloveZero) {
    struct Case {
        int saved;
        std::set<int> on;
    };
    // Each hand has four meshes, so 0 to 3 are valid and 4 is the first number past the list. A
    // negative number is treated like one that is too high.
    const Case cases[] = {{3, {0, 3}}, {0, {0}}, {4, {0}}, {-2, {0}}, {99, {0}}};
    for (const Case& c : cases) {
        // Saved before the build, because the avatar reads the skin when it starts.
        PrefStore::SetInt("SelectedGlove", c.saved);
        ASSERT_TRUE(Build({}, false));
        EXPECT_EQ(ActiveGloves(true), c.on) << "saved " << c.saved;
        EXPECT_EQ(ActiveGloves(false), c.on) << "saved " << c.saved;
    }
    // The selection panel switches skins; an index past the list keeps the base mesh.
    avatar->ActivateGlove(2);
    EXPECT_EQ(ActiveGloves(true), (std::set<int>{0, 2}));
    // Skin 2 has to go off as well, although 17 names no mesh. The two calls are checked on
    // different hands, since one call dresses both.
    avatar->ActivateGlove(17);
    EXPECT_EQ(ActiveGloves(false), (std::set<int>{0}));
}

TEST_F(AvatarTest, CameraSitsAtTheRemoteZoomAndTurnsForGloveSelection) {
    // The camera starts 2 up and 4 back from the rig's pivot.
    struct Case {
        int zoom;
        eng::Vector3 offset;
    };
    // The zoom is a percentage added to the distance: 50 makes it 1.5 times (0, 2, -4), which is
    // (0, 3, -6), and -50 halves it. By the same sum -300 would give a factor of -2 and put the
    // camera below and in front of the rig.
    for (const Case& c : {Case{0, {0, 2, -4}}, Case{50, {0, 3, -6}}, Case{-50, {0, 1, -2}},
                        Case{-300, {0, 2, -4}} /* refused: the default distance */}) {
        SetRemote("I_RUNNER_CAMERA_ZOOM", c.zoom);
        ASSERT_TRUE(Build({}, false));
        // Measured between world positions, so the height of the rig itself drops out.
        const eng::Vector3 offset = avatar->cameraReference->transform().position() - avatar->wheelAndCamera->transform().position();
        EXPECT_NEAR(offset.y, c.offset.y, 1e-4f) << "zoom " << c.zoom;
        EXPECT_NEAR(offset.z, c.offset.z, 1e-4f) << "zoom " << c.zoom;
    }

    eng::Transform& cam = avatar->cameraReference->transform();
    // The camera is authored with a tilt of 15 degrees, so coming back to this rotation differs
    // from being reset to zero.
    const eng::Quaternion initial = cam.localRotation();
    avatar->ActivateGloveSelectionCamera();
    // Half a second is enough for the turn, here and on the way back.
    StepSeconds(0.5f);
    EXPECT_LT(eng::math::Angle(cam.localRotation(), eng::math::Euler(avatar->targetCamRotation)), 0.01f);
    avatar->DeactivateGloveSelectionCamera();
    StepSeconds(0.5f);
    EXPECT_LT(eng::math::Angle(cam.localRotation(), initial), 0.01f);

    avatar->SetCameraOnOff(false);
    EXPECT_FALSE(cam.gameObject()->activeSelf());
    avatar->SetCameraOnOff(true);
    EXPECT_TRUE(cam.gameObject()->activeSelf());
}

TEST_F(AvatarTest, DataRulesRefuseAnIncompleteAvatar) {
    struct Case {
        Rig rig;
        const char* field;
    };
    // Each rig breaks one rule and keeps the others, so the field named in the error can be traced
    // to that rule. The counts are one below the minimum, and test value 26 is the first past
    // models 0 to 25.
    Rig fewModels, fewOverlays, noGloves, badTest;
    fewModels.models = 25;
    fewOverlays.overlays = 11;
    noGloves.gloves = 0;
    badTest.testEnabled = true;
    badTest.testValue = 26;
    for (const Case& c : {Case{fewModels, "wheelModels"}, Case{fewOverlays, "coatingModels"},
                          Case{noGloves, "leftHandGlovesList"}, Case{badTest, "testValue"}}) {
        // The load has to fail with a message naming the field; without an error the text holds no
        // such name and the check fails.
        const std::string error = LoadError(AvatarScene(c.rig));
        EXPECT_NE(error.find(c.field), std::string::npos) << c.field << ": " << error;
    }
}

}  // namespace

// The shipped hands: whatever skin is worn and wherever the animation has
// moved the fingers, each bare-hand mesh sits inside a larger one of the worn
// glove, so no skin shows through or flickers against a glove of equal size.
TEST_F(AvatarTest, EveryShippedGloveCoversTheBareHand) {
    std::string error;
    // Loads the template the game ships, not the small scene above, so a change to its hands or
    // gloves is tested here.
    eng::Template tmpl = eng::SceneLoader::LoadTemplate("templates/runner/avatar", &error);
    ASSERT_TRUE(tmpl) << error;
    // Build is not used in this test, so there is no sound object and the avatar has to start
    // without one.
    GameManager::instance->soundManager = nullptr;
    eng::GameObject* root = world.Instantiate(tmpl);
    ASSERT_NE(root, nullptr);
    avatar = root->GetComponent<AvatarController>();
    ASSERT_NE(avatar, nullptr);
    Step();
    const size_t skins = avatar->leftHandGlovesList.size();
    ASSERT_GE(skins, 4u);
    for (bool left : {true, false}) {
        const auto& list = left ? avatar->leftHandGlovesList : avatar->rightHandGlovesList;
        // Passing true takes in meshes that are switched off. The gloves further down are fetched
        // without it, so a glove mesh that is off does not count as cover.
        const auto bare = list[0]->GetComponentsInChildren<eng::MeshRenderer>(true);
        ASSERT_FALSE(bare.empty());
        for (size_t g = 1; g < skins; ++g) {
            avatar->ActivateGlove(static_cast<int>(g));
            // The trigger names are data of each avatar: the shipped hands use ReleaseSuccess
            // where the test scene has Snap.
            for (const char* pose : {"Idle", "Release", "ReleaseSuccess"}) {
                Hand(left).SetTrigger(pose);
                // Gives the animation time to move the fingers, so that the positions below are
                // those of the pose and not of the rest position.
                StepSeconds(0.2f);
                const auto worn = list[g]->GetComponentsInChildren<eng::MeshRenderer>();
                for (const eng::MeshRenderer* skin : bare) {
                    const std::string what = std::string(left ? "left" : "right") + " glove " + std::to_string(g) +
                                             ", " + pose + ", " + skin->gameObject()->name();
                    ASSERT_TRUE(skin->gameObject()->activeInHierarchy()) << what;
                    // Bare and glove meshes are paired by object name. A new glove therefore needs
                    // a mesh with the same name for each mesh of the bare hand, or the test stops
                    // here.
                    auto cover = std::find_if(worn.begin(), worn.end(), [&](const eng::MeshRenderer* m) {
                        return m->gameObject()->name() == skin->gameObject()->name();
                    });
                    ASSERT_NE(cover, worn.end()) << what << ": no glove mesh over it";
                    const eng::Transform& s = skin->transform();
                    const eng::Transform& c = (*cover)->transform();
                    // Covered is taken to mean the same mesh at the same place, larger along each
                    // axis. World positions and scales are compared, because the two meshes can
                    // hang under different parents.
                    EXPECT_EQ((*cover)->mesh(), skin->mesh()) << what;
                    EXPECT_LT(eng::Vector3::Distance(c.position(), s.position()), 1e-3f) << what;
                    EXPECT_GT(c.lossyScale().x, s.lossyScale().x) << what;
                    EXPECT_GT(c.lossyScale().y, s.lossyScale().y) << what;
                    EXPECT_GT(c.lossyScale().z, s.lossyScale().z) << what;
                }
            }
        }
    }
}

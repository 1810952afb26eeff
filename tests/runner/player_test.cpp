// The runner player on a small level: the start of a run through real
// touches (a touch on a button, in the showroom or under an interstitial
// starts nothing), the state at start, steering and tilt limits, every kind
// of worth change with its sound, price-tag tint and the change the avatar
// shows, the price-tag punch, paint and coatings, the slot reward (also one
// that arrives too late) and the finish.
#include "runner/player_controller.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "channel/ad.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "level_end/level_end_controller.h"
#include "platform/audio.h"
#include "platform/event_log.h"
#include "platform/input.h"
#include "platform/media.h"
#include "platform/particles.h"
#include "platform/path.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/sdk_config.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "runner/avatar_controller.h"
#include "runner/input_handler.h"
#include "showroom/showroom_controller.h"
#include "support/world_fixture.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using eng::Color;
using eng::Vector2;
using eng::Vector3;
using Utilities::InputHandler;

// The avatar's held models, coating overlays, textures and gloves, as many
// as its data rules ask for.
std::string AvatarJson(const std::string& path) {
    // Builds a JSON array of references below the avatar's Wheel. The separator goes before every
    // entry but the first, so n = 2 with prefix Model gives two entries ending in /Wheel/Model0
    // and /Wheel/Model1, and n = 0 gives an empty array.
    auto refs = [&](const char* prefix, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i)
            out += std::string(i ? ", " : "") + R"({"ref": ")" + path + "/Wheel/" + prefix + std::to_string(i) + R"("})";
        return "[" + out + "]";
    };
    // Makes the objects that refs points at, so prefix and count must match between the two. The
    // result has no brackets because it is joined into a longer child list; a count of 0 would
    // leave a stray comma there and break the JSON.
    auto children = [](const char* prefix, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i)
            out += std::string(i ? ", " : "") + R"({"name": ")" + prefix + std::to_string(i) + R"("})";
        return out;
    };
    // path must be the avatar's full place in the scene, since the references are spelled out from
    // the root. The Wheel starts at 10 and 20 degrees on x and y so that the steering test can
    // tell a tilt on z from one that overwrites the whole rotation. Both glove lists share the one
    // Glove object.
    return R"({"name": "Avatar", "components": [
        {"type": "AvatarController", "cameraReference": {"ref": ")" + path + R"(/Camera"},
         "wheelModels": )" + refs("Model", AvatarController::kMinHeldModels) + R"(,
         "coatingModels": )" + refs("Overlay", AvatarController::kMinCoatingOverlays) + R"(,
         "textureList": ["leather"],
         "leftHandGlovesList": [{"ref": ")" + path + R"(/Wheel/Glove"}],
         "rightHandGlovesList": [{"ref": ")" + path + R"(/Wheel/Glove"}]}],
       "children": [
        {"name": "Camera", "position": [0, 2, -4]},
        {"name": "Wheel", "rotation": [10, 20, 0], "children": [{"name": "Glove"}, )" +
           children("Model", AvatarController::kMinHeldModels) + ", " +
           children("Overlay", AvatarController::kMinCoatingOverlays) + "]}]}";
}

// A level as a template lays it out: the road with one gate under the gate
// parent, the player on the path with its avatar, price tag and effects, the
// level end; beside it the sound manager, the touch handler and a canvas
// with a button in the middle of the screen. The hub and its managers are
// made by the fixture.
std::string Scene() {
    // Several values are picked so that a mix-up shows: the borders -2 and 3 are not mirror
    // images, the price tag's scale differs on each axis, and Warp loops so that the start test
    // can see the player switch looping off. The path given to AvatarJson has to match the place
    // where its text is inserted, under Road/Player.
    return R"({"objects": [
  {"instance": "templates/main/sound_manager", "name": "Sound"},
  {"name": "Input", "components": [{"type": "InputHandler"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Money", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "CanvasGroup"}]},
    {"name": "NetWorth", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "CanvasGroup"}]},
    {"name": "LevelText", "components": [{"type": "RectTransform", "anchoredPosition": [0, 900],
                                           "sizeDelta": [10, 10]}, {"type": "Text", "text": "关卡 1"}]},
    {"name": "Start", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Road", "components": [{"type": "Level", "testLevel": true, "gateList": [{"ref": "Road/Gates/Gate1"}]},
                                  {"type": "PathCreator", "points": [[0, 0, 0], [0, 0, 200]]}],
   "children": [
    {"name": "Gates", "children": [{"name": "Gate1"}]},
    {"name": "Player", "components": [
      {"type": "PlayerController", "splineFollower": {"ref": "Road/Player"},
       "levelEndController": {"ref": "Road/LevelEnd"}, "movementSpeed": 12, "sideMovementSpeed": 4,
       "_rotateSpeed": 0.5, "leftBorder": -2, "rightBorder": 3,
       "colorParticleMain": {"ref": "Road/Player/PaintMain"},
       "colorParticleSecondary": {"ref": "Road/Player/PaintSecondary"},
       "avatarReference": {"ref": "Road/Player/Avatar"}, "rotatingObject": {"ref": "Road/Player/Avatar/Wheel"},
       "priceTagObject": {"ref": "Road/Player/PriceTag"},
       "positiveColor": [0, 1, 0], "negativeColor": [1, 0, 0], "defaultColor": [1, 1, 1],
       "totalWorthText": {"ref": "Road/Player/PriceTag/Worth"},
       "warpParticle": {"ref": "Road/Player/Warp"}, "keyCollectParticle": {"ref": "Road/Player/KeyBurst"}},
      {"type": "PathFollower", "pathCreator": {"ref": "Road"}}],
     "children": [
      {"name": "PriceTag", "scale": [2, 1, 0.5], "components": [{"type": "MeshRenderer"}],
       "children": [{"name": "Worth", "components": [{"type": "Text"}]}]},
      )" + AvatarJson("Road/Player/Avatar") + R"(,
      {"name": "PaintMain", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"name": "PaintSecondary", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"name": "Warp", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": true}]},
      {"name": "KeyBurst", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]},
    {"name": "LevelEnd", "components": [{"type": "LevelEndController"}]}]}
]})";
}

// The Start button sits at the centre of the canvas, 400 by 200.
constexpr Vector2 kOnButton{540, 960};
// Same x as the button but 660 lower or higher in y, far beyond the button's half height of 100,
// so the touch meets no UI.
constexpr Vector2 kOpenRoad{540, 300};

// Builds a fresh world, store and event log for each test, wires the hub by hand and runs the
// first frame, so a test body begins with a started player. Touch drives the real input path,
// while SteerFrame calls the player directly; the read helpers look at sounds, price tag and
// logged events.
class PlayerTest : public test::WorldTest {
protected:
    // The order matters: statics and store first, then the engine services, then the scene, then
    // the hub's fields, and only then the first frame, in which the player looks for the hub.
    PlayerTest() {
        // Statics outlive a test within one process, so they are put back both here and in the
        // destructor.
        InputHandler::ResetStatics();
        AD::isSkipVideo = false;
        std::string tmpl = (fs::temp_directory_path() / "player_test_XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so it needs the writable buffer of a local string
        // rather than a literal.
        dir_ = mkdtemp(tmpl.data());
        std::string error;
        // Each test's store lives in its own new directory, so progress saved by one test can't be
        // read by the next.
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir_.string()), &error));
        eng::InstallUI(world);
        eng::InstallPhysics(world);
        eng::InstallTweens(world);
        eng::InstallMedia(world);
        // The SDK layer writes into this fixture's log, which AnalyticsNames and SlotVideoOpened
        // read back.
        eng::InstallSdks(world, eng::SdkConfig{}, &events);
        Load(Scene());
        // The hub and its managers sleep: only their fields are read.
        eng::GameObject* hubObject = world.CreateObject("Hub");
        // Switched off before the managers are added, so that none of them is ever added to an
        // active object.
        hubObject->SetActive(false);
        hub = hubObject->AddComponent<GameManager>();
        ui = hubObject->AddComponent<UIManager>();
        ShowroomController* showroom = hubObject->AddComponent<ShowroomController>();
        // The count of six matters: coatings are numbered after these colours, so coating 1
        // becomes 7. There are only two particle colours below, which leaves coating 5 without
        // one.
        showroom->colorList = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
        showroom->coatingParticleColors = {{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}};
        sound = world.FindObjectOfType<SoundManager>();
        hub->soundManager = sound;
        hub->uiManager = ui;
        hub->showroomController = showroom;
        ui->moneyCanvas = world.Find("Canvas/Money")->GetComponent<eng::CanvasGroup>();
        ui->networthCanvas = world.Find("Canvas/NetWorth")->GetComponent<eng::CanvasGroup>();
        ui->levelText = world.Find("Canvas/LevelText")->GetComponent<eng::Text>();
        // Has to be set before the first frame, because the player registers itself with the hub
        // as it starts.
        GameManager::instance = hub;
        player = world.FindObjectOfType<PlayerController>();
        avatar = player->avatarReference.get();
        follower = player->splineFollower.get();
        Step();  // everything starts
    }
    // Clears the static pointer to a hub that dies with the world, and lets go of the store before
    // its directory is deleted. The error_code overload keeps a failed delete from throwing out of
    // a destructor.
    ~PlayerTest() override {
        GameManager::instance = nullptr;
        InputHandler::ResetStatics();
        eng::SetCurrentStore(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The finger stays down for one full frame before it lifts, and two more frames follow, so a
    // started run has already moved when the caller checks it.
    void Touch(Vector2 at) {
        eng::Input::TouchDown(at);
        Step();
        eng::Input::TouchUp();
        Step(2);
    }
    // One frame in which the finger moved by `inches` to the side.
    void SteerFrame(float inches) {
        // Skips the input handler, so steering can be tested without a touch sequence. The inches
        // are multiplied by the screen's dots per inch to get the delta that a real move would
        // carry.
        TouchInput t;
        t.Phase = TouchPhase::Moved;
        t.DeltaScreenSize = {inches * TouchInput::Dpi(), 0};
        player->OnTouchMoved(t);
        Step();
    }
    // A set, so a clip playing on two sources counts once.
    std::set<std::string> PlayingClips() const {
        std::set<std::string> names;
        for (const auto& s : sound->audioSourceList)
            if (s->isPlaying()) names.insert(s->clip().name());
        return names;
    }
    // Needed between cases: a clip still ringing from the previous case would otherwise count as
    // this one's.
    void StopSounds() {
        for (const auto& s : sound->audioSourceList) s->Stop();
    }
    Color TagColor() const { return player->priceTagRenderer->material()->color(); }
    std::string WorthText() const { return player->totalWorthText->text(); }
    eng::Transform& Tag() const { return player->priceTagObject->transform(); }
    // Names come in log order, with the level appended after a colon when the event has one:
    // "level_started:level_1", but plain "gameplay_started".
    std::vector<std::string> AnalyticsNames() const {
        std::vector<std::string> names;
        for (const auto& e : events.events())
            if (e.sink == eng::EventSink::Analytics) names.push_back(e.name + (e.level.empty() ? "" : ":" + e.level));
        return names;
    }
    // Matches on the slot's own ad position, so another ad in the log would not count.
    bool SlotVideoOpened() const {
        for (const auto& e : events.events())
            if (e.sink == eng::EventSink::Ad && e.position == PlayerController::kSlotVideoPosition) return true;
        return false;
    }

    eng::EventLog events;
    // These pointers own nothing; the objects belong to the world. Once a test destroys Road,
    // player, avatar and follower must not be used again.
    GameManager* hub = nullptr;
    UIManager* ui = nullptr;
    SoundManager* sound = nullptr;
    PlayerController* player = nullptr;
    AvatarController* avatar = nullptr;
    eng::PathFollower* follower = nullptr;

private:
    fs::path dir_;
};

// Checks the links made during the first frame and the values taken over from the scene, then that
// 30 idle frames move nothing.
TEST_F(PlayerTest, StartRegistersWithTheHubAndWaitsAtZero) {
    EXPECT_EQ(hub->playerControllerReference.get(), player);
    EXPECT_EQ(avatar->playerController.get(), player);
    EXPECT_EQ(player->totalWorth, 0);
    EXPECT_EQ(WorthText(), "0");
    EXPECT_EQ(TagColor(), Color(1, 1, 1));
    EXPECT_EQ(player->priceTagDefaultScale, Vector3(2, 1, 0.5f));
    EXPECT_EQ(player->currentLeftBorder, -2);
    EXPECT_EQ(player->currentRightBorder, 3);
    EXPECT_EQ(player->selectedColorIndex, PlayerController::kNoColor);
    // The scene sets this system to loop, so false shows that the player changed it.
    EXPECT_FALSE(player->warpParticle->loop());
    EXPECT_FALSE(player->gameStarted);
    Step(30);
    EXPECT_EQ(follower->speed, 0);
    EXPECT_EQ(follower->distance, 0) << "the player waits for a touch";
}

// One player goes through all the cases. The refused touches must come first, because gameStarted
// stays set after a successful one.
TEST_F(PlayerTest, OnlyATouchOnTheOpenRoadOutsideShowroomAndInterstitialStartsTheRun) {
    struct Case {
        const char* name;
        Vector2 at;
        bool showroomOpen;
        bool interstitial;
    };
    const Case refused[] = {
        {"a touch on a button", kOnButton, false, false},
        {"a touch while the showroom is open", kOpenRoad, true, false},
        {"a touch while an interstitial shows", kOpenRoad, false, true},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Both flags are written in every round, so a case never inherits the previous one's.
        ui->showroomTimeStarted = c.showroomOpen;
        hub->interIsInProgress = c.interstitial;
        Touch(c.at);
        EXPECT_FALSE(player->gameStarted);
        EXPECT_EQ(follower->speed, 0);
        EXPECT_EQ(ui->moneyCanvas->alpha(), 1);
    }
    EXPECT_EQ(AnalyticsNames(), std::vector<std::string>{});

    ui->showroomTimeStarted = false;
    hub->interIsInProgress = false;
    Touch(kOpenRoad);
    EXPECT_TRUE(player->gameStarted);
    // 12 is the movementSpeed given in the scene.
    EXPECT_EQ(follower->speed, 12);
    EXPECT_GT(follower->distance, 0);
    EXPECT_EQ(ui->moneyCanvas->alpha(), 0);
    EXPECT_EQ(ui->networthCanvas->alpha(), 0);
    // The comparison covers order as well as content.
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"gameplay_started", "level_started:level_1"}));

    // Later touches keep the run going and report nothing again.
    Touch(kOpenRoad);
    // Still two in total, so the second touch added no event.
    EXPECT_EQ(AnalyticsNames().size(), 2u);
}

// Drives the offset into both borders and holds the tilt at its limit, then checks the return to
// upright and the movement lock.
TEST_F(PlayerTest, SteeringStaysWithinTheBordersAndTiltsNoFurtherThanItsLimit) {
    player->StartGame();
    const float limit = PlayerController::kMaxTiltDegrees * player->_rotateSpeed;  // 90
    for (int i = 0; i < 600; ++i) {
        SteerFrame(3);  // three inches a frame: far past one
        ASSERT_GE(player->targetEuler.z, -limit - 1e-3f);
        // Steering to the right tilts towards negative z, so the angle may never turn positive
        // here.
        ASSERT_LE(player->targetEuler.z, 0);
    }
    EXPECT_FLOAT_EQ(follower->lateralOffset, 3);
    EXPECT_NEAR(player->targetEuler.z, -limit, 1);
    const Vector3 e = player->rotatingObject->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-2f);
    EXPECT_NEAR(e.y, 20, 1e-2f);
    // Local Euler angles read back in the range 0 to 360, so a tilt of -90 appears as 270.
    EXPECT_NEAR(e.z, 360 - limit, 1);

    // A lifted finger straightens the car.
    player->OnTouchEnded(TouchInput{});
    // The tilt eases back over time rather than snapping, hence the long wait and the tolerance of
    // one degree.
    StepSeconds(10);
    EXPECT_NEAR(player->targetEuler.z, 0, 1);

    for (int i = 0; i < 120; ++i) SteerFrame(-3);
    EXPECT_FLOAT_EQ(follower->lateralOffset, -2);

    // Locked movement ignores the finger until released.
    player->movementLocked = true;
    for (int i = 0; i < 60; ++i) SteerFrame(3);
    EXPECT_FLOAT_EQ(follower->lateralOffset, -2);
    player->ReleaseMovement();
    // A single half-inch frame is enough to leave the left border once the lock is off.
    SteerFrame(0.5f);
    EXPECT_GT(follower->lateralOffset, -2);
}

// Runs every kind of worth change through the same checks. The change shown on the avatar is kept
// apart from the change in worth, since the two can differ.
TEST_F(PlayerTest, WorthChangesApplyWithSoundTintAndTheChangeShown) {
    struct Case {
        const char* name;
        float startWorth;
        std::function<void(PlayerController&)> pass;
        float worth;
        float change;
        const char* sound;
        Color tint;
    };
    const Color red{1, 0, 0}, green{0, 1, 0}, white{1, 1, 1};
    // In the first row 1000 - 1500 stops at 0, yet the avatar shows the full -1500. A factor of
    // 0.5 counts as a loss, 20,000 to 10,000. Where nothing changes, as with x2 at 0 or slot 7,
    // the success sound still plays but the tag keeps its default white.
    const Case cases[] = {
        {"-1500 at 1000", 1000, [](PlayerController& p) { p.GatePassed(-1500); }, 0, -1500, "gate_fail", red},
        {"+800 at 1000", 1000, [](PlayerController& p) { p.GatePassed(800); }, 1800, 800, "gate_success", green},
        {"x2 at 0", 0, [](PlayerController& p) { p.MultiplyGatePassed(2); }, 0, 0, "gate_success", white},
        {"x3 at 1500", 1500, [](PlayerController& p) { p.MultiplyGatePassed(3); }, 4500, 3000, "gate_success", green},
        {"obstacle at 20,000", 20000, [](PlayerController& p) { p.ObstaclePassed(); }, 18000, -2000, "gate_fail", red},
        {"/2 at 20,000", 20000, [](PlayerController& p) { p.MultiplyGatePassed(0.5f); }, 10000, -10000, "gate_fail",
         red},
        {"slot 3 at 70,000", 70000, [](PlayerController& p) { p.SlotMachineRewardPassed(3); }, 63000, -7000,
         "gate_fail", red},
        {"slot 6 at 1000", 1000, [](PlayerController& p) { p.SlotMachineRewardPassed(6); }, 110000, 109000,
         "gate_success", green},
        {"slot 7 (no such slot) at 5000", 5000, [](PlayerController& p) { p.SlotMachineRewardPassed(7); }, 5000, 0,
         "gate_success", white},
    };
    player->StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written directly, so no row depends on the result of the one before.
        player->totalWorth = c.startWorth;
        // No row expects 12345, so even an expected change of 0 must really have been written.
        avatar->value = 12345;
        StopSounds();
        c.pass(*player);
        Step(6);  // the slot video answers on a later frame
        EXPECT_FLOAT_EQ(player->totalWorth, c.worth);
        EXPECT_EQ(WorthText(), PlayerController::FormatString(c.worth));
        EXPECT_FLOAT_EQ(avatar->value, c.change);
        const std::set<std::string> clips = PlayingClips();
        EXPECT_TRUE(clips.count(c.sound));
        // The opposite clip must be silent too; a player that started both would pass the check
        // above.
        EXPECT_FALSE(clips.count(std::string(c.sound) == "gate_fail" ? "gate_success" : "gate_fail"));
        EXPECT_EQ(TagColor(), c.tint);
        StepSeconds(1);  // the punch ends
        EXPECT_EQ(TagColor(), white);
    }
}

// Looks at the motion both midway and after its end, so that a shake or punch that never ran can't
// pass.
TEST_F(PlayerTest, ObstacleShakesTheCameraAndEveryPunchEndsAtTheDefaultTag) {
    eng::Transform& camera = avatar->cameraReference->transform();
    // Taken before the first shake, as the position the camera has to return to exactly.
    const Vector3 rest = camera.localPosition();
    player->totalWorth = 1000;
    player->ObstaclePassed();
    Step(3);
    EXPECT_NE(camera.localPosition(), rest);
    StepSeconds(0.5f);
    EXPECT_EQ(camera.localPosition(), rest);
    player->ObstaclePassed();  // the same shake again, from its start
    Step(3);
    EXPECT_NE(camera.localPosition(), rest);

    // Changes in quick succession: each punch swings from the default scale.
    for (int i = 0; i < 5; ++i) {
        // Alternates -200 and +500, starting with the loss, with only four frames between, so a
        // new punch begins while the last is still swinging.
        player->GatePassed(i % 2 ? 500.0f : -200.0f);
        Step(4);
    }
    EXPECT_NE(Tag().localScale(), player->priceTagDefaultScale);
    StepSeconds(1);
    // If a punch took the scale of the moment as its base, the overlaps above would leave the tag
    // at a wrong size; exact equality catches that.
    EXPECT_EQ(Tag().localScale(), player->priceTagDefaultScale);
    EXPECT_EQ(TagColor(), Color(1, 1, 1));
}

// Follows one colour number through plain paint and coatings, which share selectedColorIndex.
TEST_F(PlayerTest, PaintAndCoatingsPickTheColourNumberAndTheParticleColour) {
    ShowroomController& showroom = *hub->showroomController;
    player->ColorGatePassed(2);
    EXPECT_EQ(player->selectedColorIndex, 2);
    EXPECT_EQ(player->colorParticleMain->startColor(), showroom.colorList[2]);
    EXPECT_EQ(player->colorParticleSecondary->startColor(), showroom.colorList[2]);
    EXPECT_TRUE(player->colorParticleMain->isPlaying());

    player->CarCoatingGatePassed(1);
    // Six plain colours plus coating 1 gives 7.
    EXPECT_EQ(player->selectedColorIndex, 7) << "coatings are numbered after the six plain colours";
    EXPECT_EQ(player->colorParticleMain->startColor(), showroom.coatingParticleColors[1]);
    EXPECT_EQ(player->colorParticleSecondary->startColor(), showroom.coatingParticleColors[1]);

    // A coating with no particle colour still counts; the particles keep theirs.
    player->CarCoatingGatePassed(5);
    // 6 + 5 = 11, although the particle colour list has only two entries; the particles still show
    // the colour of coating 1.
    EXPECT_EQ(player->selectedColorIndex, 11);
    EXPECT_EQ(player->colorParticleMain->startColor(), showroom.coatingParticleColors[1]);

    // This gate's choice is read from the avatar, not from the player's colour number.
    player->CoatingGatePassed(2);
    EXPECT_EQ(avatar->_selectedMaterialIndex, 2);
}

// The reward is bound to its run: the finish (or the level's end) before
// the video's answer leaves the worth alone.
TEST_F(PlayerTest, ASlotRewardAfterTheFinishChangesNothing) {
    player->StartGame();
    player->totalWorth = 70000;
    // The worth was set directly, so the text has to be refreshed before it can be compared with
    // "70K" at the end.
    player->UpdateValueImmidiate();
    player->SlotMachineRewardPassed(3);
    // Called with no frame in between, so the finish comes ahead of the video's answer. Without
    // it, slot 3 would take 70,000 down to 63,000, as in the table of worth changes.
    player->FinishOperations();
    Step(6);
    // Shows that the video did open, so the unchanged worth is not just a reward that was never
    // asked for.
    EXPECT_TRUE(SlotVideoOpened());
    EXPECT_FLOAT_EQ(player->totalWorth, 70000);
    EXPECT_EQ(WorthText(), "70K");
}

// The same late answer, but here the player itself is gone when it comes.
TEST_F(PlayerTest, ASlotRewardAfterTheLevelIsGoneFindsNoOne) {
    player->StartGame();
    player->SlotMachineRewardPassed(6);
    // Takes the player, its avatar and the level end along as children of Road; the hub and the
    // canvas stand outside it and stay.
    world.Destroy(world.Find("Road"));
    Step(6);
    EXPECT_TRUE(SlotVideoOpened());
    EXPECT_EQ(world.FindObjectOfType<PlayerController>(true), nullptr);
    // The hub's reference has to read as null after the destroy instead of pointing at a dead
    // player.
    EXPECT_EQ(hub->playerControllerReference.get(), nullptr);
    EXPECT_EQ(errors, std::vector<std::string>{});
}

// Starts with a real touch so that the start events are in the log, then checks what the finish
// switches off and that a further touch revives nothing.
TEST_F(PlayerTest, FinishStopsTheRunAndHandsTheCarToTheLevelEnd) {
    Touch(kOpenRoad);
    player->GatePassed(2500);
    Step();
    // Raised by hand so that the finish has something to clear.
    hub->newLevelReady = true;
    player->FinishOperations();
    EXPECT_FALSE(hub->newLevelReady);
    EXPECT_TRUE(player->gameEnded);
    EXPECT_FALSE(follower->enabled());
    EXPECT_EQ(follower->speed, 0);
    EXPECT_EQ(player->levelEndController->carIndexInList, avatar->currentCarModelIndex);
    EXPECT_FALSE(player->priceTagObject->activeSelf());
    EXPECT_FALSE(world.Find("Road")->transform().Find("Gates")->gameObject()->activeSelf());
    EXPECT_FALSE(ui->levelText->gameObject()->activeSelf());
    EXPECT_EQ(AnalyticsNames().back(), "level_completed");

    // No run restarts after the end.
    const float distance = follower->distance;
    Touch(kOpenRoad);
    StepSeconds(1);
    // gameStarted stays true after the end, so it can't tell a running game from a finished one;
    // gameEnded does that.
    EXPECT_TRUE(player->gameStarted);
    EXPECT_EQ(follower->distance, distance);
    EXPECT_EQ(follower->speed, 0);
    int started = 0;
    // rfind with position 0 is a prefix test, needed because the logged name carries ":level_1".
    // Each match adds 1.
    for (const auto& n : AnalyticsNames()) started += n.rfind("level_started", 0) == 0;
    EXPECT_EQ(started, 1);
}

}  // namespace

// The player's trigger volume running along a road through each kind of
// tagged object, with the real contact service: what each tag does to the
// run, which volumes switch off and which objects disappear, the sound and
// the vibration; then how the small road objects dress and move themselves.
#include "runner/player_collider.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "channel/ad.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "core/sound_manager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/event_log.h"
#include "platform/haptics.h"
#include "platform/media.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sdk_config.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "runner/avatar_controller.h"
#include "runner/coating_gate.h"
#include "runner/input_handler.h"
#include "runner/player_controller.h"
#include "runner/slot_machine_gate.h"
#include "showroom/showroom_controller.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using Utilities::InputHandler;

// Builds the avatar with the smallest model and overlay lists that AvatarController's constants
// name. Each list is written twice, once as references inside the component and once as child
// objects, so both calls must use the same prefix and count or a reference would point at no
// child.
std::string AvatarJson(const std::string& path) {
    // For prefix "Model", index 0 and path "Player/Avatar" this gives {"ref":
    // "Player/Avatar/Model0"} when asRefs is set and {"name": "Model0"} otherwise. References need
    // the full path from the root, while children carry just their own name. The comma goes in
    // front of every entry but the first, because JSON takes no trailing one.
    auto list = [&](const char* prefix, size_t n, bool asRefs) {
        std::string out;
        for (size_t i = 0; i < n; ++i) {
            const std::string name = prefix + std::to_string(i);
            out += std::string(i ? ", " : "") +
                   (asRefs ? R"({"ref": ")" + path + "/" + name + R"("})" : R"({"name": ")" + name + R"("})");
        }
        return out;
    };
    // Both glove lists point at Model0 again, so the gloves need no children of their own.
    return R"({"name": "Avatar", "components": [
        {"type": "AvatarController",
         "wheelModels": [)" + list("Model", AvatarController::kMinHeldModels, true) + R"(],
         "coatingModels": [)" + list("Overlay", AvatarController::kMinCoatingOverlays, true) + R"(],
         "textureList": ["leather"],
         "leftHandGlovesList": [{"ref": ")" + path + R"(/Model0"}],
         "rightHandGlovesList": [{"ref": ")" + path + R"(/Model0"}]}],
       "children": [)" + list("Model", AvatarController::kMinHeldModels, false) + ", " +
           list("Overlay", AvatarController::kMinCoatingOverlays, false) + "]}";
}

// A straight road along +z with the player's volume (a sphere of radius
// 0.5 on a body) at its start; the road objects of each case follow.
std::string Scene(const std::string& road) {
    // The road text is one or more JSON objects without a leading comma; the separator is added at
    // the end only when there is text, so an empty road still gives a valid list. The path is 100
    // units long, and at a speed of 10 the default run of 1.5 seconds uses about 15 of them, so
    // the path's end plays no part in the results.
    return R"({"objects": [
  {"instance": "templates/main/sound_manager", "name": "Sound"},
  {"name": "Path", "components": [{"type": "PathCreator", "points": [[0, 0, 0], [0, 0, 100]]}]},
  {"name": "Player", "components": [
    {"type": "PlayerController", "splineFollower": {"ref": "Player"}, "movementSpeed": 10,
     "avatarReference": {"ref": "Player/Avatar"}, "warpParticle": {"ref": "Player/Warp"},
     "keyCollectParticle": {"ref": "Player/KeyBurst"}},
    {"type": "PathFollower", "pathCreator": {"ref": "Path"}},
    {"type": "PlayerCollider", "playerController": {"ref": "Player"}},
    {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}],
   "children": [
    )" + AvatarJson("Player/Avatar") + R"(,
    {"name": "Warp", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
    {"name": "KeyBurst", "components": [
      {"type": "ParticleSystem", "playOnAwake": false, "loop": false, "duration": 0.1}]}]})" +
           (road.empty() ? "" : ",\n") + road + "\n]}";
}

class DispatchTest : public test::WorldTest {
public:  // the cases' checks read the run through the fixture
    DispatchTest() {
        // Static state outlives a test's world, so it is put back here as well as in the
        // destructor; a test then does not depend on which one ran before it.
        InputHandler::ResetStatics();
        AD::isSkipVideo = false;
        std::string tmpl = (fs::temp_directory_path() / "dispatch_test_XXXXXX").string();
        // mkdtemp writes the final name over the X characters of its argument, so it needs a
        // writable buffer and cannot take a temporary's c_str().
        dir_ = mkdtemp(tmpl.data());
        std::string error;
        // The preference store lives in this test's own directory, so counts saved by one test are
        // not read by the next.
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir_.string()), &error));
        eng::InstallUI(world);
        eng::InstallPhysics(world);
        eng::InstallTweens(world);
        eng::InstallMedia(world);
        // The SDKs report into the fixture's own event log, which the last test searches for the
        // key event.
        eng::InstallSdks(world, eng::SdkConfig{}, &events);
    }
    ~DispatchTest() override {
        // The static pointer refers to an object of this test's world, so it is cleared before
        // that world goes away.
        GameManager::instance = nullptr;
        InputHandler::ResetStatics();
        // The store is let go before the directory that holds it is deleted.
        eng::SetCurrentStore(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw. A cleanup failure that threw out of a
        // destructor would end the whole test program.
        fs::remove_all(dir_, ec);
    }

    // A fresh road: the old one goes, the new one and a sleeping hub with
    // the showroom's paint lists are built, and everything starts.
    void Build(const std::string& road) {
        // Destroyed roots can stay listed as pending, which is why Object() skips them. The Step
        // before loading lets the destruction go through, so the lookups by type further down find
        // the new player and sound manager and not the old ones.
        for (eng::GameObject* root : world.roots()) world.Destroy(root);
        Step();
        Load(Scene(road));
        eng::GameObject* hubObject = world.CreateObject("Hub");
        // Switched off before the components are added, so the manager and the showroom do not
        // start on their own; the lines below fill in by hand the fields that the cases need.
        hubObject->SetActive(false);
        hub = hubObject->AddComponent<GameManager>();
        showroom = hubObject->AddComponent<ShowroomController>();
        // The list sizes matter to the checks. With six colours, premium coating 1 becomes number
        // 6 + 1 = 7, and colour index 4 is cyan. With two coatings, index 1 is the last valid one
        // and index 9 is beyond the list.
        showroom->colorList = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
        showroom->coatingSpriteList = {"coating_gold", "coating_carbon"};
        showroom->coatingParticleColors = {{1, 0.8f, 0}, {0.2f, 0.2f, 0.2f}};
        sound = world.FindObjectOfType<SoundManager>();
        hub->soundManager = sound;
        hub->showroomController = showroom;
        // Set before the closing Step, in which the road objects start, so that the hub and its
        // lists are already in place when they dress themselves.
        GameManager::instance = hub;
        player = world.FindObjectOfType<PlayerController>();
        Step();
    }
    // Runs the player down the road from a worth of 1000, past z = 12 and
    // while the sounds of what it met there still play.
    void Run(float seconds = 1.5f) {
        player->totalWorth = 1000;
        player->StartGame();
        // The vibration counts, the log and the sounds are cleared after StartGame, so that
        // anything the start itself causes is not counted. A count of one in a check then stands
        // for one vibration during the run.
        eng::Haptics::Reset();
        errors.clear();
        for (const auto& s : sound->audioSourceList) s->Stop();
        StepSeconds(seconds);
    }
    // Gives null both for a missing object and for one without a collider.
    eng::Collider* Volume(const std::string& path) const {
        eng::GameObject* g = Object(path);
        return g ? g->GetComponent<eng::Collider>() : nullptr;
    }
    // By path from a root, inactive objects included.
    eng::GameObject* Object(const std::string& path) const {
        // Splits at the first slash: "Coating/Label" looks for a root named "Coating" and then for
        // "Label" below it. Without a slash, substr takes the whole path as the root's name. The
        // first live root with that name decides, so a missing child gives null even if a later
        // root of the same name has one.
        const size_t slash = path.find('/');
        for (eng::GameObject* root : world.roots()) {
            if (root->name() != path.substr(0, slash) || root->destroyPending()) continue;
            if (slash == std::string::npos) return root;
            eng::Transform* t = root->transform().Find(path.substr(slash + 1));
            return t ? t->gameObject() : nullptr;
        }
        return nullptr;
    }
    // Names are gathered in a set, so a clip that plays on two sources counts once. The checks
    // therefore show that a sound was played, not how often.
    std::set<std::string> Sounds() const {
        std::set<std::string> names;
        for (const auto& s : sound->audioSourceList)
            if (s->isPlaying()) names.insert(s->clip().name());
        return names;
    }
    int Medium() const { return eng::Haptics::count(eng::HapticPattern::Medium); }
    const std::vector<std::string>& Logged() const { return errors; }

    eng::EventLog events;
    GameManager* hub = nullptr;
    ShowroomController* showroom = nullptr;
    SoundManager* sound = nullptr;
    PlayerController* player = nullptr;

private:
    fs::path dir_;
};

// A volume across the road at z = 10, tagged, with extra components.
std::string Across(const char* name, const char* tag, const std::string& components = "", float z = 10,
                   float x = 0) {
    // The box is 1 wide and 0.2 deep, and the player's sphere has a radius of 0.5, so at z = 10
    // contact lasts from about z = 9.4 to 10.6. That is long enough for an action to repeat if its
    // volume did not guard against it. The extra components are JSON text appended after the
    // collider.
    return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
           std::to_string(x) + ", 0, " + std::to_string(z) + R"(], "components": [
      {"type": "BoxCollider", "size": [1, 2, 0.2]})" + (components.empty() ? "" : ", " + components) + "]}";
}

// Each case loads its own road, runs the same distance and then checks the outcome, so no case
// sees the worth, colour or coating left by another. What does carry over is the preference store,
// which the loop resets by hand.
TEST_F(DispatchTest, EachTagRunsItsActionOnceInTheTablesOrder) {
    struct Case {
        const char* name;
        std::string road;
        // The check takes the fixture as a DispatchTest reference. C++ does not let the derived
        // test class reach protected members through a reference to its base, so the members it
        // reads have to be public.
        std::function<void(DispatchTest&)> check;
    };
    const Case cases[] = {
        {"a money gate pair brushed on both sides applies the side met first",
         Across("Left", "Gate", R"({"type": "Gate", "otherCollider": {"ref": "Right"}, "gatePrice": 500})", 10, -0.4f) +
             ",\n" +
             Across("Right", "Gate", R"({"type": "Gate", "otherCollider": {"ref": "Left"}, "gatePrice": -300})", 10,
                    0.4f),
         [](DispatchTest& t) {
             // The sides lie at x = -0.4 and 0.4 and are 1 wide, so they cover -0.9 to 0.1 and
             // -0.1 to 0.9 and the sphere touches both. 1000 + 500 = 1500 means the left one alone
             // applied; both would give 1200, and the right one alone 700. Both volumes end up
             // off, though just one of them paid.
             EXPECT_FLOAT_EQ(t.player->totalWorth, 1500);
             EXPECT_FALSE(t.Volume("Left")->enabled());
             EXPECT_FALSE(t.Volume("Right")->enabled());
             EXPECT_TRUE(t.Sounds().count("gate_success"));
         }},
        {"a factor gate multiplies",
         Across("Times", "Gate", R"({"type": "Gate", "isMultiplication": true, "gateMultiplyAmount": 2})"),
         [](DispatchTest& t) {
             // 1000 * 2 = 2000. A second application during the same contact would give 4000.
             EXPECT_FLOAT_EQ(t.player->totalWorth, 2000);
             EXPECT_FALSE(t.Volume("Times")->enabled());
         }},
        {"the finish ends the run and stays on", Across("Finish", "Finish"),
         [](DispatchTest& t) {
             EXPECT_TRUE(t.player->gameEnded);
             // The volume stays on, so the single vibration below shows that the finish acts once
             // even without being switched off.
             EXPECT_TRUE(t.Volume("Finish")->enabled());
             EXPECT_EQ(t.Medium(), 1);
         }},
        {"a coating gate with index 3 applies coating 3 and keeps its editor label",
         R"({"name": "Coating", "position": [0, 0, 10], "components": [
              {"type": "BoxCollider", "size": [1, 2, 0.2]},
              {"type": "CoatingGate", "coatingIndex": 3, "coatingText": {"ref": "Coating/Label"}}],
            "children": [{"name": "Label", "components": [{"type": "Text", "text": "星空内饰"}]}]})",
         [](DispatchTest& t) {
             // The road text gives this gate no tag. It is still recognised, because a coating
             // gate sets its own tag, which the next test checks directly.
             EXPECT_EQ(t.player->avatarReference->_selectedMaterialIndex, 3);
             EXPECT_EQ(t.Object("Coating/Label")->GetComponent<eng::Text>()->text(), "星空内饰");
             // Unlike the paint gates, a coating gate stays visible after it has been used.
             EXPECT_TRUE(t.Object("Coating")->activeSelf());
             EXPECT_TRUE(t.Sounds().count("coating_door"));
             EXPECT_EQ(t.Medium(), 1);
         }},
        {"a paint gate paints and disappears",
         Across("Paint", "ColorGate", R"({"type": "ColorGate", "colorIndex": 2})"),
         [](DispatchTest& t) {
             // The colour index is taken as it stands; the premium gate in the next case is the
             // one that shifts its number.
             EXPECT_EQ(t.player->selectedColorIndex, 2);
             EXPECT_FALSE(t.Object("Paint")->activeSelf());
             EXPECT_TRUE(t.Sounds().count("color_door"));
             EXPECT_EQ(t.Medium(), 1);
         }},
        {"a premium-coating gate numbers its coating after the colours and disappears",
         Across("Premium", "CarCoatingGate", R"({"type": "CarCoatingGate", "carCoatingIndex": 1})"),
         [](DispatchTest& t) {
             // Colours and premium coatings share one number range: the six colours take 0 to 5,
             // so coating 1 becomes 6 + 1 = 7. Changing the length of the fixture's colour list
             // changes this number.
             EXPECT_EQ(t.player->selectedColorIndex, 7);
             EXPECT_FALSE(t.Object("Premium")->activeSelf());
             EXPECT_TRUE(t.Sounds().count("color_door"));
             EXPECT_EQ(t.Medium(), 1);
         }},
        {"an obstacle costs a tenth and switches off", Across("Cone", "RoadObstacle"),
         [](DispatchTest& t) {
             // A tenth of 1000 is 100, which leaves 900. Just the volume is switched off, so the
             // obstacle stays in view but cannot charge twice.
             EXPECT_FLOAT_EQ(t.player->totalWorth, 900);
             EXPECT_FALSE(t.Volume("Cone")->enabled());
             EXPECT_TRUE(t.Object("Cone")->activeSelf());
             EXPECT_TRUE(t.Sounds().count("gate_fail"));
             EXPECT_EQ(t.Medium(), 1);
         }},
        {"two keys of one level both count",
         Across("Key1", "ChestKey", R"({"type": "RotateKey"})", 6) + ",\n" +
             Across("Key2", "ChestKey", R"({"type": "RotateKey"})", 12),
         [](DispatchTest& t) {
             // The count is read back from the preference store, not from the player, so this also
             // shows that each pickup is saved.
             EXPECT_EQ(PrefStore::GetInt(PlayerCollider::kChestKeyCountKey), 2);
             EXPECT_FALSE(t.Object("Key1")->activeSelf());
             EXPECT_FALSE(t.Object("Key2")->activeSelf());
             // The keys lie 6 units apart, about 0.6 seconds at speed 10, while a burst lasts 0.1
             // seconds. The first burst is therefore over before the second one is asked for.
             EXPECT_EQ(t.player->keyCollectParticle->playCount(), 2u);
             EXPECT_TRUE(t.Sounds().count("gate_success"));
             EXPECT_EQ(t.Medium(), 2);
         }},
        {"speed lines go on and stay on", Across("Fast", "SpeedUpCollider"),
         [](DispatchTest& t) {
             // The particle system is authored without playOnAwake, so looping and playing both
             // come from the volume.
             EXPECT_TRUE(t.player->warpParticle->loop());
             EXPECT_TRUE(t.player->warpParticle->isPlaying());
             EXPECT_TRUE(t.Volume("Fast")->enabled());
         }},
        {"speed lines go off again",
         Across("Fast", "SpeedUpCollider", "", 6) + ",\n" + Across("Slow", "SlowDownCollider", "", 12),
         [](DispatchTest& t) {
             // The first volume, at z = 6, turns the lines on and the second, at z = 12, turns
             // them off, so the result depends on both being met within the run and in that order.
             EXPECT_FALSE(t.player->warpParticle->loop());
             EXPECT_FALSE(t.player->warpParticle->isPlaying());
             EXPECT_TRUE(t.Volume("Slow")->enabled());
         }},
        {"a slot machine switches off and pays its slot after the video",
         Across("Slot", "SlotMachine", R"({"type": "SlotMachineGate", "slotIndex": 5})"),
         [](DispatchTest& t) {
             EXPECT_FALSE(t.Volume("Slot")->enabled());
             // The worth rises by 81000 from the starting 1000. The gate is met after about one
             // second, so the video and the payment both have to finish in the remaining half
             // second of the run.
             EXPECT_FLOAT_EQ(t.player->totalWorth, 82000);
         }},
        {"an untagged volume does nothing", Across("Tree", "Untagged"),
         [](DispatchTest& t) {
             EXPECT_FLOAT_EQ(t.player->totalWorth, 1000);
             EXPECT_TRUE(t.Volume("Tree")->enabled());
             // An empty log matters here: an unknown tag is ordinary scenery and must not be
             // reported, unlike the known tag without its component in the next case.
             EXPECT_EQ(t.Logged(), std::vector<std::string>{});
         }},
        {"a tag without its component is reported and ignored", Across("Fake", "ColorGate"),
         [](DispatchTest& t) {
             EXPECT_EQ(t.player->selectedColorIndex, PlayerController::kNoColor);
             EXPECT_TRUE(t.Object("Fake")->activeSelf());
             // The size is asserted because the next line reads the first entry. A failed ASSERT
             // returns from this lambda alone, which works because the lambda returns void, and
             // the loop goes on with the next case.
             ASSERT_EQ(t.Logged().size(), 1u);
             EXPECT_NE(t.Logged()[0].find("Fake"), std::string::npos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Building a new road does not clear the store, so without this the key case could start
        // from a count left by an earlier one.
        PrefStore::SetInt(PlayerCollider::kChestKeyCountKey, 0);
        Build(c.road);
        Run();
        c.check(*this);
    }
}

TEST_F(DispatchTest, SmallRoadObjectsDressThemselvesFromTheShowroomLists) {
    // No run is needed here: the gates dress themselves in the Step at the end of Build, before
    // the player moves.
    Build(R"({"name": "Paint", "components": [
               {"type": "ColorGate", "colorIndex": 4, "colorPlane": {"ref": "Paint/Plane"},
                "sprayParticle": {"ref": "Paint/Spray"}}],
             "children": [{"name": "Plane", "components": [{"type": "MeshRenderer"}]},
                          {"name": "Spray", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]},
           {"name": "Premium", "components": [
               {"type": "CarCoatingGate", "carCoatingIndex": 1, "colorSpriteRenderer": {"ref": "Premium"}},
               {"type": "SpriteRenderer", "sprite": "authored"}]},
           {"name": "Beyond", "components": [
               {"type": "CarCoatingGate", "carCoatingIndex": 9, "colorSpriteRenderer": {"ref": "Beyond"}},
               {"type": "SpriteRenderer", "sprite": "authored"}]},
           {"name": "Slot", "components": [{"type": "SlotMachineGate"}]})");
    const eng::Color cyan{0, 1, 1};
    // Index 4 counts from zero, so it picks the fifth colour, {0, 1, 1}. The plane and the spray
    // must take the same one.
    EXPECT_EQ(Object("Paint/Plane")->GetComponent<eng::Renderer>()->material()->color(), cyan);
    EXPECT_EQ(Object("Paint/Spray")->GetComponent<eng::ParticleSystem>()->startColor(), cyan);
    EXPECT_EQ(Object("Premium")->GetComponent<eng::SpriteRenderer>()->sprite(), "coating_carbon");
    EXPECT_EQ(Object("Beyond")->GetComponent<eng::SpriteRenderer>()->sprite(), "authored")
        << "a coating the showroom lacks leaves the gate as made";
    // The road gives this gate no slotIndex, so the value checked is the one it has without any
    // data.
    EXPECT_EQ(Object("Slot")->GetComponent<SlotMachineGate>()->slotIndex, 3);

    // Coating gates label themselves by index; other indexes keep the
    // editor's label.
    struct Label { int index; const char* label; const char* sprite; };
    // The sprite list has three entries, so index 3 is the first one beyond it: that gate keeps
    // both its authored sprite and its authored text. Indexes 0 to 2 replace both.
    const Label labels[] = {
        {0, "皮革内饰", "leather"}, {1, "粉色内饰", "pink"}, {2, "内饰", "plain"}, {3, "编辑", "authored"}};
    std::string road;
    for (const Label& l : labels) {
        const std::string name = "Coating" + std::to_string(l.index);
        // The gate object carries its own sprite renderer, so the reference names the gate itself,
        // while the label is a child and needs the longer path. The index in the name lets all
        // four gates share one road and still be found separately.
        road += std::string(road.empty() ? "" : ",\n") + R"({"name": ")" + name + R"(", "components": [
            {"type": "CoatingGate", "coatingIndex": )" + std::to_string(l.index) + R"(,
             "spriteList": ["leather", "pink", "plain"], "gateSpriteRenderer": {"ref": ")" + name + R"("},
             "coatingText": {"ref": ")" + name + R"(/Label"}},
            {"type": "SpriteRenderer", "sprite": "authored"}],
          "children": [{"name": "Label", "components": [{"type": "Text", "text": "编辑"}]}]})";
    }
    Build(road);
    for (const Label& l : labels) {
        SCOPED_TRACE(l.index);
        const std::string name = "Coating" + std::to_string(l.index);
        // No tag appears in the road text, so a match proves that the gate tags itself on
        // starting. Without that the player's collider would have no tag to act on.
        EXPECT_EQ(Object(name)->tag(), CoatingGate::kTag);
        EXPECT_EQ(Object(name + "/Label")->GetComponent<eng::Text>()->text(), l.label);
        EXPECT_EQ(Object(name)->GetComponent<eng::SpriteRenderer>()->sprite(), l.sprite);
    }
}

// These limits are checked when data loads, with no showroom present. An upper limit appears for
// colours and slots; a premium coating index is refused here for being negative, while the test
// above loads index 9 and leaves that gate as authored. The last case is a required reference left
// out, not an index.
TEST_F(DispatchTest, DataRulesRefuseIndexesNoGateCanShow) {
    struct Case { const char* component; const char* field; };
    const Case cases[] = {
        {R"({"type": "ColorGate", "colorIndex": 6})", "colorIndex"},
        {R"({"type": "ColorGate", "colorIndex": -1})", "colorIndex"},
        {R"({"type": "CoatingGate", "coatingIndex": -1})", "coatingIndex"},
        {R"({"type": "CarCoatingGate", "carCoatingIndex": -2})", "carCoatingIndex"},
        {R"({"type": "SlotMachineGate", "slotIndex": 7})", "slotIndex"},
        {R"({"type": "PlayerCollider"})", "playerController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        const std::string error =
            LoadError(std::string(R"({"objects": [{"name": "G", "components": [)") + c.component + "]}]}");
        // If the load went through, the error would be empty, the search would find nothing and
        // the check would fail. It also needs the message to name the offending field, so whoever
        // edits the data can find it.
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

TEST_F(DispatchTest, ObstaclesKeysAndPaintSurfacesMoveOnTheirOwn) {
    // The obstacle waits a random time, so the generator is seeded to make the run repeatable.
    eng::random().Seed(7);
    Build(R"({"name": "Cone", "components": [{"type": "ObstacleDelay", "animator": {"ref": "Cone"}},
                                             {"type": "Animator"}]},
           {"name": "Key", "components": [{"type": "RotateKey"}]},
           {"name": "Surface", "components": [{"type": "ColorGateScript", "speed": 0.5},
                                              {"type": "MeshRenderer", "material": "paint_surface"}]})");
    eng::Animator* animator = Object("Cone")->GetComponent<eng::Animator>();
    EXPECT_FALSE(animator->enabled()) << "switched off at start";
    // Slightly more than two seconds, so a delay at the upper end has also run out by the last
    // frame.
    StepSeconds(2.05f);
    EXPECT_TRUE(animator->enabled()) << "on again within two seconds";

    bool shown = false;
    // Other components may log events too, so the whole log is searched for one entry whose name
    // and value both match.
    for (const auto& e : events.events()) shown |= e.name == "ChestKeyShown:level_1" && e.value == 0.0;
    EXPECT_TRUE(shown);
    eng::Transform& key = Object("Key")->transform();
    // The key has been turning since Build, so the check compares two readings and not an absolute
    // angle: 30 steps at one degree each give 30.
    const float before = key.localEulerAngles().y;
    Step(30);
    EXPECT_NEAR(key.localEulerAngles().y - before, 30, 1e-2f) << "one degree a frame";

    eng::Renderer* surface = Object("Surface")->GetComponent<eng::Renderer>();
    // Asked before the material() calls below, which could themselves create the copy and hide a
    // component that scrolls the shared material.
    EXPECT_TRUE(surface->hasMaterialInstance()) << "scrolls its own copy, not the shared material";
    const eng::Time& t = world.time();
    // The offset follows the fixed clock times the speed of 0.5, so a clock of 2 seconds gives an
    // offset of 1. It is compared with the whole elapsed time and is not wrapped at 1.
    EXPECT_NEAR(surface->material()->mainTextureOffset().y, static_cast<float>(t.fixedTime) * 0.5f, 1e-4f);
    // Guards the line above, which would also hold if the clock and the offset were both still
    // zero.
    EXPECT_GT(surface->material()->mainTextureOffset().y, 0);
    // Other surfaces using the same material must not scroll along with this one.
    EXPECT_EQ(eng::Materials::Get("paint_surface")->mainTextureOffset().y, 0);
}

}  // namespace

// Media state: audio playback ending on time, particle cycles, haptics,
// cameras (projection and the main camera), and shared materials against
// per-renderer instances.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/media.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "support/world_fixture.h"

namespace {

// Sets up audio sources, particle systems, cameras and renderers in a stepped world and checks the
// state they report, together with the static haptics, material and render settings beside them.
// The component types are registered once for the process, while the media service is installed in
// each test's own world. Haptics, render settings and the material library are shared by the whole
// process, so the destructor resets them for the next test. Timing tests count frames of 1/60
// second, the step the fixture takes by default.
class MediaTest : public test::WorldTest {
protected:
    MediaTest() {
        // The comma expression gives the void call a value to store, and a static local is
        // initialized only once, so later tests do not register the types again.
        static const bool once = (eng::RegisterMediaComponents(), true);
        (void)once;
        eng::InstallMedia(world);
    }
    // The media state is process-wide: leave it as a fresh game finds it.
    ~MediaTest() override {
        eng::Haptics::Reset();
        eng::RenderSettings::Reset();
        eng::Materials::Reload();
    }
    // The new object is active, so the component has already had its Awake when the pointer is
    // returned; whatever a test sets on it comes after that.
    template <class T>
    T* Make(const std::string& name = "obj") {
        return world.CreateObject(name)->AddComponent<T>();
    }
};

// ---- audio -------------------------------------------------------------------

TEST_F(MediaTest, AudioStopsAfterClipLengthOverPitchInUnscaledTime) {
    // A sound lasts length / pitch seconds: 1.0 at pitch 2 is 0.5 s or 30 frames, so it still
    // plays after 29 and ends on the 30th. A length of 0.5 at pitch 0.5 takes 60 frames.
    struct Case {
        float length, pitch;
        bool loop;
        float timeScale;
        int framesPlaying;  // frames after Play still playing; the next one ends it (-1: never ends)
    } cases[] = {
        {1.0f, 1, false, 1, 59},
        {1.0f, 2, false, 1, 29},
        {0.5f, 0.5f, false, 1, 59},
        {1.0f, 1, false, 0, 59},  // the game's time scale does not slow sounds
        {0.5f, 1, true, 1, -1},
        {1.0f, 0, false, 1, -1},  // no pitch: the sound holds
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        // A name of its own for each case keeps the lengths registered by earlier cases out of the
        // way.
        const std::string name = "clip" + std::to_string(n++);
        eng::AudioClips::Register(name, c.length);
        world.time().timeScale = c.timeScale;
        auto* s = Make<eng::AudioSource>();
        s->SetClip(eng::AudioClip(name));
        s->SetPitch(c.pitch);
        s->SetLoop(c.loop);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        // For sounds that never end, 240 frames are 4 seconds, far beyond the clip lengths used
        // here.
        const int playing = c.framesPlaying < 0 ? 240 : c.framesPlaying;
        Step(playing);
        EXPECT_TRUE(s->isPlaying());
        Step();
        EXPECT_EQ(s->isPlaying(), c.framesPlaying < 0);
    }
}

TEST_F(MediaTest, OneShotsPlayOnTopAndStopEndsEverything) {
    eng::AudioClips::Register("long", 10);
    eng::AudioClips::Register("blip", 0.25f);
    auto* s = Make<eng::AudioSource>();
    s->SetVolume(0.5f);
    s->PlayOneShot(eng::AudioClip("blip"), 0.4f);
    ASSERT_EQ(s->voices().size(), 1u);
    // A one-shot's volume is the source's times its own: 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(s->voices()[0].volume, 0.2f);
    // No clip was set and Play was not called, so a one-shot alone is enough to count as playing.
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.25f);
    EXPECT_FALSE(s->isPlaying());

    s->SetClip(eng::AudioClip("long"));
    s->Play();
    s->PlayOneShot(eng::AudioClip("blip"));
    s->SetMute(true);  // muted sources go on, silently
    StepSeconds(0.1f);
    // One voice for the clip and one for the one-shot, which lasts 0.25 s and so is still there
    // after 0.1 s. Muting brings the volume to 0 but keeps the voices and their timing.
    ASSERT_EQ(s->voices().size(), 2u);
    EXPECT_EQ(s->voices()[0].volume, 0.0f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // Stop ends the one-shots as well as the clip.
    EXPECT_TRUE(s->voices().empty());
}

TEST_F(MediaTest, SourcesPlayOnAwakeAndFallSilentWhenSwitchedOff) {
    auto roots = Load(R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "clip": "theme", "loop": true, "volume": 0.2}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    auto* s = roots[0]->GetComponent<eng::AudioSource>();
    // Nothing has called Play: the source started by itself while the scene was loading.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip().name(), "theme");
    EXPECT_FLOAT_EQ(eng::AudioClip("theme").length(), eng::AudioClips::kDefaultLength);  // not in the table

    roots[0]->SetActive(false);
    // Switching the object off silences the source at once, without a step.
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // refused while inactive
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(errors.size(), 1u);
    // The error names the object, so the source can be found in the scene.
    EXPECT_NE(errors[0].find("Music"), std::string::npos);
}

TEST_F(MediaTest, ClipTableFileIsReadOrRefusedWhole) {
    std::string err;
    EXPECT_TRUE(eng::AudioClips::LoadFromString(R"({"clips": {"door": 0.75}})", &err)) << err;
    EXPECT_FLOAT_EQ(eng::AudioClips::Length("door"), 0.75f);
    // The new length for door is valid by itself, but one bad entry refuses the whole table, so
    // door keeps 0.75. The last argument is the name the error message starts with.
    EXPECT_FALSE(eng::AudioClips::LoadFromString(R"({"clips": {"door": 2, "wind": "long"}})", &err, "clips.json"));
    EXPECT_NE(err.find("clips.json: clips.wind"), std::string::npos) << err;
    EXPECT_FLOAT_EQ(eng::AudioClips::Length("door"), 0.75f);  // nothing of the bad file was taken
    for (const char* bad : {"{oops", R"({"clips": {"door": 1e999}})"}) {  // syntax; a number past double
        // A number too large for a double is reported as malformed, in the same way as broken
        // syntax.
        EXPECT_FALSE(eng::AudioClips::LoadFromString(bad, &err)) << bad;
        EXPECT_NE(err.find("malformed"), std::string::npos) << err;
    }
}

// ---- particles ---------------------------------------------------------------

TEST_F(MediaTest, ParticleCyclesEndUnlessLoopingAndPlayReachesChildren) {
    auto roots = Load(R"({"objects": [{"name": "Burst", "components": [
        {"type": "ParticleSystem", "duration": 0.5, "loop": false, "playOnAwake": false}],
        "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem", "duration": 0.5, "playOnAwake": false}]}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    auto* burst = roots[0]->GetComponent<eng::ParticleSystem>();
    auto* sparks = roots[0]->transform().Find("Sparks")->gameObject()->GetComponent<eng::ParticleSystem>();
    EXPECT_FALSE(burst->isPlaying());
    // Play reaches the child systems by default, so sparks starts along with burst.
    burst->Play();
    EXPECT_TRUE(sparks->isPlaying());
    // A cycle of 0.5 s is 30 frames: burst still plays after 29 and ends on the next. Sparks has
    // the same length but was given no loop setting, and it loops by default.
    Step(29);
    EXPECT_TRUE(burst->isPlaying());
    Step();
    EXPECT_FALSE(burst->isPlaying());  // one cycle, not looping
    StepSeconds(2.0f);
    EXPECT_TRUE(sparks->isPlaying());  // loops
    // Sparks is still looping from the first Play, so the Stop that follows has a running child to
    // end.
    burst->Play(false);
    burst->Stop();
    EXPECT_FALSE(sparks->isPlaying());
    // Both Play calls count, the one that ran to its end and the one that was stopped.
    EXPECT_EQ(burst->playCount(), 2u);
}

// ---- haptics -----------------------------------------------------------------

TEST_F(MediaTest, HapticsCountPatternsOnlyWhileSwitchedOn) {
    eng::Haptics::Light();
    eng::Haptics::Failure();
    eng::Haptics::SetEnabled(false);
    // While switched off, a pattern is neither counted nor remembered, so Failure stays the last
    // one.
    eng::Haptics::Medium();
    EXPECT_EQ(eng::Haptics::count(eng::HapticPattern::Light), 1);
    EXPECT_EQ(eng::Haptics::count(eng::HapticPattern::Medium), 0);
    EXPECT_EQ(eng::Haptics::lastPattern(), eng::HapticPattern::Failure);
    // A second install must keep the player's state; were it to start afresh, haptics would be on
    // again.
    eng::InstallMedia(world);  // already installed: changes nothing
    EXPECT_FALSE(eng::Haptics::enabled());
}

// ---- cameras -----------------------------------------------------------------

TEST_F(MediaTest, CameraScreenAndWorldPointsRoundTrip) {
    struct Case {
        bool orthographic;
        eng::Vector3 position, euler;
        float fov;
    } cases[] = {
        {false, {0, 0, 0}, {0, 0, 0}, 60},
        {false, {3, 5, -10}, {20, -35, 0}, 40},
        {false, {0, 2, 0}, {90, 0, 15}, 75},
        {true, {1, 1, 1}, {0, 45, 0}, 60},
    };
    // One camera goes through all the cases, so each case sets the pose, the projection and the
    // field of view anew.
    auto* cam = Make<eng::Camera>("Cam");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orthographic " << c.orthographic << " fov " << c.fov);
        cam->transform().SetPosition(c.position);
        cam->transform().SetRotation(eng::math::Euler(c.euler));
        cam->SetOrthographic(c.orthographic);
        cam->SetFieldOfView(c.fov);
        // The point straight ahead lands in the middle of the screen.
        eng::Vector3 ahead = cam->WorldToScreenPoint(c.position + cam->transform().forward() * 7);
        // Half of the default 1080 x 1920 screen. The z of a screen point is the distance along
        // the view direction, here 7.
        EXPECT_NEAR(ahead.x, 540, 1e-2f);
        EXPECT_NEAR(ahead.y, 960, 1e-2f);
        EXPECT_NEAR(ahead.z, 7, 1e-4f);
        // Two opposite corners and a point off the centre, at different depths. The depths are
        // above 0 because at depth 0 a perspective camera maps all pixels to its own position, and
        // there would be no way back.
        for (eng::Vector3 screen : {eng::Vector3{0, 0, 1}, eng::Vector3{1080, 1920, 25}, eng::Vector3{200, 1500, 3.5f}}) {
            // Inside this loop the name world means this point and hides the fixture's world.
            eng::Vector3 world = cam->ScreenToWorldPoint(screen);
            eng::Vector3 back = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, screen.x, 1e-2f);
            EXPECT_NEAR(back.y, screen.y, 1e-2f);
            EXPECT_NEAR(back.z, screen.z, 1e-3f);
            // The ray through the pixel passes through that point.
            eng::Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
            eng::Vector3 towards = (world - ray.origin).Normalized();
            // The dot product of two unit vectors is 1 only when they point the same way, so the
            // point lies on the ray.
            EXPECT_NEAR(eng::Vector3::Dot(towards, ray.direction), 1.0f, 1e-4f);
        }
    }
    // The top edge of a perspective view at distance d lies d * tan(fov / 2) above the axis.
    cam->transform().SetPosition({});
    // Clears the pose left by the last case, so that the expected values can be read straight from
    // the axes.
    cam->transform().SetRotation({});
    cam->SetOrthographic(false);
    cam->SetFieldOfView(90);
    eng::Vector3 top = cam->ScreenToWorldPoint({540, 1920, 4});
    // With a field of view of 90 the half angle is 45 and its tangent 1, so the edge at distance 4
    // lies 4 above the axis. Screen y grows upwards: 1920 is the top.
    EXPECT_NEAR(top.y, 4, 1e-4f);
    EXPECT_NEAR(top.x, 0, 1e-4f);
}

TEST_F(MediaTest, MainCameraIsTheDeepestTaggedOneThenTheDeepestAny) {
    auto* low = Make<eng::Camera>("Low");
    auto* high = Make<eng::Camera>("High");
    auto* taggedA = Make<eng::Camera>("TaggedA");
    auto* taggedB = Make<eng::Camera>("TaggedB");
    low->SetDepth(-1);
    high->SetDepth(5);
    taggedA->SetDepth(1);
    taggedB->SetDepth(1);
    taggedA->gameObject()->SetTag("MainCamera");
    taggedB->gameObject()->SetTag("MainCamera");

    EXPECT_EQ(eng::Camera::main(), taggedA);  // tagged beats a higher untagged depth; ties go to the first
    taggedB->SetDepth(2);
    // Depth is compared at the time of the call, so raising it to 2 breaks the tie at once.
    EXPECT_EQ(eng::Camera::main(), taggedB);
    // A disabled camera drops out even though it keeps its tag, just as one on an inactive object
    // does.
    taggedB->SetEnabled(false);
    EXPECT_EQ(eng::Camera::main(), taggedA);
    taggedA->gameObject()->SetActive(false);
    EXPECT_EQ(eng::Camera::main(), high);  // no tagged camera left
    high->gameObject()->SetActive(false);
    EXPECT_EQ(eng::Camera::main(), low);
    // Takes the camera away within the call; Destroy would leave it there until the end of the
    // frame.
    world.DestroyImmediate(low->gameObject());
    EXPECT_EQ(eng::Camera::main(), nullptr);
    // The other three cameras still exist, but they are disabled or on inactive objects, and the
    // list holds neither kind.
    EXPECT_EQ(eng::Camera::allCameras().size(), 0u);
}

TEST_F(MediaTest, CameraFollowsTheScreenSize) {
    // The fixture installs only the media service. Without input the screen reads as its default
    // size, so this comes before SetSize.
    eng::InstallInput(world);
    eng::Screen::SetSize(800, 400);
    auto* cam = Make<eng::Camera>();
    // 800 / 400 = 2. A point on the view axis lands at half the width, 400.
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).x, 400, 1e-3f);
}

// ---- materials and renderers ------------------------------------------------------

TEST_F(MediaTest, MaterialInstanceIsTheRenderersOwnWhileSharedOnesAreShared) {
    std::string err;
    ASSERT_TRUE(eng::Materials::LoadFromString(R"({"materials": [
        {"name": "paint", "color": "#ff0000", "texture": "metal", "offset": [0, 0.5]}]})", &err)) << err;
    auto roots = Load(R"({"objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "paint"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "material": "paint"}]}]})");
    ASSERT_EQ(roots.size(), 2u);
    auto* a = roots[0]->GetComponent<eng::MeshRenderer>();
    auto* b = roots[1]->GetComponent<eng::MeshRenderer>();
    const eng::MaterialPtr paint = eng::Materials::Find("paint");
    ASSERT_NE(paint, nullptr);
    // The same pointer, not an equal copy: both renderers and the library share one material.
    EXPECT_EQ(a->sharedMaterial(), paint);
    EXPECT_EQ(b->sharedMaterial(), paint);
    EXPECT_EQ(a->mesh(), eng::PrimitiveMesh::Sphere);
    EXPECT_EQ(paint->mainTextureOffset(), eng::Vector2(0, 0.5f));

    // The first call to material() copies the shared material and puts the copy in its place on
    // this renderer. From then on sharedMaterial() returns the copy too, so changes through it no
    // longer reach B.
    eng::Material* own = a->material();
    own->SetColor(eng::Color(0, 0, 1));
    EXPECT_EQ(a->material(), own);  // made once
    EXPECT_EQ(a->sharedMaterial().get(), own);
    EXPECT_EQ(own->name(), "paint (Instance)");
    EXPECT_EQ(own->mainTexture(), "metal");  // a copy of the shared one
    EXPECT_EQ(paint->color(), eng::Color(1, 0, 0));
    EXPECT_EQ(b->sharedMaterial()->color(), eng::Color(1, 0, 0));

    paint->SetMainTexture("carbon");  // a shared change reaches every renderer still sharing
    EXPECT_EQ(b->sharedMaterial()->mainTexture(), "carbon");
    EXPECT_EQ(own->mainTexture(), "metal");

    // Setting a shared material drops the renderer's own copy, so the pointer in own is not read
    // after this line.
    a->SetSharedMaterial(paint);
    EXPECT_FALSE(a->hasMaterialInstance());
    // The blue set on the earlier copy is gone: the new copy starts from paint, which is still
    // red.
    EXPECT_EQ(a->material()->color(), eng::Color(1, 0, 0));  // a fresh copy of the shared one
}

TEST_F(MediaTest, MaterialLibraryAndMeshNamesAreChecked) {
    std::string err;
    // The loader goes on after a mistake and gathers them all in one message: entry 1 lacks a
    // name, entry 2 has a colour of two numbers, and entry 3 has both an unknown key and a name
    // already taken.
    EXPECT_FALSE(eng::Materials::LoadFromString(R"({"materials": [
        {"name": "ok"}, {"color": [1, 0, 0]}, {"name": "x", "color": [1, 0]}, {"name": "ok", "glow": 1}]})",
                                                &err, "materials.json"));
    for (const char* part : {"materials[1]: needs a \"name\"", "materials[2].color: expected a colour",
                             "materials[3].glow: unknown key", "materials[3]: the name \"ok\" is already used"})
        EXPECT_NE(err.find(part), std::string::npos) << part << "\n got: " << err;
    EXPECT_EQ(eng::Materials::Find("ok"), nullptr);  // nothing of a bad file is taken
    EXPECT_FALSE(eng::Materials::LoadFromString(R"({"materials": [{"name": "n", "color": [1e999, 0, 0]}]})", &err));
    EXPECT_NE(err.find("malformed JSON"), std::string::npos) << err;

    // A name the library lacks is a white material of that name.
    eng::MaterialPtr unknown = eng::Materials::Get("nowhere");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->color(), eng::Color::white());
    EXPECT_EQ(eng::Materials::Get("nowhere"), unknown);

    err = LoadError(R"({"objects": [{"name": "M", "components": [{"type": "MeshRenderer", "mesh": "cube"}]}]})");
    // The message leads from the object to the component and its field, then quotes the value that
    // was refused.
    EXPECT_NE(err.find("M MeshRenderer.mesh: unknown mesh \"cube\""), std::string::npos) << err;
}

TEST_F(MediaTest, SkyColoursComeFromTheSkyMaterialWithDefaults) {
    auto sky = std::make_shared<eng::Material>("sky", "sky-gradient");
    sky->SetColor(eng::Material::kSkyTop, eng::Color(0, 0, 1));
    // Read before the skybox is set, so that it can be compared with what a sky lacking this
    // colour gives.
    const eng::Color defaultHorizon = eng::RenderSettings::skyHorizonColor();
    eng::RenderSettings::SetSkybox(sky);
    EXPECT_EQ(eng::RenderSettings::skyTopColor(), eng::Color(0, 0, 1));
    EXPECT_EQ(eng::RenderSettings::skyHorizonColor(), defaultHorizon);  // not set on the material

    eng::RenderSettings::SetFogDistances(10, 20);
    EXPECT_EQ(eng::RenderSettings::FogAmount(15), 0.0f);  // fog off
    eng::RenderSettings::SetFog(true);
    // Fog grows linearly between the two distances: (15 - 10) / (20 - 10) = 0.5. Beyond the far
    // one it stays at 1, as for 50.
    EXPECT_FLOAT_EQ(eng::RenderSettings::FogAmount(15), 0.5f);
    EXPECT_FLOAT_EQ(eng::RenderSettings::FogAmount(50), 1.0f);
}

}  // namespace

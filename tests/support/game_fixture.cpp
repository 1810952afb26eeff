/*
 * Runs the game inside the test process against a folder and store of its own. The constructor
 * makes the folder, Launch opens the store and steps a new world into the main scene, and the
 * destructor closes both before deleting the folder. The current store, GameManager::instance and
 * the channel statics are shared by the whole process.
 */
#include "support/game_fixture.h"

#include <stdlib.h>

#include "app/registration.h"
#include "channel/ad.h"
#include "channel/net_serve.h"
#include "core/game_manager.h"
#include "platform/services.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "ui/view_camera.h"

namespace fs = std::filesystem;

namespace test {

GameTest::GameTest() {
    std::string tmpl = (fs::temp_directory_path() / "game_test_XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, not a literal.
    dir = mkdtemp(tmpl.data());
    RegisterAllComponents();
}

GameTest::~GameTest() {
    Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void GameTest::OpenStore() {
    if (eng::CurrentStore()) return;
    std::string error;
    eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir.string()), &error));
    ASSERT_NE(eng::CurrentStore(), nullptr) << error;
}

void GameTest::Launch(const eng::SdkConfig& config, int settleFrames) {
    // A relaunch drops the old world but keeps an open store, so saved values carry over.
    world.reset();
    OpenStore();
    // Static channel state starts afresh with each process.
    AD::haveOpenedBanner = false;
    NetServe::Reset();
    world = std::make_unique<eng::World>();
    eng::InstallEngineServices(*world, config, &events);
    ASSERT_TRUE(world->LoadSceneNow(0));
    Step(settleFrames);
    ASSERT_EQ(world->activeSceneIndex(), 1);
    ASSERT_TRUE(GameManager::instance);
}

void GameTest::Close() {
    // The store stays current while the world quits and is destroyed; it is cleared last.
    if (world) world->Quit();
    world.reset();
    eng::SetCurrentStore(nullptr);
}

void GameTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world->Step(kDt);
        // Every frame of every game test: one camera, the shown view's.
        if (checkViewCameras && cameraFault_.empty()) {
            // Only the first fault is reported, since a non-empty cameraFault_ ends the checking.
            cameraFault_ = ViewCameraFault();
            if (!cameraFault_.empty()) ADD_FAILURE() << "camera: " << cameraFault_;
        }
    }
}

// Rounds to the nearest frame: 0.1 s gives 6.5, cut to 6.
void GameTest::StepSeconds(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }

bool GameTest::Press(std::string_view path) {
    std::string error;
    const bool ok = eng::UI::Press(*world, path, &error);
    EXPECT_TRUE(ok) << path << ": " << error;
    return ok;
}

bool GameTest::Pressable(std::string_view path) {
    eng::GameObject* obj = world->Find(path);
    eng::Button* button = obj ? obj->GetComponent<eng::Button>() : nullptr;
    if (!button || !button->IsInteractable()) return false;
    eng::RectTransform* rt = obj->GetComponent<eng::RectTransform>();
    // A button covered at its centre by something else does not count as pressable.
    return rt && eng::UI::ButtonAt(*world, rt->ScreenCenter()) == button;
}

GameManager& GameTest::hub() { return *GameManager::instance; }

size_t GameTest::AnalyticsCount(std::string_view name) const {
    return events.Count(eng::EventSink::Analytics, name);
}

}  // namespace test

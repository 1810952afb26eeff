#pragma once
// The whole game in the test process: a fresh data folder, the loader scene,
// then the main scene, stepped on a fixed clock. Saved values can be seeded
// before the launch (OpenStore, then PrefStore), and every analytics, channel
// and ad event the simulated SDKs send is kept in `events`.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/event_log.h"
#include "platform/sdk_config.h"
#include "platform/world.h"

class GameManager;

namespace test {

class GameTest : public ::testing::Test {
protected:
    GameTest();
    ~GameTest() override;

    // Opens the data folder's store (no game running) to seed or read it.
    void OpenStore();
    // Starts the game: loader scene, main scene, then `settleFrames` frames.
    // The store stays open (and is opened when it is not).
    void Launch(const eng::SdkConfig& config = {}, int settleFrames = 5);
    // Ends the running game, as quitting does, and closes the store.
    void Close();

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Steps until `done` holds or `maxSeconds` pass; false on time-out.
    template <class Pred>
    bool StepUntil(Pred done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Presses the button at a scene path through the UI hit test, as a
    // finger would; fails the test (and returns false) when it cannot.
    bool Press(std::string_view path);
    // Can a finger press it now?
    bool Pressable(std::string_view path);

    GameManager& hub();
    size_t AnalyticsCount(std::string_view name) const;

    static constexpr float kDt = 1.0f / 60;
    std::filesystem::path dir;
    eng::EventLog events;
    std::unique_ptr<eng::World> world;
    // Every frame stepped checks that one camera renders, the one of the view
    // shown. Tests that call one controller's operations straight, outside
    // the flow of views, turn it off.
    bool checkViewCameras = true;

private:
    std::string cameraFault_;  // the first frame whose cameras did not fit the view shown
};

}  // namespace test

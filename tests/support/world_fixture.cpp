/*
 * Gives a test its own engine world, made the current one, and gathers log messages of any level
 * but Info in `errors`.
 */
#include "support/world_fixture.h"

#include "app/registration.h"

namespace test {

WorldTest::WorldTest() {
    RegisterAllComponents();
    eng::World::SetCurrent(&world);
    previousSink_ = eng::log::SetSink([this](eng::log::Level level, std::string_view m) {
        if (level != eng::log::Level::Info) errors.emplace_back(m);
    });
}

// The sink captures `this`, so it must be replaced before the members go.
WorldTest::~WorldTest() { eng::log::SetSink(std::move(previousSink_)); }

void WorldTest::Step(int n, float dt) {
    for (int i = 0; i < n; ++i) world.Step(dt);
}

void WorldTest::StepSeconds(float seconds, float dt) {
    // Rounds to the nearest frame: 0.04 s at 1/60 is 2.4, so 2 frames.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    Step(frames, dt);
}

std::vector<eng::GameObject*> WorldTest::Load(std::string_view json) {
    std::string error;
    auto roots = eng::SceneLoader::LoadFromString(world, json, &error);
    EXPECT_EQ(error, "");
    return roots;
}

std::string WorldTest::LoadError(std::string_view json) {
    std::string error;
    eng::SceneLoader::LoadFromString(world, json, &error);
    return error;
}

}  // namespace test

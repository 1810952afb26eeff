// One fixed step of trigger detection on a runner road: gate pairs every 4 m
// (each side its own volume), a turned obstacle between them, and the
// player's body driving through at 10 m/s.
#include <benchmark/benchmark.h>

#include "platform/physics.h"
#include "platform/world.h"

namespace {

// Builds range(0) volumes once, then times a loop that only moves the player and simulates. Five
// rows hold ten gate sides and one obstacle, so 500 volumes make 45 such groups (495) plus five
// more sides.
void BM_FixedStepOnRoad(benchmark::State& state) {
    const int volumes = static_cast<int>(state.range(0));
    eng::World world;
    eng::InstallPhysics(world);
    eng::GameObject* level = world.CreateObject("Level");
    int made = 0;
    for (int row = 0; made < volumes; ++row) {
        const float z = 10.0f + 4.0f * static_cast<float>(row);
        for (float x : {-1.0f, 1.0f}) {
            // The count rises even on the break, to volumes + 1, so the obstacle check and the row
            // loop below stop as well.
            if (made++ == volumes) break;
            eng::GameObject* side = world.CreateObject("Gate", &level->transform());
            side->transform().SetLocalPosition({x, 1, z});
            side->AddComponent<eng::BoxCollider>()->size = {2, 2, 0.1f};
        }
        if (row % 5 == 4 && made < volumes) {
            ++made;
            eng::GameObject* obstacle = world.CreateObject("Obstacle", &level->transform());
            obstacle->transform().SetLocalPosition({0, 0.5f, z + 2});
            obstacle->transform().SetLocalEulerAngles({0, 30, 0});
            obstacle->AddComponent<eng::SphereCollider>()->radius = 0.4f;
        }
    }
    // Allows two volumes a row and ignores obstacles, so it lies past the last gate: 1010 for 500
    // volumes, whose last row is at 918.
    const float roadEnd = 10.0f + 4.0f * static_cast<float>(volumes) / 2.0f;
    eng::GameObject* player = world.CreateObject("Player");
    player->AddComponent<eng::Rigidbody>();
    player->AddComponent<eng::BoxCollider>()->size = {0.8f, 1, 0.8f};
    eng::PhysicsWorld* physics = world.GetService<eng::PhysicsWorld>();
    // The first step after creation runs here, outside the timing.
    physics->Simulate();

    float z = 0, x = 0, dx = 0.05f;
    for (auto _ : state) {
        z += 0.2f;  // 10 m/s at 50 steps a second
        x += dx;
        if (x > 1.5f || x < -1.5f) dx = -dx;
        if (z > roadEnd) {
            z = 0;
            // The return to the start is a jump, not driving, so the sweep is reset before the
            // next step.
            physics->ResetSweep(*player);
        }
        player->transform().SetPosition({x, 1, z});
        physics->Simulate();
    }
    benchmark::DoNotOptimize(physics->contactCount());
}
BENCHMARK(BM_FixedStepOnRoad)->Arg(500)->Arg(5000);

}  // namespace

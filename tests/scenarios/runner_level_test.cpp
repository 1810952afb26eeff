// One whole runner level, headless, through the real scenes and injected
// touches only: the bot touches to start and steers, and a ledger kept
// beside the game applies each gate the player's volume met, in the order
// met. The worth on the price tag must be exactly that sum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "platform/path.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "runner/gate.h"
#include "runner/level.h"
#include "runner/money_gate.h"
#include "runner/moving_gate.h"
#include "runner/player_controller.h"
#include "support/game_fixture.h"

namespace {

class RunnerLevel : public test::GameTest {
protected:
    // Starts the game on a fresh data folder whose saved level is `index`.
    void Launch(int index) {
        OpenStore();
        PrefStore::SetInt("CurrentLevel", index);
        GameTest::Launch();
    }
};

// A volume of the level and what meeting it does to the worth.
struct Entry {
    eng::Ref<eng::Collider> volume;
    eng::Ref<Gate> gate;            // a gate side, or null for an obstacle
    eng::Ref<MoneyGate> pair;       // the pair it belongs to, if any
    bool wasOn = true;
};

TEST_F(RunnerLevel, PriceTagShowsTheSumOfWhatTheGatesApplied) {
    // Level 4: two-sided and moving gates with factors, and obstacles.
    Launch(3);
    Level* level = GameManager::instance->levelManager->currentLevelReference.get();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(world->FindGameObjectsWithTag("SlotMachine").empty()) << "the ledger has no slot rewards";
    AutoplayBot& bot = InstallAutoplayBot(*world, {.levels = 1, .advance = false, .out = nullptr});

    std::vector<Entry> entries;
    for (Gate* g : world->FindObjectsOfType<Gate>()) {
        Entry e;
        e.volume = g->GetComponent<eng::Collider>();
        e.gate = g;
        e.pair = g->transform().parent()->gameObject()->GetComponent<MoneyGate>();
        entries.push_back(e);
    }
    for (eng::GameObject* o : world->FindGameObjectsWithTag("RoadObstacle")) entries.push_back({o->GetComponent<eng::Collider>()});
    ASSERT_FALSE(entries.empty());

    PlayerController* player = GameManager::instance->playerControllerReference.get();
    ASSERT_NE(player, nullptr);
    eng::PathFollower* follower = player->splineFollower.get();
    eng::PathCreator* path = follower->pathCreator.get();
    float expected = 0;
    bool started = false;
    int gatesMet = 0;
    std::vector<const MoneyGate*> pairsMet;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        world->Step(kDt);
        // The finish hides the road's gates; nothing is met after it.
        if (player->gameEnded) break;
        if (!started && player->gameStarted) {
            started = true;
            expected = player->totalWorth;  // the starting worth of the upgrades
        }
        for (Entry& e : entries) {
            const bool on = e.volume && e.volume->isActiveAndEnabled();
            if (!e.wasOn || on) {
                e.wasOn = on;
                continue;
            }
            e.wasOn = false;
            ASSERT_TRUE(started);
            if (!e.gate) {
                expected = std::max(expected + expected * -0.1f, 0.0f);
                continue;
            }
            if (MoneyGate* pair = e.pair.get()) {
                // Both sides switch off together; the side met is the one
                // the player is on.
                if (std::find(pairsMet.begin(), pairsMet.end(), pair) != pairsMet.end()) continue;
                pairsMet.push_back(pair);
                const float d = follower->distance;
                auto side = [&](const Gate& g) {
                    return eng::Vector3::Dot(g.transform().position() - path->GetPointAtDistance(d),
                                             path->GetRightAtDistance(d));
                };
                const float left = side(*pair->leftGate), right = side(*pair->rightGate);
                const float lateral = follower->lateralOffset;
                ASSERT_GT(std::abs(lateral - (left + right) / 2), 0.5f) << "the player crossed between the sides";
                const Gate& met = std::abs(lateral - left) < std::abs(lateral - right) ? *pair->leftGate : *pair->rightGate;
                expected = met.isMultiplication ? expected * met.gateMultiplyAmount
                                                : std::max(expected + met.gatePrice, 0.0f);
            } else {
                const Gate& met = *e.gate;
                expected = met.isMultiplication ? expected * met.gateMultiplyAmount
                                                : std::max(expected + met.gatePrice, 0.0f);
            }
            ++gatesMet;
        }
    }
    ASSERT_EQ(bot.results().size(), 1u) << "the run did not reach the finish";
    EXPECT_TRUE(player->gameEnded);
    // Every two-sided gate spans the road, so each applied exactly once.
    EXPECT_EQ(static_cast<int>(pairsMet.size()), static_cast<int>(world->FindObjectsOfType<MoneyGate>(true).size()));
    EXPECT_GE(gatesMet, level->gateCount - 2) << "the bot missed more than the two moving gates";
    EXPECT_FLOAT_EQ(player->totalWorth, expected);
    EXPECT_EQ(player->totalWorthText->text(), PlayerController::FormatString(expected));
    EXPECT_FLOAT_EQ(bot.results()[0].finalWorth, expected);
}

}  // namespace

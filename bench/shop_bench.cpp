// The cost of a frame in the views money buys things in, through the real
// main scene (the "median_us" counter is the median frame; target under 20
// microseconds, as a running level):
//   BM_PartsPanelFrame/0  a kept car's close-up view with the parts panel
//                         open on its three kind buttons (turntable turning)
//   BM_PartsPanelFrame/1  the rim list open, the camera at the rim view and
//                         the turntable stopped
//   BM_GlovePanelFrame    the start screen with the glove panel open and the
//                         camera turned to the hands
//   make bench   (or build-bench/shop_bench)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/registration.h"
#include "bench_game.h"
#include "core/game_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "platform/log.h"
#include "platform/sdk_config.h"
#include "platform/services.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/showroom_controller.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60;
constexpr const char* kParts = "UI/ShowroomView/CustomizationCanvas/PartsPanel/";

// The game started at its third level on a scratch data folder, with two kept
// cars in the hall and money for parts.
class Game {
public:
    Game()
        : game_([] {
              PrefArrays::SetStringArray("CarList", {"3;-999;-1;-1;-1", "5;-999;-1;-1;-1"});
              PrefStore::SetInt("LoopingLevels", 2);
              PrefStore::SetInt("MoneyGivenAtStart", 1);
              PrefStore::SetInt("TutorialCompleted", 1);
              PrefStore::SetFloat("GlobalMoney", 50000);
          }) {
        Seconds(1.0f);
    }

    eng::World& world() { return game_.world(); }
    void Seconds(float s) {
        for (float t = 0; t < s; t += kDt) game_.world().Step(kDt);
    }
    // Clicks the button at `path` as a tap would, then lets its fades and
    // camera moves finish; false when there is no such button.
    bool Click(const std::string& path) {
        eng::GameObject* g = game_.world().Find(path);
        eng::Button* b = g && g->activeInHierarchy() ? g->GetComponent<eng::Button>() : nullptr;
        if (!b) return false;
        b->Click();
        Seconds(0.7f);
        return true;
    }
    // Into the hall and the first kept car's close-up view, reached as the
    // game's scenario tests reach it: the frame measured is the panel's, not
    // the walk's.
    bool OpenCarView() {
        UIManager* ui = GameManager::instance ? GameManager::instance->uiManager.get() : nullptr;
        ShowroomController* hall = GameManager::instance ? GameManager::instance->showroomController.get() : nullptr;
        if (!ui || !hall) return false;
        ShowRoomItem* slot = nullptr;
        for (auto& s : hall->showroomItems)
            if (s && s->assignedCar.get()) slot = slot ? slot : s.get();
        if (!slot) return false;
        ui->ShowroomButtonClicked();
        Seconds(0.7f);
        ui->EnableViewCarButton(true, slot);
        return Click("UI/ShowroomView/ViewCarButton");
    }

private:
    bench::HeadlessGame game_;
};

// Times `state`'s frames and reports their median.
void TimeFrames(benchmark::State& state, Game& game) {
    bench::FrameTimes frames;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game.world().Step(kDt);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        frames.Add(s);
        state.SetIterationTime(s);
    }
    state.counters["median_us"] = frames.Median() * 1e6;
}

void BM_PartsPanelFrame(benchmark::State& state) {
    eng::log::SetVerbose(false);
    Game game;
    if (!game.OpenCarView()) return state.SkipWithError("the close-up view did not open");
    if (state.range(0) == 1 && !game.Click(std::string(kParts) + "SelectionButtonPanel/SelectRimButton"))
        return state.SkipWithError("the rim list did not open");
    TimeFrames(state, game);
}
BENCHMARK(BM_PartsPanelFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GlovePanelFrame(benchmark::State& state) {
    eng::log::SetVerbose(false);
    Game game;
    if (!game.Click("UI/GloveSkinButton")) return state.SkipWithError("the glove panel did not open");
    eng::GameObject* panel = game.world().Find("UI/GloveSelection/Panel");
    if (!panel || !panel->activeInHierarchy()) return state.SkipWithError("the glove panel is not shown");
    TimeFrames(state, game);
}
BENCHMARK(BM_GlovePanelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

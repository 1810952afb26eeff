#include "app/autoplay_monkey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "bonus/box_opening_manager.h"
#include "bonus/drag_race_controller.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "platform/channel_sdk.h"
#include "platform/input.h"
#include "platform/mediation_sdk.h"
#include "platform/nav.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "runner/player_controller.h"
#include "showroom/char_movement.h"
#include "ui/ui_manager.h"
#include "ui/view_camera.h"

namespace {

// How long a state may last before it counts as a fault, in game seconds.
constexpr float kNoViewSeconds = 15;  // between views (a level loading, a black-out)
constexpr float kStuckSeconds = 45;   // a screen with nothing to press
constexpr int kWayOutEvery = 10;      // frames between way-out checks (they hit-test the screen)

PlayerController* Player() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->playerControllerReference.get() : nullptr;
}

UIManager* Ui() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->uiManager.get() : nullptr;
}

bool Shown(const eng::Ref<eng::CanvasGroup>& group) {
    const eng::CanvasGroup* g = group.get();
    if (!g || !g->gameObject()->activeInHierarchy()) return false;
    return eng::CanvasGroup::Effective(*g->gameObject()).alpha > 0.5f;
}

bool Shown(const eng::Ref<eng::GameObject>& obj) { return obj.get() && obj->activeInHierarchy(); }

// A decision panel of the podium is on screen.
bool LevelEndPanelShows() {
    UIManager* ui = Ui();
    if (!ui) return false;
    return Shown(ui->sellAndKeepCanvas) || Shown(ui->onlySellCanvas) || Shown(ui->keepAnywayCanvas) ||
           Shown(ui->walkAroundCanvas) || Shown(ui->spinWheelUI) || Shown(ui->raceCanvas) ||
           Shown(ui->sellCanvasGroup);
}

// A panel at this path is up: active, and not faded out by its groups.
bool PanelUp(eng::World& world, const char* path) {
    eng::GameObject* obj = world.Find(path);
    return obj && obj->activeInHierarchy() && eng::CanvasGroup::Effective(*obj).alpha > 0.5f;
}

// The offers and the glove panel cover whatever is under them and take every touch.
bool CollectorOfferShows(eng::World& w) { return PanelUp(w, "UI/CollectorPanel"); }
bool GloveOfferShows(eng::World& w) { return PanelUp(w, "UI/GloveUnlockPanel"); }
bool GlovePanelShows(eng::World& w) { return PanelUp(w, "UI/GloveSelection/Panel"); }
bool OfferShows(eng::World& w) { return CollectorOfferShows(w) || GloveOfferShows(w) || GlovePanelShows(w); }

// A car of the hall in its close-up, the parts panel beside it.
bool CloseUpUp(eng::World& w) { return PanelUp(w, "UI/ShowroomView/CustomizationCanvas"); }
bool CloseUpShows(eng::World& w) { return CloseUpUp(w) && !OfferShows(w); }

bool Walking() {
    GameManager* hub = GameManager::instance.get();
    CharMovement* c = hub ? hub->showroomCharReference.get() : nullptr;
    return c && c->movementEnabled;
}
bool HallWalkShows(eng::World& w) { return Walking() && !CloseUpUp(w) && !OfferShows(w); }
// The walk has a character to walk: one hidden or switched off would leave
// the hall without a way out but the app's own exit.
const char* HallWalkCheck(eng::World&) {
    GameManager* hub = GameManager::instance.get();
    CharMovement* c = hub ? hub->showroomCharReference.get() : nullptr;
    return c && !c->isActiveAndEnabled() ? "the hall is walked without its character" : nullptr;
}

// The way to the hall's exit along the floor's navigation mesh, as a push of
// the joystick: up the screen is into the hall (+z), right is +x.
eng::Vector2 TowardTheExit(eng::World& w) {
    GameManager* hub = GameManager::instance.get();
    CharMovement* c = hub ? hub->showroomCharReference.get() : nullptr;
    eng::NavMeshAgent* agent = c ? c->navMeshAgent.get() : nullptr;
    eng::NavMeshSurface* surface = agent ? agent->surface() : nullptr;
    eng::GameObject* exit = w.Find("Showroom/Room/ExitArea");
    if (!surface || !exit) return {};
    const eng::Vector3 here = c->transform().position();
    std::vector<eng::Vector3> corners;
    if (!surface->mesh().FindPath(here, exit->transform().position(), &corners) || corners.size() < 2) return {};
    eng::Vector3 to = corners[1] - here;
    const float length = std::hypot(to.x, to.z);
    return length < 1e-4f ? eng::Vector2{} : eng::Vector2{to.x / length, to.z / length};
}

// The bonus rounds after a level: the drag race (its countdown and the race
// itself), the race's result screen, and the chest room three keys open.
DragRaceController* Race() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->dragRaceController.get() : nullptr;
}
bool RaceShows(eng::World&) {
    DragRaceController* race = Race();
    return race && Shown(race->rpmCanvas);
}
bool RaceEndShows(eng::World&) {
    DragRaceController* race = Race();
    return race && Shown(race->raceEndCanvas);
}
bool ChestRoomShows(eng::World& w) {
    UIManager* ui = Ui();
    BoxOpeningManager* room = ui ? ui->boxOpeningManager.get() : nullptr;
    return room && room->gameObject()->activeInHierarchy() && !OfferShows(w);
}
bool BonusRound(eng::World& w) { return RaceShows(w) || RaceEndShows(w) || ChestRoomShows(w); }

// The level's own views, when nothing of the hall covers them (the level
// waits behind the hall, or has ended behind it after a keep) nor a bonus
// round stands in front of them.
bool HallOrPanel(eng::World& w) { return Walking() || CloseUpUp(w) || OfferShows(w) || BonusRound(w); }

bool StartShows(eng::World& w) {
    PlayerController* p = Player();
    return p && !p->gameStarted && !p->gameEnded && !HallOrPanel(w);
}
bool RunnerShows(eng::World& w) {
    PlayerController* p = Player();
    return p && p->gameStarted && !p->gameEnded && !HallOrPanel(w);
}
bool RevealShows(eng::World& w) {
    PlayerController* p = Player();
    return p && p->gameEnded && !LevelEndPanelShows() && !HallOrPanel(w);
}
bool LevelEndShows(eng::World& w) { return LevelEndPanelShows() && !HallOrPanel(w); }

// The car's worth on the road is a number a price tag can show.
const char* RunnerCheck(eng::World&) {
    PlayerController* p = Player();
    return p && !std::isfinite(p->totalWorth) ? "the car's worth is not finite" : nullptr;
}

bool Finite(eng::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(eng::Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

const std::vector<MonkeyView>& MonkeyViews() {
    // The runner, the reveal and the race go on by themselves; the start
    // screen waits for a touch anywhere, the hall walk for a drag anywhere
    // (its joystick), the level end, the close-up, the offers, the glove
    // panel, the race's result and the chest room for a press.
    static const std::vector<MonkeyView> views = {
        {.name = "start", .shows = StartShows, .waitsForPlayer = true, .touchAnywhere = true},
        {.name = "runner", .shows = RunnerShows, .waitsForPlayer = false, .check = RunnerCheck},
        {.name = "reveal", .shows = RevealShows, .waitsForPlayer = false},
        {.name = "level_end", .shows = LevelEndShows, .waitsForPlayer = true},
        {.name = "hall_walk", .shows = HallWalkShows, .waitsForPlayer = true, .check = HallWalkCheck,
         .touchAnywhere = true, .lean = TowardTheExit},
        {.name = "car_close_up", .shows = CloseUpShows, .waitsForPlayer = true},
        {.name = "glove_panel", .shows = GlovePanelShows, .waitsForPlayer = true},
        {.name = "collector_offer", .shows = CollectorOfferShows, .waitsForPlayer = true},
        {.name = "glove_offer", .shows = GloveOfferShows, .waitsForPlayer = true},
        {.name = "drag_race", .shows = RaceShows, .waitsForPlayer = false, .slowMotion = true},
        {.name = "race_end", .shows = RaceEndShows, .waitsForPlayer = true},
        {.name = "chest_room", .shows = ChestRoomShows, .waitsForPlayer = true},
    };
    return views;
}

namespace {

class Monkey final : public eng::Service {
public:
    Monkey(eng::World& world, MonkeyOptions options)
        : world_(world), options_(std::move(options)), rng_(options_.seed) {
        for (const MonkeyView& v : MonkeyViews()) report_.framesPerView.emplace_back(v.name, 0);
        report_.framesPerView.emplace_back("none", 0);
    }

    void OnRender() override {
        if (done_) return;
        ++report_.frames;
        Check();
        if (done_) return;
        if (report_.inputs >= options_.inputs && state_ == State::Idle) {
            Finish();
            return;
        }
        Act();
    }

    const MonkeyReport& report() const { return report_; }

private:
    enum class State { Idle, Holding, Dragging, Away };

    // ---- checks ----------------------------------------------------------------
    void Check() {
        const auto now = std::chrono::steady_clock::now();
        if (report_.frames > 1) {
            const double took = std::chrono::duration<double>(now - lastFrame_).count();
            if (took > options_.stallSeconds)
                Fail("the frame loop stalled: " + std::to_string(took) + " s between two frames");
        }
        lastFrame_ = now;

        for (eng::GameObject* root : world_.roots()) CheckTransforms(root->transform());

        const float money = PrefStore::GetFloat("GlobalMoney");
        if (!std::isfinite(money) || money < 0) Fail("money is " + std::to_string(money));
        if (report_.frames > 1 && money != lastMoney_ && EconomyManager::moneyWrites == lastMoneyWrites_)
            Fail("money changed from " + std::to_string(lastMoney_) + " to " + std::to_string(money) +
                 " without an economy operation");
        lastMoney_ = money;
        lastMoneyWrites_ = EconomyManager::moneyWrites;

        const auto& views = MonkeyViews();
        view_ = -1;
        std::string showing;
        int count = 0;
        for (size_t i = 0; i < views.size(); ++i) {
            if (!views[i].shows(world_)) continue;
            if (count++) showing += ", ";
            showing += views[i].name;
            view_ = static_cast<int>(i);
        }
        if (count > 1) Fail("several views at once: " + showing);
        if (view_ >= 0 && views[static_cast<size_t>(view_)].check)
            if (const char* wrong = views[static_cast<size_t>(view_)].check(world_)) Fail(wrong);
        // Only a view that may slow the game down (the race's shift hint) runs slowed.
        const float pace = world_.time().timeScale;
        if (pace != 1 && !(view_ >= 0 && views[static_cast<size_t>(view_)].slowMotion))
            Fail("the game runs at " + std::to_string(pace) + " of its pace outside the race");
        ++report_.framesPerView[view_ >= 0 ? static_cast<size_t>(view_) : views.size()].second;
        const float dt = world_.time().deltaTime;  // 0 while paused
        noView_ = count == 0 ? noView_ + dt : 0;
        if (noView_ > kNoViewSeconds) Fail("no view for " + std::to_string(kNoViewSeconds) + " s");

        // The view shown is drawn by exactly one camera, its own.
        if (const std::string camera = ViewCameraFault(); !camera.empty()) Fail(camera);

        if (report_.frames % kWayOutEvery == 0) wayOut_ = WayOut(view_ >= 0 && views[static_cast<size_t>(view_)].waitsForPlayer);
        stuck_ = wayOut_ ? 0 : stuck_ + dt;
        if (stuck_ > kStuckSeconds) Fail("nothing to press for " + std::to_string(kStuckSeconds) + " s");
    }

    void CheckTransforms(const eng::Transform& t) {
        if (!Finite(t.localPosition()) || !Finite(t.localScale()) || !Finite(t.localRotation()))
            Fail("a transform is not finite: " + t.gameObject()->name());
        for (const eng::Transform* c : t.children()) CheckTransforms(*c);
    }

    // Whether a player could go on: a button takes a press, or (where a
    // touch anywhere goes on) some spot of the screen is free of the UI. A
    // view that goes on by itself needs neither, unless the UI covers the
    // whole screen.
    bool WayOut(bool waitsForPlayer) {
        if (!PressableButtons().empty()) return true;
        const bool touchAnywhere = view_ >= 0 && MonkeyViews()[static_cast<size_t>(view_)].touchAnywhere;
        if (waitsForPlayer && !touchAnywhere) return false;
        const auto& s = Screen();
        for (int gx = 1; gx < 5; ++gx)
            for (int gy = 1; gy < 8; ++gy) {
                const eng::Vector2 p{s.width * gx / 5.0f, s.height * gy / 8.0f};
                if (!eng::UI::IsPointerOverUI(world_, p)) return true;
            }
        return false;
    }

    void Fail(const std::string& what) {
        const char* view = view_ >= 0 ? MonkeyViews()[static_cast<size_t>(view_)].name : "none";
        report_.failures.push_back("frame " + std::to_string(world_.time().frameCount) + ", view " + view + ": " + what);
        if (options_.failed) *options_.failed = true;
        if (options_.out && report_.failures.size() <= 5) {
            std::fprintf(options_.out, "monkey: FAILED at %s\n", report_.failures.back().c_str());
            if (!options_.replayCommand.empty())
                std::fprintf(options_.out, "monkey: seed %llu; replay: %s\n",
                             static_cast<unsigned long long>(options_.seed), options_.replayCommand.c_str());
            else
                std::fprintf(options_.out, "monkey: seed %llu; again: showroom-rush --headless --monkey %lld --seed %llu --record FILE\n",
                             static_cast<unsigned long long>(options_.seed), options_.inputs,
                             static_cast<unsigned long long>(options_.seed));
            std::fflush(options_.out);
        }
        if (options_.stopOnFailure) Finish();
    }

    void Finish() {
        if (done_) return;
        done_ = true;
        Input().TouchUp(0);
        if (options_.out) {
            std::fprintf(options_.out, "monkey: %lld inputs, seed %llu, %llu frames;", report_.inputs,
                         static_cast<unsigned long long>(options_.seed),
                         static_cast<unsigned long long>(report_.frames));
            for (const auto& [name, frames] : report_.framesPerView)
                std::fprintf(options_.out, " %s %llu", name.c_str(), static_cast<unsigned long long>(frames));
            std::fprintf(options_.out, "; failures %zu\n", report_.failures.size());
            std::fflush(options_.out);
        }
        world_.RequestQuit();
    }

    // ---- inputs ------------------------------------------------------------------
    eng::InputService& Input() { return *world_.GetService<eng::InputService>(); }
    const eng::ScreenInfo& Screen() { return Input().screen(); }

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    int Between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

    // The game's own exit would end the soak; the monkey leaves it alone.
    bool Excluded(const eng::Button* b) {
        UIManager* ui = Ui();
        return b && ui && b == ui->ExitButton.get();
    }

    std::vector<eng::Vector2> PressableButtons() {
        std::vector<eng::Vector2> out;
        for (eng::Button* b : world_.FindObjectsOfType<eng::Button>()) {
            auto* rt = b->GetComponent<eng::RectTransform>();
            if (!rt || !b->IsInteractable() || Excluded(b)) continue;
            const eng::Vector2 c = rt->ScreenCenter();
            if (eng::UI::ButtonAt(world_, c) == b) out.push_back(c);
        }
        return out;
    }

    // Half the presses go to a button a player can see, half anywhere.
    bool PickPoint(eng::Vector2* p) {
        if (Between(0, 1) == 0) {
            auto buttons = PressableButtons();
            if (!buttons.empty()) {
                *p = buttons[static_cast<size_t>(Between(0, static_cast<int>(buttons.size()) - 1))];
                return true;
            }
        }
        const auto& s = Screen();
        for (int attempt = 0; attempt < 5; ++attempt) {
            *p = {Uniform(0, static_cast<float>(s.width - 1)), Uniform(0, static_cast<float>(s.height - 1))};
            if (!Excluded(eng::UI::ButtonAt(world_, *p))) return true;
        }
        return false;
    }

    eng::Vector2 Clamp(eng::Vector2 p) {
        const auto& s = Screen();
        return {std::clamp(p.x, 0.0f, static_cast<float>(s.width - 1)),
                std::clamp(p.y, 0.0f, static_cast<float>(s.height - 1))};
    }

    void Act() {
        switch (state_) {
            case State::Holding:
                if (--left_ <= 0) Lift();
                return;
            case State::Dragging:
                if (leanFrames_ > 0 && --leanFrames_ == 0) {
                    finger_ = Clamp(finger_ + step_);
                    step_ = {};
                }
                finger_ = Clamp(finger_ + step_);
                Input().TouchMove(finger_, 0);
                if (--left_ <= 0) Lift();
                return;
            case State::Away:
                if (--left_ <= 0) {
                    if (awayFocus_) Input().SetFocus(true);
                    else Input().SetMinimised(false);
                    state_ = State::Idle;
                    idle_ = Between(0, 20);
                }
                return;
            case State::Idle:
                break;
        }
        auto* sdk = world_.GetService<eng::SimChannelSdk>();
        auto* mediation = world_.GetService<eng::SimMediationSdk>();
        const bool adUp = (sdk && sdk->showingAd()) || (mediation && !mediation->interstitialShowing().empty());
        if (adUp && !adSeen_) {
            // A full-screen ad: the player closes it early half the time.
            adSeen_ = true;
            if (Between(0, 1) == 0) {
                Input().CloseAd();
                ++report_.inputs;
            }
            return;
        }
        if (!adUp) adSeen_ = false;
        if (idle_ > 0) {
            --idle_;
            return;
        }
        if (report_.inputs >= options_.inputs) return;
        const int roll = Between(0, 99);
        ++report_.inputs;
        idle_ = Between(0, 30);
        if (roll < 86) {
            if (!PickPoint(&finger_)) return;
            Input().TouchDown(finger_, 0);
            if (roll < 50) {  // a tap
                state_ = State::Holding;
                left_ = Between(1, 6);
            } else if (roll < 78) {  // a drag
                state_ = State::Dragging;
                left_ = Between(4, 40);
                step_ = {Uniform(-60, 60), Uniform(-30, 30)};
                // One drag in six of a view that leans goes its way, and longer.
                const MonkeyView* view = view_ >= 0 ? &MonkeyViews()[static_cast<size_t>(view_)] : nullptr;
                if (view && view->lean && Between(0, 5) == 0)
                    if (const eng::Vector2 way = view->lean(world_); way.x != 0 || way.y != 0) {
                        left_ = Between(60, 240);
                        step_ = way * (0.02f * static_cast<float>(Screen().height));
                        leanFrames_ = 3;  // pushes this far, then holds
                    }
            } else {  // a long press
                state_ = State::Holding;
                left_ = Between(40, 150);
            }
        } else if (roll < 93) {
            Input().KeyDown(eng::Key::Back);
        } else {
            awayFocus_ = roll < 98;
            if (awayFocus_) Input().SetFocus(false);
            else Input().SetMinimised(true);
            state_ = State::Away;
            left_ = Between(2, 90);
        }
    }

    void Lift() {
        Input().TouchUp(0);
        state_ = State::Idle;
    }

    eng::World& world_;
    MonkeyOptions options_;
    std::mt19937_64 rng_;
    MonkeyReport report_;
    bool done_ = false;

    State state_ = State::Idle;
    int left_ = 0;  // frames left of the current input
    int idle_ = 0;  // frames until the next input
    eng::Vector2 finger_, step_;
    int leanFrames_ = 0;  // frames a leaning drag still pushes
    bool awayFocus_ = true;
    bool adSeen_ = false;

    std::chrono::steady_clock::time_point lastFrame_;
    float lastMoney_ = 0;
    uint64_t lastMoneyWrites_ = 0;
    int view_ = -1;
    float noView_ = 0;
    float stuck_ = 0;
    bool wayOut_ = true;
};

}  // namespace

void InstallMonkey(eng::World& world, const MonkeyOptions& options) {
    eng::InstallInput(world);
    if (!world.GetService<Monkey>()) world.AddService<Monkey>(world, options);
}

const MonkeyReport* MonkeyReportOf(const eng::World& world) {
    const Monkey* m = world.GetService<Monkey>();
    return m ? &m->report() : nullptr;
}

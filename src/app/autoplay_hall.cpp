// The autoplay bot in the showroom: it walks the character with the joystick
// (a finger held down and pushed toward where it wants to go) along a path it
// asks of the hall's navigation mesh, looks at the car it just kept (or, in
// from the start screen, at one of its cars in turn), pays into a spend area
// every third level, watches a video ring's video on another of every three
// (autoplay_unlockables.cpp), and leaves through the exit.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/autoplay_unlockables.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/nav.h"
#include "platform/ui.h"
#include "showroom/char_movement.h"
#include "showroom/money_unlockable_collider.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_controller.h"
#include "showroom/showroom_player_collider.h"

namespace {

constexpr const char* kViewCar = "UI/ShowroomView/ViewCarButton";
constexpr const char* kShowroomButton = "UI/ShowroomButton";
constexpr float kPodiumStandOff = 4.0f;   // from a podium's centre toward the aisle
constexpr float kCornerReached = 0.6f;    // a path corner this close is passed
constexpr float kGoalReached = 0.35f;
constexpr float kReplanSeconds = 1.0f;
constexpr float kHallPatience = 90.0f;    // a walk that gets nowhere for this long is given up
constexpr float kPaySeconds = 2.5f;       // stands this long in a spend area
constexpr float kButtonPatience = 3.0f;   // waits this long for the start screen's showroom button
constexpr int kPayEveryLevels = 3;
constexpr float kVideoPatience = 8.0f;    // after the fill, the longest it waits for the video's answer
constexpr float kPushShare = 0.06f;       // finger push, as a share of the screen height

CharMovement* Character() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->showroomCharReference.get() : nullptr;
}

float Flat(eng::Vector3 a, eng::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float PaidIntoAreas(eng::World& world) {
    float sum = 0;
    for (MoneyUnlockableCollider* a : world.FindObjectsOfType<MoneyUnlockableCollider>(true)) sum += a->currentMoney;
    return sum;
}

// Whether a spot is on the hall's floor. A podium opened another way (a
// video in its ring, a keep on it when the hall was full) puts its spend
// area out of reach with its money still short: no walk gets there.
bool Reachable(eng::NavMeshSurface* surface, eng::Vector3 spot) {
    constexpr float kRange = 3.0f;
    eng::Vector3 on;
    return surface && surface->mesh().SamplePosition(spot, kRange, &on) && Flat(on, spot) < kRange;
}

}  // namespace

struct AutoplayBot::Hall {
    enum class Step { Enter, ToCar, View, Looking, Back, ToSpend, Paying, ToVideo, Watching, ToExit, Left };
    Step step = Step::Enter;
    float waited = 0;      // seconds in this step
    float walked = 0;      // seconds since the walk last got closer
    float sincePlan = 0;
    float best = 1e9f;     // closest it has come to the goal
    eng::Vector3 goal;
    std::vector<eng::Vector3> corners;
    size_t corner = 0;
    eng::Vector2 base;     // where the finger went down
    bool fromStart = false;          // in by the start screen's showroom button
    eng::Ref<ShowRoomItem> slot;     // the podium it walks to
    eng::Ref<MoneyUnlockableCollider> area;
    float paidBefore = 0;  // money in the spend areas when it came in
    std::string ring;      // the video ring it went to
    std::string ringBefore;
    float ringFill = 0;
    float offerSeen = 0;   // seconds the collector's offer has been read
    std::vector<std::string> did;
};

void AutoplayBot::HallDeleter::operator()(Hall* h) const { delete h; }

bool AutoplayBot::HallWalking() const {
    CharMovement* c = Character();
    return c && c->movementEnabled;
}

void AutoplayBot::StartHall(bool fromStart) {
    hall_.reset(new Hall);
    hall_->fromStart = fromStart;
    if (!fromStart) {
        GameManager* hub = GameManager::instance.get();
        if (ShowroomController* showroom = hub ? hub->showroomController.get() : nullptr)
            hall_->slot = showroom->targetShowroomItem;
    }
    phase_ = Phase::Hall;
}

bool AutoplayBot::HandleHallVisit() {
    const size_t played = results_.size();
    if (options_.hallEvery <= 0 || played == 0 || played % static_cast<size_t>(options_.hallEvery) != 0 ||
        hallVisitedAt_ == played)
        return false;
    GameManager* hub = GameManager::instance.get();
    ShowroomController* showroom = hub ? hub->showroomController.get() : nullptr;
    std::vector<ShowRoomItem*> kept;
    if (showroom)
        for (const auto& s : showroom->showroomItems)
            if (s && !s->isEmpty()) kept.push_back(s.get());
    eng::Vector2 at;
    if (kept.empty() || !Pressable(kShowroomButton, &at)) {
        // The button shows a moment after the level; it waits for it a while.
        hallWait_ += world_.time().deltaTime;
        if (!kept.empty() && hallWait_ < kButtonPatience) return true;
        hallVisitedAt_ = played;
        hallWait_ = 0;
        return false;
    }
    hallWait_ = 0;
    return EnterHallFromStart(kept[static_cast<size_t>(hallVisits_++) % kept.size()]);
}

bool AutoplayBot::EnterHallFromStart(ShowRoomItem* slot) {
    if (!PressAt(kShowroomButton)) return false;
    hallVisitedAt_ = results_.size();  // one visit before a run
    StartHall(true);
    hall_->slot = slot;
    hall_->did.push_back("in from the start screen");
    return true;
}

void AutoplayBot::PlayHall() {
    Hall& h = *hall_;
    const float dt = world_.time().deltaTime;
    h.waited += dt;
    CharMovement* character = Character();
    GameManager* hub = GameManager::instance.get();
    eng::NavMeshAgent* agent = character ? character->navMeshAgent.get() : nullptr;
    eng::NavMeshSurface* surface = agent ? agent->surface() : nullptr;
    auto go = [&](Hall::Step next) {
        h.step = next;
        h.waited = 0;
    };
    auto finish = [&] {
        if (fingerDown_) Up();
        if (h.fromStart) {
            // Back at the level that waited: its run is next.
            hallBeforeRun_ = std::move(h.did);
            hall_.reset();
            phase_ = Phase::Settle;
            waited_ = 0;
            return;
        }
        Result& r = results_.back();
        std::string walk;
        for (size_t i = 0; i < h.did.size(); ++i) walk += (i ? ", " : "") + h.did[i];
        r.hall = r.hall.empty() ? walk : r.hall + "; after the keep, " + walk;
        hall_.reset();
        LeaveLevel();
    };
    // Walks toward h.goal; true once there.
    auto walk = [&]() -> bool {
        if (!character || !surface) return false;
        const eng::Vector3 here = character->transform().position();
        const float left = Flat(here, h.goal);
        if (left < kGoalReached) {
            if (fingerDown_) Up();
            return true;
        }
        h.sincePlan += dt;
        if (left < h.best - 0.05f) {
            h.best = left;
            h.walked = 0;
        } else {
            h.walked += dt;
        }
        if (h.corners.empty() || h.sincePlan >= kReplanSeconds) {
            h.sincePlan = 0;
            h.corner = 0;
            if (!surface->mesh().FindPath(here, h.goal, &h.corners)) h.corners = {h.goal};
        }
        while (h.corner + 1 < h.corners.size() && Flat(here, h.corners[h.corner]) < kCornerReached) ++h.corner;
        eng::Vector3 to = h.corners[h.corner] - here;
        to.y = 0;
        const float length = to.Magnitude();
        if (length < 1e-4f) return false;
        const float push = kPushShare * static_cast<float>(eng::Screen::height());
        // Up the screen is into the hall (+z), right is +x.
        const eng::Vector2 finger = h.base + eng::Vector2{to.x / length, to.z / length} * push;
        if (!fingerDown_) {
            h.base = FreeTouchPoint();
            Down(h.base);
        } else {
            Move(finger);
        }
        return false;
    };
    auto head = [&](eng::Vector3 goal, Hall::Step next) {
        h.goal = goal;
        h.corners.clear();
        h.best = 1e9f;
        h.walked = 0;
        go(next);
    };
    auto toExit = [&] {
        eng::GameObject* exit = world_.Find("Showroom/Room/ExitArea");
        head(exit ? exit->transform().position() : character->transform().position(), Hall::Step::ToExit);
    };

    if (PlayCollectorOffer(&h.offerSeen)) {
        h.waited = 0;
        h.walked = 0;
        return;
    }
    if (collectorDeclined_) {
        collectorDeclined_ = false;
        h.did.push_back("declined the collector");
    }
    if (h.waited > kHallPatience || (h.step != Hall::Step::Enter && h.walked > kHallPatience / 3)) {
        static const char* const kSteps[] = {"enter",  "to the car", "view",     "looking", "back",   "to spend",
                                             "paying", "to a video", "watching", "to exit", "left"};
        const eng::Vector3 at = character ? character->transform().position() : eng::Vector3{};
        eng::log::Error("autoplay: the showroom walk got nowhere (step \"" +
                        std::string(kSteps[static_cast<int>(h.step)]) + "\" for " + std::to_string(h.waited) +
                        " s, at " + std::to_string(at.x) + "," + std::to_string(at.z) + ", goal " +
                        std::to_string(h.goal.x) + "," + std::to_string(h.goal.z) + ", closest " +
                        std::to_string(h.best) + "); stopping");
        if (options_.stuck) *options_.stuck = true;
        done_ = true;
        world_.RequestQuit();
        return;
    }
    switch (h.step) {
        case Hall::Step::Enter: {
            // The hall fades in; then to the podium of the car it came to see.
            if (!character || !character->movementEnabled || h.waited < 0.5f) return;
            h.paidBefore = PaidIntoAreas(world_);
            ShowRoomItem* slot = h.slot.get();
            if (!slot || slot->isEmpty()) {
                toExit();
                return;
            }
            head(slot->transform().position() + slot->transform().forward() * kPodiumStandOff, Hall::Step::ToCar);
            h.did.push_back("walked to " + slot->gameObject()->name());
            return;
        }
        case Hall::Step::ToCar:
            if (walk() || Pressable(kViewCar)) {
                if (fingerDown_) Up();
                go(Hall::Step::View);
            }
            return;
        case Hall::Step::View: {
            if (PressAt(kViewCar)) {
                h.did.push_back("looked at it");
                go(Hall::Step::Looking);
            } else if (h.waited > 3) {
                toExit();
            }
            return;
        }
        case Hall::Step::Looking:
            if (PlayCloseUp(h.waited)) go(Hall::Step::Back);
            return;
        case Hall::Step::Back: {
            if (!character->movementEnabled || h.waited < 0.5f) return;
            // Every third level it pays into the first area that still needs
            // money, when it has some.
            EconomyManager* economy = hub ? hub->economyManager.get() : nullptr;
            MoneyUnlockableCollider* pick = nullptr;
            const int level = results_.empty() ? 0 : results_.back().levelNumber;
            if (economy && economy->GlobalMoney() > ShowroomPlayerCollider::kMinMoneyToSpend &&
                level % kPayEveryLevels == 0)
                for (MoneyUnlockableCollider* a : world_.FindObjectsOfType<MoneyUnlockableCollider>())
                    if (a->needMoney && !pick && Reachable(surface, a->transform().position())) pick = a;
            if (pick) {
                h.area = pick;
                head(pick->transform().position(), Hall::Step::ToSpend);
                return;
            }
            if (level % kPayEveryLevels == 2)
                if (auto ring = autoplay::NextVideoRing(world_)) {
                    h.ring = ring->name;
                    h.ringFill = ring->fillTime;
                    h.ringBefore = autoplay::VideoRingOutcome(world_, ring->name);
                    head(ring->position, Hall::Step::ToVideo);
                    return;
                }
            toExit();
            return;
        }
        case Hall::Step::ToVideo:
            if (walk()) go(Hall::Step::Watching);
            return;
        case Hall::Step::Watching: {
            // The ring fills, then the video plays (game time stands still
            // while it covers the screen) and answers.
            const std::string now = autoplay::VideoRingOutcome(world_, h.ring);
            if (h.waited < h.ringFill + 0.2f || (now == h.ringBefore && h.waited < h.ringFill + kVideoPatience)) return;
            h.did.push_back("watched a video at " + h.ring + " (" + now + ")");
            toExit();
            return;
        }
        case Hall::Step::ToSpend:
            if (walk()) go(Hall::Step::Paying);
            return;
        case Hall::Step::Paying:
            if (h.waited < kPaySeconds) return;
            if (MoneyUnlockableCollider* a = h.area.get()) {
                // Walking through a ring on the way pays as well: all of it counts.
                const float paid = PaidIntoAreas(world_) - h.paidBefore;
                h.did.push_back("paid " + EconomyManager::FormatString(paid) + " into " + a->unlockAreaName +
                                (a->needMoney ? "" : " (opened)"));
            }
            toExit();
            return;
        case Hall::Step::ToExit:
            if (!character->movementEnabled) {
                // The exit took it to the next level.
                h.did.push_back("left by the exit");
                finish();
                return;
            }
            walk();
            return;
        case Hall::Step::Left:
            return;
    }
}

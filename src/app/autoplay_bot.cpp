/*
 * Plays the game by itself through synthetic touches, one decision per rendered frame. OnRender is
 * a state machine: it waits for a fresh player, lets the level settle, reads the road into a plan,
 * steers until the run ends, then presses its way through the level end and hall or hands back to
 * whoever loads levels. Readings come from on-screen labels and live scene objects, and actions
 * leave through Down, Move and Up, which share the finger's state. Each finished run appends a
 * Result, and the later phases fill in the last one before it is reported.
 */
#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/autoplay_bonus.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "channel/ad.h"
#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/path.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "runner/avatar_controller.h"
#include "runner/level.h"
#include "runner/money_gate.h"
#include "runner/moving_gate.h"
#include "runner/player_controller.h"

namespace {

// How the bot plays. Distances are world units, times game seconds.
constexpr float kSettleSeconds = 0.4f;     // looks at a new level before touching
constexpr float kRetrySeconds = 0.5f;      // a touch that did not start the run is tried again
constexpr float kLevelEndPatience = 90.0f; // a level end that offers nothing for this long is stuck
constexpr float kSpinSeconds = 0.6f;         // lets the wheel turn before stopping it
constexpr float kReadSeconds = 0.6f;         // looks at a level-end button before pressing it
constexpr float kLookAhead = 45.0f;        // how far down the road it plans
constexpr float kPassedBehind = 0.6f;      // a mark this far behind the car is done
constexpr float kCarHalfWidth = 0.4f;      // half the width of its own car's volume
constexpr float kObstacleMargin = 0.35f;   // room it keeps from an obstacle's edge
// Side positions are measured from the path's centre line, so the car is steered between -3.4 and
// 3.4.
constexpr float kRoadHalfWidth = 3.4f;     // where it steers at most
constexpr float kCrossingSeconds = 0.7f;   // it crosses in front of an obstacle no later than this
constexpr float kLanes[] = {-2.4f, 0.0f, 2.4f};
constexpr float kDeadZone = 0.04f;         // side error it lets be
// With 0.6, a side error of 1.0 shrinks to about 0.4 and then 0.16 on the next frames. A share of
// 1 or more would overshoot whenever the learned finger response is a little off.
constexpr float kCorrection = 0.6f;        // share of the side error it closes per frame
constexpr float kMaxPixelsPerFrame = 90;   // its fastest finger
constexpr float kFingerMargin = 0.12f;     // share of the screen width it keeps the finger off the edges

// Accepts the range only if all of it is one finite number. A comma counts as a decimal point, so
// "1,5" gives 1.5. On failure *out keeps its old value, which callers rely on for their fallbacks.
bool ParseNumber(const std::string& s, size_t begin, size_t end, float* out) {
    if (begin >= end) return false;
    std::string part = s.substr(begin, end - begin);
    for (char& c : part)
        if (c == ',') c = '.';
    // strtof stops at the first character it cannot use, so comparing stop with the end of the
    // text rejects trailing letters: "12ab" stops after the 2 and fails.
    char* stop = nullptr;
    float v = std::strtof(part.c_str(), &stop);
    if (stop != part.c_str() + part.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// "12.5K" -> 12500, "1.25M" -> 1250000, "850" -> 850 (no sign).
bool ParseScaled(const std::string& s, size_t begin, float* out) {
    // The suffix is cut off by moving end back, not by changing the string. A lone "K" leaves an
    // empty range, which ParseNumber refuses.
    size_t end = s.size();
    float scale = 1;
    if (end > begin && (s[end - 1] == 'K' || s[end - 1] == 'k')) scale = 1e3f, --end;
    else if (end > begin && (s[end - 1] == 'M' || s[end - 1] == 'm')) scale = 1e6f, --end;
    float v = 0;
    if (!ParseNumber(s, begin, end, &v)) return false;
    *out = v * scale;
    return true;
}

// Signed side offset of a world point from the path at distance d: positive on the path's right,
// negative on its left. This is the same scale on which the plan compares marks with the car's
// lateralOffset.
float LateralOf(const eng::PathCreator& path, float d, eng::Vector3 world) {
    return eng::Vector3::Dot(world - path.GetPointAtDistance(d), path.GetRightAtDistance(d));
}

// False for an empty reference as well as for a collider that is switched off or inactive. Marks
// stay in the plan for the whole run, so this test is what makes a used pickup or a disabled
// obstacle stop mattering.
bool Live(const eng::Ref<eng::Collider>& volume) {
    const eng::Collider* c = volume.get();
    return c && c->isActiveAndEnabled();
}

// Half the extent along the box's own x axis. The absolute value covers mirrored objects: size 2
// with scale -1.5 gives 1.5.
float HalfWidth(const eng::BoxCollider& box) {
    return std::abs(box.size.x * box.transform().lossyScale().x) * 0.5f;
}

}  // namespace

// What the bot has seen of the road of one level: every gate, obstacle and
// pickup, by distance along the path and side position.
struct AutoplayBot::Plan {
    // One thing on the road. Which fields hold meaning depends on kind: a Pair uses lat, latRight
    // and pair; a Moving gate uses the slide limits, moving and the tracking fields; Obstacle and
    // Pickup use lat, halfWidth and volume.
    struct Mark {
        enum Kind { Pair, Moving, Obstacle, Pickup } kind = Pair;
        float d = 0;
        float lat = 0;  // obstacle and pickup centre; a pair's left side
        float latRight = 0;
        float halfWidth = 0;
        float minLat = 0, maxLat = 0;  // a moving gate's slide
        eng::Ref<MoneyGate> pair;
        eng::Ref<MovingGate> moving;
        eng::Ref<eng::Collider> volume;
        // A moving gate's side position last frame and its speed.
        bool seen = false;
        // Refreshed at the top of each Steer, before the aim is chosen, so the prediction there
        // starts from the gate's current position.
        float lastLat = 0;
        float speed = 0;
    };
    eng::Ref<eng::PathCreator> path;
    std::vector<Mark> marks;  // in path order
    // The path every kStep units, to find where along it a thing stands.
    static constexpr float kStep = 1.0f;
    // Entry k is the path point at distance k * kStep; DistanceOf turns an index back into a
    // distance on that basis.
    std::vector<eng::Vector3> samples;

    void Sample(const eng::PathCreator& p) {
        const float length = p.length();
        samples.clear();
        // The half step of slack rounds the last sample to the nearest step: a path of length 10.4
        // ends with the sample at 10, one of 10.6 with the sample at 11.
        for (float d = 0; d <= length + kStep * 0.5f; d += kStep) samples.push_back(p.GetPointAtDistance(d));
    }
    // The distance along the path of the path point nearest to `at`.
    float DistanceOf(eng::Vector3 at) const {
        // With fewer than two samples there is no piece to project onto, so everything is placed
        // at the start.
        if (samples.size() < 2) return 0;
        size_t best = 0;
        float bestSq = INFINITY;
        for (size_t k = 0; k < samples.size(); ++k) {
            const float sq = (samples[k] - at).SqrMagnitude();
            if (sq < bestSq) bestSq = sq, best = k;
        }
        // Refine on the two pieces beside the nearest sample.
        float d = static_cast<float>(best) * kStep;
        float nearest = bestSq;
        // The true nearest point lies on the piece before or after the best sample. At the first
        // sample both entries name the same piece, and at the last one the piece after it is
        // skipped.
        for (size_t k : {best > 0 ? best - 1 : best, best}) {
            if (k + 1 >= samples.size()) continue;
            const eng::Vector3 a = samples[k], ab = samples[k + 1] - a;
            const float ll = ab.SqrMagnitude();
            // Projects the point onto the piece and keeps the result between its ends; a piece of
            // zero length uses its start. For k = 7 and t = 0.25 the distance becomes 7.25.
            const float t = ll > 0 ? std::clamp(eng::Vector3::Dot(at - a, ab) / ll, 0.0f, 1.0f) : 0.0f;
            const float sq = (a + ab * t - at).SqrMagnitude();
            if (sq < nearest) nearest = sq, d = (static_cast<float>(k) + t) * kStep;
        }
        return d;
    }
    int obstaclesHit = 0;
    // Kept apart from the marks so that Finish can count how many of these colliders ended the run
    // disabled.
    std::vector<eng::Ref<eng::Collider>> obstacleVolumes;
};

AutoplayBot::AutoplayBot(eng::World& world, Options options) : world_(world), options_(options) {}

// Defined here rather than in the header because the nested structs are complete only here, and
// destroying an owned object needs its full type.
AutoplayBot::~AutoplayBot() = default;

// Safe to call repeatedly: when the world already has a bot, that one is returned and the options
// passed now are ignored.
AutoplayBot& InstallAutoplayBot(eng::World& world, AutoplayBot::Options options) {
    if (AutoplayBot* bot = world.GetService<AutoplayBot>()) return *bot;
    return world.AddService<AutoplayBot>(world, options);
}

// ---- reading the screen ----------------------------------------------------------------

bool AutoplayBot::ReadLabel(const std::string& label, Amount* out) {
    // The sign is two bytes in UTF-8, so it is matched as a string and the number starts after
    // both bytes; testing one character would not do.
    static const std::string kDivide = "\xC3\xB7";  // ÷
    if (label.empty()) return false;
    // Filled locally and copied out at the end, so a label that fails half way leaves the caller's
    // amount untouched.
    Amount a;
    if (label[0] == 'x' || label[0] == 'X') {
        a.factor = true;
        // Factors take a plain number without a K or M suffix: "x2" gives 2, while "x2K" is
        // unreadable.
        if (!ParseNumber(label, 1, label.size(), &a.value)) return false;
    } else if (label.compare(0, kDivide.size(), kDivide) == 0) {
        float divisor = 0;
        // Division is stored as a factor, so "÷4" becomes 0.25. A zero or negative divisor is
        // refused before the reciprocal is taken.
        if (!ParseNumber(label, kDivide.size(), label.size(), &divisor) || divisor <= 0) return false;
        a.factor = true;
        a.value = 1 / divisor;
    } else {
        // A label without a sign is an addition. "-1.5K" skips the sign, parses to 1500 and is
        // then negated to -1500.
        float sign = 1;
        size_t begin = 0;
        if (label[0] == '+') begin = 1;
        else if (label[0] == '-') sign = -1, begin = 1;
        if (!ParseScaled(label, begin, &a.value)) return false;
        a.value *= sign;
    }
    *out = a;
    return true;
}

bool AutoplayBot::ReadWorth(const std::string& text, float* out) {
    size_t begin = !text.empty() && text[0] == '-' ? 1 : 0;
    float v = 0;
    if (!ParseScaled(text, begin, &v)) return false;
    *out = begin ? -v : v;
    return true;
}

// Predicts the worth after a gate. Sums stop at zero, so 500 with -800 gives 0, while a factor of
// 0.25 turns 500 into 125.
float AutoplayBot::Apply(float worth, const Amount& a) {
    if (a.factor) return worth * a.value;
    return std::max(worth + a.value, 0.0f);
}

// ---- the frame ---------------------------------------------------------------------------

void AutoplayBot::OnRender() {
    // While the world is paused nothing moves on, including the waiting timers. Once done_ is set
    // no further input is sent.
    if (done_ || world_.paused()) return;
    const float dt = world_.time().deltaTime;
    // A button press spans two frames: the finger goes down in one and lifts in the next. The
    // frame that lifts does nothing else, so the game can react before the next decision.
    if (pressing_) {
        // The finger that pressed a button lifts over it: that is the click.
        Up();
        pressing_ = false;
        return;
    }
    // Up and Down are kept a frame apart, which makes this a new touch instead of a jump of the
    // old one. Steering resumes on the following frame.
    if (liftPending_) {
        // The finger lifted last frame to find room; it goes down again.
        liftPending_ = false;
        Down(finger_);
        return;
    }
    GameManager* hub = GameManager::instance.get();
    PlayerController* player = hub ? hub->playerControllerReference.get() : nullptr;

    switch (phase_) {
        case Phase::WaitLevel:
            if (HandleBonusOffer()) return;
            // Comparing with player_ keeps the bot from taking up the player it has just finished
            // with; only a different one that has neither started nor ended begins a new level.
            if (player && !player->gameStarted && !player->gameEnded && player != player_.get()) {
                player_ = player;
                phase_ = Phase::Settle;
                waited_ = 0;
            }
            return;
        case Phase::Settle:
            if (!player || player != player_.get()) {
                phase_ = Phase::WaitLevel;
                return;
            }
            // These come before the settle timer because each may need the screen first. While one
            // returns true the timer stands still and the run is not started.
            if (HandleBonusOffer()) return;
            if (HandleShop()) return;
            if (HandleHallVisit()) return;
            waited_ += dt;
            if (waited_ < kSettleSeconds) return;
            StartLevel(*player);
            return;
        case Phase::Running:
            if (!player || player != player_.get()) {
                // The level went away under the run.
                Up();
                phase_ = Phase::WaitLevel;
                return;
            }
            // Tested before gameStarted, so that an ended run goes to Finish and cannot be
            // mistaken for a touch that failed to start it.
            if (player->gameEnded) {
                Finish(*player);
                return;
            }
            if (!player->gameStarted) {
                // The touch did not start the run (it landed on the UI, or
                // an ad was in the way): lift and try again.
                waited_ += dt;
                if (waited_ >= kRetrySeconds) {
                    Up();
                    phase_ = Phase::Settle;
                    // Setting the timer to its full value makes the next frame in Settle start
                    // again at once, after checking the bonus offer, shop and hall once more.
                    waited_ = kSettleSeconds;
                }
                return;
            }
            Steer(*player);
            return;
        case Phase::LevelEnd:
            PlayLevelEnd();
            return;
        case Phase::Leaving:
            LeaveLevel();
            return;
        case Phase::Hall:
            PlayHall();
            return;
    }
}

// ---- the level end -----------------------------------------------------------------------

namespace {

// The buttons of the level end, as the screen lays them out.
constexpr const char* kRace = "UI/LevelEnd/RaceCanvas/RaceButton";
constexpr const char* kKeep = "UI/LevelEnd/SellAndKeepCanvas/KeepButton";
constexpr const char* kKeepAnyway = "UI/LevelEnd/KeepAnywayCanvas/KeepAnywayButton";
// Tried in this order; the first one that can be pressed is used.
constexpr const char* kSellButtons[] = {"UI/LevelEnd/SellAndKeepCanvas/SellButton",
                                        "UI/LevelEnd/OnlySellCanvas/SellButton",
                                        "UI/LevelEnd/KeepAnywayCanvas/SellButton"};
constexpr const char* kSpin = "UI/LevelEnd/SpinWheelUI/SpinRewardButton";
constexpr const char* kNoThanks = "UI/LevelEnd/SpinWheelUI/SpinNoThanksButton";
constexpr const char* kNextButtons[] = {"UI/LevelEnd/SellScreenNextLevelButton",
                                        "UI/LevelEnd/WalkAroundCanvas/NextLevelButton"};
constexpr const char* kWalkAround = "UI/LevelEnd/WalkAroundCanvas/WalkAroundButton";
// Both the spin and keeping anyway are paid with this video.
constexpr const char* kRewardVideo = "rotary_mfzs";

}  // namespace

// Looks up an object by a path of names whose first part is a scene root, and remembers it. An
// empty cache entry is not a remembered failure: the search runs again on each call until
// something is found, so panels created later are picked up. Below the root, only the first root
// with the matching name is searched.
eng::GameObject* AutoplayBot::ObjectAt(const char* path) const {
    const std::string_view p(path);
    auto it = objects_.find(p);
    if (it == objects_.end()) it = objects_.emplace(std::string(p), eng::Ref<eng::GameObject>()).first;
    eng::Ref<eng::GameObject>& held = it->second;
    if (eng::GameObject* obj = held.get()) return obj;
    const size_t slash = p.find('/');
    const std::string_view root = p.substr(0, slash);
    for (eng::GameObject* r : world_.roots()) {
        if (r->name() != root) continue;
        eng::Transform* t = slash == std::string_view::npos ? &r->transform() : r->transform().Find(p.substr(slash + 1));
        if (t) held = eng::Ref<eng::GameObject>(t->gameObject());
        return t ? t->gameObject() : nullptr;
    }
    return nullptr;
}

// True only when a tap at the button's centre would reach that very button. On success the tap
// point goes to `at`, which may be null.
bool AutoplayBot::Pressable(const char* path, eng::Vector2* at) const {
    eng::GameObject* obj = ObjectAt(path);
    if (obj && !obj->activeInHierarchy()) obj = nullptr;
    eng::Button* button = obj ? obj->GetComponent<eng::Button>() : nullptr;
    auto* rt = obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
    if (!button || !rt || !button->IsInteractable()) return false;
    const eng::Vector2 centre = rt->ScreenCenter();
    // A button can be active and interactable yet lie under another; the hit test at its centre
    // rules that out.
    if (eng::UI::ButtonAt(world_, centre) != button) return false;
    if (at) *at = centre;
    return true;
}

// Runs once per frame and presses at most one button. Needs the Result that Finish appended,
// because decisions are written into the last one.
void AutoplayBot::PlayLevelEnd() {
    const float dt = world_.time().deltaTime;
    waited_ += dt;
    // The timer restarts with each press and with every frame the race or chest handling takes, so
    // it measures time without progress rather than the length of the level end.
    if (waited_ > kLevelEndPatience) {
        eng::log::Error("autoplay: the level end offered nothing to press for " +
                        std::to_string(static_cast<int>(kLevelEndPatience)) + " s; stopping");
        if (options_.stuck) *options_.stuck = true;
        done_ = true;
        world_.RequestQuit();
        return;
    }
    Result& r = results_.back();
    if (PlayRace(r) || PlayChests(r)) {
        waited_ = 0;
        return;
    }
    // What a player would press now, and what pressing it means.
    enum class Then { Nothing, Wheel, Spin, Decline, Keep, KeepByVideo, Leave, Walk };
    const char* want = nullptr;
    Then then = Then::Nothing;
    const bool videoReady = AD::IsVideoReady(kRewardVideo);
    if (HallWalking()) {
        // Sent into the hall without a press (the forced walk-around).
        if (r.decision.empty() && keepAnywayTried_) r.decision = "kept by video";
        StartHall(false);
        return;
    }
    // The order of these tests is the priority: race, walk-around, next level, then the wheel or
    // the sale. The race press records nothing itself.
    if (Pressable(kRace)) want = kRace;
    if (!want && Pressable(kWalkAround)) want = kWalkAround, then = Then::Walk;
    for (const char* next : kNextButtons)
        if (!want && Pressable(next)) want = next, then = Then::Leave;
    // onWheel_ is negative while no sale has led to the wheel, and otherwise counts the seconds
    // since the sell button was pressed.
    if (!want && onWheel_ >= 0) {
        // A spin whose video did not pay leaves the wheel up: decline then.
        onWheel_ += dt;
        // With a video ready and no spin tried yet, it waits for the spin button rather than
        // declining. After one attempt, or without a video, declining is the way on.
        if (videoReady && !spinTried_) {
            if (onWheel_ >= kSpinSeconds && Pressable(kSpin)) want = kSpin, then = Then::Spin;
        } else if (Pressable(kNoThanks)) {
            want = kNoThanks, then = Then::Decline;
        }
    } else if (!want && r.decision.empty()) {
        // An empty decision means the car's fate is still open, so keep and sell are not pressed
        // twice. Keeping is preferred if the options ask for it, then keeping by video once; if
        // neither can be pressed, it sells.
        if (options_.keep && Pressable(kKeep)) want = kKeep, then = Then::Keep;
        else if (options_.keep && videoReady && !keepAnywayTried_ && Pressable(kKeepAnyway))
            want = kKeepAnyway, then = Then::KeepByVideo;
        else
            for (const char* sell : kSellButtons)
                if (!want && Pressable(sell)) want = sell, then = Then::Wheel;
    }
    // It reads a panel before pressing, as a player does.
    if (want != candidate_) {
        // A change of target restarts the reading time, so a button that vanishes for a frame must
        // be read again in full. Comparing pointers is enough because all targets come from the
        // path constants above.
        candidate_ = want;
        seen_ = 0;
        return;
    }
    if (!want) return;
    seen_ += dt;
    if (seen_ < kReadSeconds) return;
    // If the press fails, candidate_ and seen_ are kept, so it is tried again next frame without
    // another wait.
    if (!PressAt(want)) return;
    candidate_ = nullptr;
    waited_ = 0;
    switch (then) {
        case Then::Nothing: break;
        // Selling writes no decision yet, since the wheel settles whether it becomes "sold with
        // the wheel" or "sold".
        case Then::Wheel: onWheel_ = 0; break;
        case Then::Spin:
            spinTried_ = true;
            r.decision = "sold with the wheel";
            break;
        case Then::Keep: r.decision = "kept"; break;
        case Then::KeepByVideo:
            // The video may not pay; the panel then stays and it sells.
            keepAnywayTried_ = true;
            break;
        case Then::Decline:
            // Overwrites the spin's entry: when a spin's video does not pay and the wheel stays
            // up, the report ends with "sold".
            r.decision = "sold";
            onWheel_ = -1;
            break;
        case Then::Leave:
            // Whether the video paid is not known when it is pressed. Reaching the next-level
            // button with no decision written is taken as the sign that it did.
            if (r.decision.empty() && keepAnywayTried_) r.decision = "kept by video";
            phase_ = Phase::Leaving;
            break;
        case Then::Walk:
            if (r.decision.empty() && keepAnywayTried_) r.decision = "kept by video";
            StartHall(false);
            break;
    }
}

// Runs a frame after the press so that the money is read once the click has gone through, then
// reports the level.
void AutoplayBot::LeaveLevel() {
    // The next button's click landed on the frame before.
    Result& r = results_.back();
    GameManager* hub = GameManager::instance.get();
    if (EconomyManager* economy = hub ? hub->economyManager.get() : nullptr) {
        r.moneyAfter = economy->globalMoney;
        r.netWorthAfter = economy->NetWorth();
    }
    Report(r);
    phase_ = Phase::WaitLevel;
    // A limit of zero or less means play without end.
    if (options_.levels > 0 && static_cast<int>(results_.size()) >= options_.levels) {
        done_ = true;
        world_.RequestQuit();
    }
}

void AutoplayBot::Report(const Result& r) const {
    if (!options_.out) return;
    std::string line = "level " + std::to_string(r.levelNumber) + (r.bonus ? " (bonus)" : "") + ": final worth " +
                       EconomyManager::FormatString(r.finalWorth) + " (" +
                       std::to_string(static_cast<long long>(std::lround(r.finalWorth))) + "), car " +
                       std::to_string(r.carIndex) + (r.carName.empty() ? "" : " \"" + r.carName + "\"");
    // The money figures are filled in by LeaveLevel, so they are printed only with a decision; a
    // bot that does not advance has neither.
    if (!r.decision.empty())
        line += ", " + r.decision + "; money " + EconomyManager::FormatString(r.moneyAfter) + ", net worth " +
                EconomyManager::FormatString(r.netWorthAfter);
    if (!r.hall.empty()) line += "; hall: " + r.hall;
    // The first item opens a new section and the rest are joined to it: purchases A and B add ";
    // A, B".
    for (size_t i = 0; i < r.bought.size(); ++i) line += (i ? ", " : "; ") + r.bought[i];
    if (!r.race.empty()) line += "; " + r.race;
    if (!r.chests.empty()) line += "; " + r.chests;
    std::fprintf(options_.out, "%s\n", line.c_str());
    // Flushed per line so that finished levels can be read while the bot plays on, and are not
    // lost from the buffer if the process ends abruptly.
    std::fflush(options_.out);
}

// Builds the plan anew and then puts the finger down, which is the touch meant to start the run.
// It also runs on a retry, so the marks are collected afresh. Without a path the touch is still
// made, but Steer returns early.
void AutoplayBot::StartLevel(PlayerController& player) {
    plan_ = std::make_unique<Plan>();
    eng::PathFollower* follower = player.splineFollower.get();
    eng::PathCreator* path = follower ? follower->pathCreator.get() : nullptr;
    if (!path) {
        eng::log::Error("autoplay: the player has no path to follow; the bot cannot steer");
    } else {
        plan_->path = path;
        plan_->Sample(*path);
        // Places a mark along the path. Obstacles and pickups also get their side position here;
        // gates arrive with theirs, as they have two.
        auto add = [&](Plan::Mark m, eng::Vector3 at) {
            m.d = plan_->DistanceOf(at);
            if (m.kind != Plan::Mark::Pair && m.kind != Plan::Mark::Moving) m.lat = LateralOf(*path, m.d, at);
            plan_->marks.push_back(m);
        };
        for (MoneyGate* g : world_.FindObjectsOfType<MoneyGate>()) {
            if (!g->leftGate || !g->rightGate) continue;
            Plan::Mark m;
            m.kind = Plan::Mark::Pair;
            m.pair = g;
            eng::Vector3 left = g->leftGate->transform().position(), right = g->rightGate->transform().position();
            // Both halves are measured at the distance of their midpoint, so their side positions
            // share one reference direction even on a bend.
            float d = plan_->DistanceOf((left + right) * 0.5f);
            m.lat = LateralOf(*path, d, left);
            m.latRight = LateralOf(*path, d, right);
            add(m, (left + right) * 0.5f);
        }
        for (MovingGate* g : world_.FindObjectsOfType<MovingGate>()) {
            if (!g->movingPart || !g->target01 || !g->target02) continue;
            Plan::Mark m;
            m.kind = Plan::Mark::Moving;
            m.moving = g;
            eng::Vector3 a = g->target01->transform().position(), b = g->target02->transform().position();
            float d = plan_->DistanceOf((a + b) * 0.5f);
            float la = LateralOf(*path, d, a), lb = LateralOf(*path, d, b);
            // The two targets may stand in either order, and the prediction in Steer needs a lower
            // and an upper end.
            m.minLat = std::min(la, lb);
            m.maxLat = std::max(la, lb);
            add(m, (a + b) * 0.5f);
        }
        for (const char* tag : {"RoadObstacle", "ChestKey", "SlotMachine"}) {
            const bool obstacle = std::string_view(tag) == "RoadObstacle";
            for (eng::GameObject* o : world_.FindGameObjectsWithTag(tag)) {
                auto* box = o->GetComponent<eng::BoxCollider>();
                // Without a box there is no width to plan with, so the object is left out.
                if (!box) continue;
                Plan::Mark m;
                m.kind = obstacle ? Plan::Mark::Obstacle : Plan::Mark::Pickup;
                m.volume = box;
                m.halfWidth = HalfWidth(*box);
                // The collider's centre can be offset from the object's origin; the plan needs
                // where the volume really is.
                add(m, o->transform().TransformPoint(box->center));
                if (obstacle) plan_->obstacleVolumes.push_back(box);
            }
        }
        // Steer takes the first mark in range as the next one, which holds only in path order.
        // Marks at equal distance keep the order they were added in: pairs, moving gates,
        // obstacles, pickups.
        std::stable_sort(plan_->marks.begin(), plan_->marks.end(),
                         [](const Plan::Mark& a, const Plan::Mark& b) { return a.d < b.d; });
    }
    const eng::Vector2 p = FreeTouchPoint();
    Down(p);
    // No finger movement has been made yet, so the first Steer must not learn a response from the
    // previous run's last step. The learned unitsPerPixel_ itself is carried over.
    lastDx_ = 0;
    lastLateral_ = follower ? follower->lateralOffset : 0;
    phase_ = Phase::Running;
    waited_ = 0;
}

// One steering step: learn the finger's effect, choose where to be for the next gate or pickup,
// bend that round obstacles, then slide the finger a share of the way.
void AutoplayBot::Steer(PlayerController& player) {
    eng::PathFollower* follower = player.splineFollower.get();
    const eng::PathCreator* path = plan_ ? plan_->path.get() : nullptr;
    if (!follower || !path) return;
    const float here = follower->distance;
    const float lateral = follower->lateralOffset;
    const float dt = world_.time().deltaTime;
    // The floor of 1 keeps the time estimates finite when the car is slow or standing.
    const float speed = std::max(follower->speed, 1.0f);

    // Learn how far the car moved for the finger movement of the last frame.
    if (std::abs(lastDx_) >= 3) {
        // Movements under three pixels are too small to measure from. Samples taken at the road's
        // edge are dropped because a car that cannot go further would make the finger look weak,
        // as are responses outside the plausible range. The rest are blended in: 0.010 with a
        // sample of 0.020 becomes 0.013.
        const float moved = lateral - lastLateral_;
        const bool clamped = std::abs(lateral) >= kRoadHalfWidth + 0.1f;
        const float response = moved / lastDx_;
        if (!clamped && response > 1e-5f && response < 1.0f) unitsPerPixel_ += (response - unitsPerPixel_) * 0.3f;
    }

    float worth = player.totalWorth;
    // The worth shown on the tag is preferred, as the gates' labels are read from the screen too;
    // if it cannot be read, totalWorth stays.
    if (eng::Text* tag = player.totalWorthText.get()) ReadWorth(tag->text(), &worth);

    // Track the moving gates' slides.
    for (Plan::Mark& m : plan_->marks) {
        if (m.kind != Plan::Mark::Moving || !m.moving || !m.moving->movingPart) continue;
        const float now = LateralOf(*path, m.d, m.moving->movingPart->transform().position());
        // Speed needs two sightings, so on the first frame it stays 0 and the gate is treated as
        // standing still.
        if (m.seen && dt > 0) m.speed = (now - m.lastLat) / dt;
        m.lastLat = now;
        m.seen = true;
    }

    // The next thing worth steering for: a gate, or a pickup before it.
    float aim = lateral;
    // When nothing is worth steering for, this stays at the full look-ahead and obstacles are
    // checked over that whole stretch; otherwise they are checked just past the chosen mark.
    float aimD = here + kLookAhead;
    bool haveAim = false;
    for (const Plan::Mark& m : plan_->marks) {
        if (m.d < here - kPassedBehind || m.d > here + kLookAhead) continue;
        if (m.kind == Plan::Mark::Obstacle) continue;
        if (m.kind == Plan::Mark::Pickup) {
            // A pickup that is gone is passed over, and the search goes on to the next mark.
            if (!Live(m.volume)) continue;
            aim = m.lat;
        } else if (m.kind == Plan::Mark::Pair) {
            MoneyGate* g = m.pair.get();
            if (!g) continue;
            Amount left, right;
            const bool knowLeft = g->moneyTextLeft && ReadLabel(g->moneyTextLeft->text(), &left);
            const bool knowRight = g->moneyTextRight && ReadLabel(g->moneyTextRight->text(), &right);
            if (knowLeft && knowRight) {
                // Compares outcomes, not labels: at a worth of 1000, "+500" gives 1500 and "x2"
                // gives 2000, but at 200 the sum wins with 700 against 400. On a tie the nearer
                // side is taken.
                const float wl = Apply(worth, left), wr = Apply(worth, right);
                aim = wl > wr ? m.lat : wr > wl ? m.latRight
                                                 : (std::abs(lateral - m.lat) < std::abs(lateral - m.latRight) ? m.lat
                                                                                                                 : m.latRight);
            } else {
                // A wild card: no way to tell; keep to the nearer side.
                aim = std::abs(lateral - m.lat) < std::abs(lateral - m.latRight) ? m.lat : m.latRight;
            }
        } else {
            MovingGate* g = m.moving.get();
            if (!g || !g->movingPart) continue;
            Amount a;
            const bool known = g->moneyText && ReadLabel(g->moneyText->text(), &a);
            const float t = std::max(m.d - here, 0.0f) / speed;
            // Extends the slide to the moment of arrival, then folds it back at the ends. On a
            // slide from -2 to 2, a gate at 1.5 moving at 2 with 1 second to go reaches 3.5, which
            // folds to 0.5.
            float predicted = m.lastLat + m.speed * t;
            // The slide turns at its ends.
            for (int i = 0; i < 4 && (predicted < m.minLat || predicted > m.maxLat); ++i)
                predicted = predicted < m.minLat ? 2 * m.minLat - predicted : 2 * m.maxLat - predicted;
            // Folding is limited to four turns, so a very short slide cannot loop on; whatever is
            // still outside is brought to the nearer end.
            predicted = std::clamp(predicted, m.minLat, m.maxLat);
            // An unreadable gate is treated as worth taking, and so is one that changes nothing.
            if (!known || Apply(worth, a) >= worth) {
                aim = predicted;
            } else {
                // A gate to miss: the lane farthest from where it will be.
                float best = kLanes[0];
                // For a gate expected at 1.0 the lane at -2.4 is 3.4 away and the one at 2.4 only
                // 1.4, so the first is chosen.
                for (float lane : kLanes)
                    if (std::abs(lane - predicted) > std::abs(best - predicted)) best = lane;
                aim = best;
            }
        }
        aimD = m.d;
        haveAim = true;
        break;
    }
    if (!haveAim) aim = std::clamp(lateral, -kRoadHalfWidth, kRoadHalfWidth);

    // Go round the obstacles before it: never end up in front of one, and
    // never cut across one that is too close to get past in time.
    auto reach = [](const Plan::Mark& m) { return m.halfWidth + kCarHalfWidth + kObstacleMargin; };
    // Whether the car may head for side position x, given the live obstacles from just behind it
    // to just past the aim.
    auto feasible = [&](float x) {
        for (const Plan::Mark& m : plan_->marks) {
            if (m.kind != Plan::Mark::Obstacle || m.d < here - kPassedBehind || m.d > aimD + 0.5f) continue;
            if (!Live(m.volume)) continue;
            const float r = reach(m);
            // An obstacle of half width 1 at side 0 has a reach of 1 + 0.4 + 0.35 = 1.75, so
            // positions between -1.75 and 1.75 are refused.
            if (std::abs(x - m.lat) < r) return false;
            const float lo = std::min(x, lateral), hi = std::max(x, lateral);
            const bool crosses = lo < m.lat + r && hi > m.lat - r;
            // At speed 10, crossing an obstacle 5 units ahead leaves 0.5 s and is refused; at 8
            // units there are 0.8 s and it is allowed. One level with the car or just behind it
            // gives zero or less and blocks crossing too.
            if (crosses && (m.d - here) / speed < kCrossingSeconds) return false;
        }
        return true;
    };
    aim = std::clamp(aim, -kRoadHalfWidth, kRoadHalfWidth);
    if (!feasible(aim)) {
        float best = aim;
        float bestCost = 1e9f;
        // The current position is among them, so staying put until an obstacle has passed is a
        // possible answer. The cheapest is the one closest to the wanted position.
        const float candidates[] = {kLanes[0], kLanes[1], kLanes[2], -kRoadHalfWidth, kRoadHalfWidth, lateral};
        for (float c : candidates) {
            if (!feasible(c)) continue;
            const float cost = std::abs(c - aim);
            if (cost < bestCost) bestCost = cost, best = c;
        }
        // The cost still at its starting value means no candidate was feasible. That happens, for
        // instance, when the car is already within reach of a close obstacle, since every target
        // then counts as crossing it.
        if (bestCost < 1e9f) {
            aim = best;
        } else {
            // Boxed in: leave the nearest obstacle's path on the side the car is on.
            const Plan::Mark* nearest = nullptr;
            for (const Plan::Mark& m : plan_->marks)
                if (m.kind == Plan::Mark::Obstacle && m.d >= here - kPassedBehind && Live(m.volume) &&
                    (!nearest || m.d < nearest->d))
                    nearest = &m;
            if (nearest) {
                const float side = lateral >= nearest->lat ? 1.0f : -1.0f;
                // The extra 0.1 aims just beyond the refused band. With an obstacle of half width
                // 1 at side 1 and the car at 1.2, the aim is 1 + 1.85 = 2.85; the road limit still
                // applies.
                aim = std::clamp(nearest->lat + side * (reach(*nearest) + 0.1f), -kRoadHalfWidth, kRoadHalfWidth);
            }
        }
    }

    // Move the finger.
    const float error = aim - lateral;
    float dx = 0;
    // Turns side error into pixels. An error of 1 at 0.01 units per pixel asks for 60 pixels; at
    // 0.005 it asks for 120 and is held to 90. The small floor guards the division before anything
    // useful has been learned.
    if (std::abs(error) > kDeadZone)
        dx = std::clamp(error * kCorrection / std::max(unitsPerPixel_, 1e-4f), -kMaxPixelsPerFrame, kMaxPixelsPerFrame);
    const float width = static_cast<float>(eng::Screen::width());
    const float next = finger_.x + dx;
    // On a screen 1000 pixels wide the finger stays between 120 and 880.
    if (next < width * kFingerMargin || next > width * (1 - kFingerMargin)) {
        // Out of room on the screen: lift the finger and put it down again
        // in the middle.
        Up();
        liftPending_ = true;
        // Only stores where the finger will land; OnRender puts it down there next frame. Zeroing
        // dx stops the next Steer from learning from a move that was not made.
        finger_ = FreeTouchPoint();
        dx = 0;
    } else if (dx != 0) {
        Move({next, finger_.y});
    }
    lastDx_ = dx;
    // Stored before this frame's movement takes effect, so the next call can attribute the
    // difference to lastDx_.
    lastLateral_ = lateral;
}

// Lifts the finger, records the run and clears the per-level state. With advance set the level end
// is played next; otherwise the result is reported at once.
void AutoplayBot::Finish(PlayerController& player) {
    Up();
    Result r;
    GameManager* hub = GameManager::instance.get();
    LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
    // loopingLevelIndex counts from zero. Without a level manager the number falls back to how
    // many runs have been recorded, plus one.
    r.levelNumber = levels ? levels->loopingLevelIndex + 1 : static_cast<int>(results_.size()) + 1;
    r.bonus = levels && levels->isBonusLevel;
    r.finalWorth = player.totalWorth;
    if (AvatarController* avatar = player.avatarReference.get()) r.carIndex = avatar->currentCarModelIndex;
    if (LevelEndController* end = player.levelEndController.get(); end && end->carIndexInList >= 0) {
        // The level end's index replaces the avatar's when it is set; a negative one means it has
        // none.
        r.carIndex = end->carIndexInList;
        if (Car* car = end->enabledCar.get()) r.carName = car->carName;
    }
    // The player sits somewhere below its level, so the parents are climbed until the first Level
    // is met.
    for (eng::Transform* t = &player.transform(); t; t = t->parent())
        if (Level* level = t->gameObject()->GetComponent<Level>()) {
            r.levelName = level->gameObject()->name();
            r.averageLevelValue = level->averageLevelValue;
            r.teaser = level->isTeaser;
            r.gateCount = level->gateCount;
            break;
        }
    if (plan_)
        for (const auto& v : plan_->obstacleVolumes)
            if (v && !v->enabled()) ++r.obstaclesHit;
    // Hall visits and purchases made before the run are credited to this level, then cleared so
    // the next report does not repeat them.
    for (size_t i = 0; i < hallBeforeRun_.size(); ++i) r.hall += (i ? ", " : "") + hallBeforeRun_[i];
    hallBeforeRun_.clear();
    r.bought = std::move(bought_);
    bought_.clear();
    results_.push_back(r);
    waited_ = 0;
    // Must be reset for each level end: a leftover onWheel_ would look like a sale already made,
    // and leftover tried flags would rule out the videos.
    onWheel_ = -1;
    spinTried_ = keepAnywayTried_ = false;
    candidate_ = nullptr;
    if (options_.advance) {
        phase_ = Phase::LevelEnd;
        return;
    }
    // Whoever runs the bot loads the next level; it plays that one too.
    Report(r);
    phase_ = Phase::WaitLevel;
    if (options_.levels > 0 && static_cast<int>(results_.size()) >= options_.levels) {
        done_ = true;
        world_.RequestQuit();
    }
}

// Returns true for as long as the offer is on screen, pressed or not, so the caller does not touch
// the road behind it.
bool AutoplayBot::HandleBonusOffer() {
    GameManager* hub = GameManager::instance.get();
    LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
    eng::GameObject* panel = levels ? levels->bonusLevelPanel.get() : nullptr;
    if (!panel || !panel->activeInHierarchy()) return false;
    eng::Button* button = options_.acceptBonus ? levels->bonusLevelButton.get() : levels->noThanksButton.get();
    // The decline button shows only after a while; until then, wait.
    if (!button || !button->IsInteractable()) return true;
    if (auto* rt = button->GetComponent<eng::RectTransform>()) {
        Down(rt->ScreenCenter());
        // OnRender lifts the finger on the next frame, which completes the click.
        pressing_ = true;
    }
    return true;
}

// Finds a place where a touch reaches the game and not a button, trying the middle of the screen
// first to leave room for sliding both ways. If all are covered the first is returned, and the
// retry in Running deals with a touch that has no effect.
eng::Vector2 AutoplayBot::FreeTouchPoint() const {
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    const eng::Vector2 candidates[] = {{0.5f * w, 0.3f * h}, {0.5f * w, 0.42f * h}, {0.5f * w, 0.2f * h},
                                       {0.5f * w, 0.55f * h}, {0.35f * w, 0.3f * h}, {0.65f * w, 0.3f * h}};
    for (const eng::Vector2& p : candidates)
        if (!eng::UI::IsPointerOverUI(world_, p)) return p;
    return candidates[0];
}

// ---- the finger ---------------------------------------------------------------------------

void AutoplayBot::Down(eng::Vector2 p) {
    // A new touch ends the old one first, so the input service gets downs and ups in pairs.
    if (fingerDown_) Up();
    finger_ = p;
    if (auto* input = world_.GetService<eng::InputService>()) input->TouchDown(p);
    fingerDown_ = true;
}

void AutoplayBot::Move(eng::Vector2 p) {
    // Allows a slide to be asked for without a finger on the screen; it then begins as a touch at
    // that point.
    if (!fingerDown_) {
        Down(p);
        return;
    }
    finger_ = p;
    if (auto* input = world_.GetService<eng::InputService>()) input->TouchMove(p);
}

void AutoplayBot::Up() {
    // Makes lifting harmless when no finger is down, so Finish and the other callers need not
    // check first.
    if (!fingerDown_) return;
    if (auto* input = world_.GetService<eng::InputService>()) input->TouchUp();
    fingerDown_ = false;
}

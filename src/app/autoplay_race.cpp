// The bot's drag race. It watches the rev dial the way a player does and
// presses the gear-up button when the needle has passed the top of the dial
// by the angle it aims at in that gear: inside the green window (30 to 50
// degrees past the top) four times in five, otherwise a little early or
// late. On the result screen it doubles a win by video when one is ready,
// else takes the plain prize, and presses next.
#include <cmath>
#include <random>

#include "app/autoplay_bonus.h"
#include "bonus/drag_car.h"
#include "bonus/drag_race_controller.h"
#include "channel/ad.h"
#include "core/game_manager.h"
#include "platform/ui.h"

namespace {

constexpr float kPerfectShare = 0.8f;   // shifts it lands in the window
constexpr float kResultRead = 0.8f;     // seconds it looks at a result button before pressing
constexpr const char* kGearUp = "DragRace/RaceUI/RpmCanvas/GearUpButton";
constexpr const char* kDouble = "DragRace/RaceUI/RaceEndCanvas/DoubleRewardButton";
constexpr const char* kNoThanks = "DragRace/RaceUI/RaceEndCanvas/NoThanksButton";
constexpr const char* kNext = "DragRace/RaceUI/RaceEndCanvas/NextButton";

// Degrees the needle stands past the top of the dial (negative before it).
float PastTop(float z) {
    z = std::fmod(z, 360.0f);
    if (z < 0) z += 360;
    return z <= 180 ? -z : 360 - z;
}

bool Active(const eng::Ref<eng::GameObject>& obj) { return obj && obj->activeInHierarchy(); }

}  // namespace

bool AutoplayBot::PlayRace(Result& r) {
    GameManager* hub = GameManager::instance.get();
    DragRaceController* race = hub ? hub->dragRaceController.get() : nullptr;
    if (!race || !(Active(race->rpmCanvas) || Active(race->raceEndCanvas))) return false;
    if (!bonus_) bonus_ = std::make_unique<BonusPlay>();
    BonusPlay& b = *bonus_;
    if (pressing_) return true;
    if (Active(race->raceEndCanvas)) b.sincePress += world_.time().unscaledDeltaTime;
    const int shifts = DragCar::kGears - 1;

    if (Active(race->rpmCanvas)) {
        DragCar* car = race->playerCarReference.get();
        if (!car || !car->moving) return true;  // the countdown
        if (r.race.empty()) b.shifts = b.perfect = 0, b.doubleTried = b.doubled = false, b.gearShown.clear();
        r.race = "racing";
        b.sincePress = 0;  // the result screen is read from the moment it shows
        const std::string gear = car->gearText ? car->gearText->text() : "";
        if (gear != b.gearShown) {
            // A new gear: how the last shift went, and where to shift next.
            if (!b.gearShown.empty() && car->flyingText && car->flyingText->text() == DragCar::kPerfectText)
                ++b.perfect;
            b.gearShown = gear;
            std::uniform_real_distribution<float> unit(0, 1);
            if (unit(b.rng) < kPerfectShare)
                b.aim = std::uniform_real_distribution<float>(30, 50)(b.rng);
            else if (unit(b.rng) < 0.5f)
                b.aim = std::uniform_real_distribution<float>(8, 20)(b.rng);
            else
                b.aim = std::uniform_real_distribution<float>(60, 72)(b.rng);
        }
        if (b.shifts >= shifts) return true;
        const float past = PastTop(car->CursorZ());
        // Only on the way up: right after a shift the needle is still falling.
        if (past >= b.aim && !car->cursorDownSequence.IsPlaying() && PressAt(kGearUp)) {
            ++b.shifts;
        }
        return true;
    }

    // The result screen.
    const bool won = Active(race->youWinText);
    if (b.sincePress < kResultRead) return true;
    const char* want = nullptr;
    if (won && !b.doubleTried && AD::IsVideoReady(DragRaceController::kDoubleVideo) && Pressable(kDouble)) {
        want = kDouble;
        b.doubleTried = b.doubled = true;
    } else if (Pressable(kNext)) {
        want = kNext;
    } else if (won && Pressable(kNoThanks)) {
        // No video, or one that did not pay: the plain prize.
        want = kNoThanks;
        b.doubled = false;
    }
    if (!want) return true;
    if (!PressAt(want)) return true;
    if (want == kNext) {
        const std::string prize = race->winMoneyText ? race->winMoneyText->text() : "";
        r.race = std::string(won ? "race won" : "race lost") + " (" + std::to_string(b.perfect) + " of " +
                 std::to_string(b.shifts) + " shifts perfect)" +
                 (won ? ", prize " + prize + (b.doubled ? " doubled" : "") : "");
    }
    b.sincePress = 0;
    return true;
}

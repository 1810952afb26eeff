#pragma once
// The autoplay bot (--autoplay N): a player made of code that plays the
// runner levels through the real input path. It only touches the screen
// (eng::Input TouchDown / TouchMove / TouchUp at screen positions) and reads
// the scene the way a player reads the screen: where the road, the gates
// and its own car are, what the gate labels and the price tag say.
//
// Per level: it waits for the level to settle, touches a spot of the screen
// that no UI element covers (that starts the run), then moves the finger
// sideways to steer toward the better side of the next gate ahead (worked
// out from the labels and the worth on the price tag; a "? ? ?" wild card
// is a guess: it keeps its side), picks up keys and slot machines, slides
// with a moving gate it wants, and goes round obstacles. Steering is a
// feedback loop on its car's side position: it learns how far the car moves
// per pixel of finger movement, so it plays the same on any screen density
// and frame rate.
//
// At the level end it plays the decision the way a player would: it
// watches the ride, presses the race button of a bonus level, keeps the car
// when keeping is offered (keeping anyway by video when the video is ready),
// and sells otherwise, spinning the wheel for a multiplier when the video is
// ready and declining when not. On a bonus level it races (autoplay_race.cpp:
// it shifts in the dial's perfect window most of the time, not always) and
// in the chest room it opens chests and buys keys by video while it can
// (autoplay_chests.cpp). Then it presses the next button and prints
// one line: the level number, the final worth, the car, the decision, and
// the money and net worth after it. A bonus level offered on the way is
// accepted by pressing its button on the screen. After N levels it asks the
// world to quit.
//
// After a keep it walks the showroom (autoplay_hall.cpp): it takes the
// walk-around button (or is sent in by the forced walk-around), walks to the
// podium of the new car, opens its close-up view and goes back, every third
// level stands in a spend area it can pay into, and leaves through the exit.
// Every fourth level it also goes in from the start screen before the run:
// it presses the showroom button, walks to one of its kept cars in turn,
// opens its close-up view (autoplay_close_up.cpp), goes back and leaves
// through the exit, which returns it to the level that waited.
// It steers with the joystick only (a finger held down and pushed), along a
// path it asks of the hall's navigation mesh. The level's line then ends with
// what it did in the hall. Every press is a touch on the button's centre, so it only
// lands when the UI hit test gives it to that button.
#include <cstdio>
#include <memory>
#include <string>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/handle.h"
#include "platform/vec.h"
#include "platform/world.h"

class PlayerController;
class ShowRoomItem;

class AutoplayBot final : public eng::Service {
public:
    struct Options {
        int levels = 0;           // levels to play, then quit; 0 plays on without quitting
        bool advance = true;      // play the level end and go on to the next level
        bool acceptBonus = true;  // press the bonus level's button when it is offered
        int hallEvery = 4;        // walk in from the start screen every N levels (0: never)
        bool shop = true;         // buy upgrades on the start screen when money covers them
        bool keep = true;         // keep cars when keeping is offered (false: sell every car)
        int partsEvery = 3;       // with shop: visit a kept car's close-up view every N levels (0: never)
        std::FILE* out = stdout;  // one line per level; null prints nothing
        bool* stuck = nullptr;    // set when a level end offered nothing to press
    };

    // One finished level, as the screen showed it at the finish.
    struct Result {
        int levelNumber = 0;  // the level number the player sees
        bool bonus = false;
        std::string levelName;  // the level object's name
        float finalWorth = 0;
        int carIndex = 0;  // the car the finish reveals
        std::string carName;  // its display name, once revealed
        // What the level's population aimed at, for balance checks.
        float averageLevelValue = 0;
        bool teaser = false;
        int gateCount = 0;
        int obstaclesHit = 0;
        // The level end, once played.
        std::string decision;  // "kept", "kept by video", "sold", "sold with the wheel"
        float moneyAfter = 0;
        float netWorthAfter = 0;
        std::string race;    // the drag race's outcome, when there was one
        std::string chests;  // what the chest room gave, when it opened
        std::string hall;  // what it did in the showroom, if it walked there
        // Done on the start screen before this level: "bought value lvl 2",
        // "bought rim 3", "put on spoiler 8", "put on glove 2", ...
        std::vector<std::string> bought;
    };

    AutoplayBot(eng::World& world, Options options);
    ~AutoplayBot() override;

    // Reads the frame's outcome and queues the touches of the next frame.
    void OnRender() override;

    const std::vector<Result>& results() const { return results_; }
    // It has played its levels (and asked the world to quit).
    bool done() const { return done_; }

    // The amount a gate label shows: "+1.2K", "-800", "x1.5", "÷2"; false
    // for a wild card ("? ? ?") or anything else it cannot read.
    struct Amount {
        bool factor = false;
        float value = 0;
    };
    static bool ReadLabel(const std::string& label, Amount* out);
    // The worth a price tag shows: "850", "12.5K", "1.25M" (false otherwise).
    static bool ReadWorth(const std::string& text, float* out);
    // The worth after passing an amount.
    static float Apply(float worth, const Amount& a);

private:
    struct Plan;
    struct Hall;
    enum class Phase { WaitLevel, Settle, Running, LevelEnd, Leaving, Hall };

    void StartLevel(PlayerController& player);
    void Steer(PlayerController& player);
    void Finish(PlayerController& player);
    bool HandleBonusOffer();
    // The start screen's shop (autoplay_shop.cpp): the glove offer, then the
    // upgrades it can pay for; true while it is pressing something.
    bool HandleShop();
    // Notes a shop press for the coming level's report and says it at once
    // ("shop: bought value lvl 2"): money spent before the next level ends is
    // no loss to whoever watches the saved state.
    void NoteBought(std::string what);
    bool PressAt(const char* path);
    // A kept car's close-up view: a kind of part, then a part it owns or can
    // pay for, back and out (autoplay_shop.cpp); true while under way.
    bool VisitCarView();
    // The glove panel: opened by its button, an owned skin it is not wearing
    // tapped, closed (autoplay_shop.cpp); true while under way.
    bool ChangeGlove();
    void PlayLevelEnd();
    void LeaveLevel();
    // ---- the showroom walk (autoplay_hall.cpp) ----
    // The character walks (the walk-around was taken, or forced).
    bool HallWalking() const;
    // Walks to `slot`'s podium (none: straight to the exit); from the start
    // screen, or after a keep.
    void StartHall(bool fromStart);
    void PlayHall();
    // Before a run: goes into the hall by the start screen's showroom button
    // when a visit is due; true while it is doing so.
    bool HandleHallVisit();
    // The close-up view of a car on its podium (autoplay_close_up.cpp): it
    // looks at the car, then presses the way back; true once it pressed it.
    bool PlayCloseUp(float seconds);
    // The parts tutorial of a first close-up view (autoplay_tutorial.cpp):
    // presses the control its arrow points at; true while it runs, and
    // `*closed` once it pressed the view's close.
    bool PlayShowroomTutorial(bool* closed);
    float tutorialArrowSeen_ = 0;  // seconds the current tutorial arrow has shown
    // Into the hall by the start screen's showroom button, to walk to
    // `slot`'s podium and look at its car; false when the button cannot be pressed.
    bool EnterHallFromStart(ShowRoomItem* slot);
    // A part put on the car in its close-up view (autoplay_shop.cpp); true
    // once it closed the view again.
    bool PlayParts();
    // The collector's offer on entering the hall (autoplay_collector.cpp):
    // true while it is open; `seen` counts the seconds it has been read.
    bool PlayCollectorOffer(float* seen);
    void Report(const Result& r) const;
    // The bonus rounds' screens: true while one is up (and played this frame).
    bool PlayRace(Result& r);
    bool PlayChests(Result& r);
    // Could a finger press the button at a scene path now? Where to touch it.
    bool Pressable(const char* path, eng::Vector2* at = nullptr) const;
    // The object at a scene path, active or not; held by handle, so a
    // button is looked up once rather than every frame.
    eng::GameObject* ObjectAt(const char* path) const;
    eng::Vector2 FreeTouchPoint() const;
    void Down(eng::Vector2 p);
    void Move(eng::Vector2 p);
    void Up();

    eng::World& world_;
    Options options_;
    std::vector<Result> results_;
    bool done_ = false;
    // Found objects by path. The keys own their text: a path may be built
    // for one call. Looked up by view, without building a string.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    mutable std::unordered_map<std::string, eng::Ref<eng::GameObject>, PathHash, std::equal_to<>> objects_;

    Phase phase_ = Phase::WaitLevel;
    eng::Ref<PlayerController> player_;
    std::unique_ptr<Plan> plan_;
    struct HallDeleter {
        void operator()(Hall* h) const;  // in autoplay_hall.cpp, where Hall is known
    };
    std::unique_ptr<Hall, HallDeleter> hall_;
    std::vector<std::string> hallBeforeRun_;  // what a start-screen visit did, for the next level's line
    size_t hallVisitedAt_ = 0;                // levels played when it last went in from the start screen
    int hallVisits_ = 0;
    float hallWait_ = 0;  // seconds it has waited for the showroom button
    bool collectorDeclined_ = false;  // it declined a collector's offer in this walk
    float waited_ = 0;  // seconds in the current phase
    float onWheel_ = -1;  // seconds the wheel has been turning, or -1
    bool spinTried_ = false;        // the spin's video was asked for
    bool keepAnywayTried_ = false;  // the keep-anyway video was asked for
    const char* candidate_ = nullptr;  // the level-end button it is looking at
    float seen_ = 0;                   // ... for this long

    bool fingerDown_ = false;
    bool liftPending_ = false;  // the finger lifted to find room; it goes down again next frame
    eng::Vector2 finger_;
    // Learnt steering response: side units per pixel of finger movement.
    float unitsPerPixel_ = 0.02f;
    float lastDx_ = 0;
    float lastLateral_ = 0;
    bool pressing_ = false;  // a button press is under way: the finger lifts next frame
    std::vector<std::string> bought_;  // upgrades bought for the coming level
    bool gloveOfferTried_ = false;     // the glove offer's video was asked for
    bool partsDue_ = false;            // the next close-up view plays the parts
    int visitStep_ = 0;                // where a car-view visit is (0: none)
    float visitWait_ = 0;              // seconds at that step
    int visitedAtLevel_ = -1;          // the looping counter of the last visit
    int visits_ = 0;
    int gloveStep_ = 0;                // where a glove change is (0: none)
    float gloveWait_ = 0;              // seconds at that step
    int glovedAtLevel_ = -1;           // the looping counter of the last glove change
    int gloveTarget_ = -1;             // the skin it is putting on

    // The race and the chest room (their own files).
    struct BonusPlay;
    std::unique_ptr<BonusPlay> bonus_;
};

// Adds the bot to a world; it plays from the next frame on.
AutoplayBot& InstallAutoplayBot(eng::World& world, AutoplayBot::Options options);

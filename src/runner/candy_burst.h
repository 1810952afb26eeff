#pragma once
// The burst of coins that flies into the money counter: coins pop out around
// the start waypoint one after another, then each flies to the end waypoint
// and shrinks away, and the burst object switches itself off.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace eng {
class Animator;
template <class T>
class ComponentType;
}  // namespace eng

class CandyBurst : public eng::Component {
public:
    static constexpr int kPlayCoins = 15;  // coins of one Play()
    static constexpr int kMaxCoins = 30;   // a burst never shows more

    eng::Ref<eng::GameObject> spawnPoint;     // where each coin appears
    eng::Ref<eng::GameObject> startWaypoint;  // the burst spreads around it
    eng::Ref<eng::GameObject> endWaypoint;    // where the coins fly to
    std::vector<eng::Ref<eng::GameObject>> candies;  // the coin images
    std::vector<eng::Ref<eng::Animator>> candiesAnimators;
    eng::RoutineId _startBurst = 0;  // the running burst routine

    void Awake() override;

    // Activates the burst object and bursts kPlayCoins coins.
    void Play();
    void StartBurst(int coinsCount);
    // candyMooveDelay is accepted and unused: the coins leave 0.04 s apart.
    eng::Routine BurstOut(int coinsCount, float maxBurstDistance, float candyMooveDelay);
    // Every coin of the array flies to the end waypoint, 0.03 s apart; then
    // the burst object is switched off.
    eng::Routine MoveAllCandies();
    void MoveCandy(eng::GameObject* candy);
    // Stops both routines; every coin loses its tweens, scale 0, no rotation.
    void ResetElement();
    void DisableObject();

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<CandyBurst>& t);

private:
    eng::RoutineId moveRoutine_ = 0;
};

/*
 * Plays a coin burst in two chained coroutines. Play switches the object on and starts BurstOut,
 * which scatters coins one by one around the start waypoint and then starts MoveAllCandies, which
 * sends them to the end waypoint and switches the object off. The stages share the candies list
 * and keep separate routine handles, so ResetElement can stop either one and return the coins to
 * zero scale.
 */
#include "runner/candy_burst.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/tween.h"

namespace {

constexpr float kMaxBurstDistance = 150;  // pixels around the start waypoint
constexpr float kGrowSeconds = 0.15f;
constexpr float kSpreadSeconds = 0.05f;
constexpr float kBurstGapSeconds = 0.04f;
constexpr float kBeforeMoveSeconds = 0.05f;
constexpr float kMoveGapSeconds = 0.03f;
// Longer than kShrinkSeconds, so the shrink of the last coin sent has time to end before
// MoveAllCandies switches the object off.
constexpr float kAfterMoveSeconds = 0.81f;
constexpr float kFlySeconds = 0.3f;
constexpr float kShrinkSeconds = 0.8f;

}  // namespace

// Null entries and coins without an animator are skipped, so an index into candiesAnimators need
// not match the same index in candies.
void CandyBurst::Awake() {
    candiesAnimators.clear();
    for (const auto& ref : candies)
        if (eng::GameObject* coin = ref.get())
            if (auto* animator = coin->GetComponentInChildren<eng::Animator>(true)) candiesAnimators.emplace_back(animator);
}

void CandyBurst::Play() {
    // A finished burst leaves the object inactive, so a replay has to switch it on again first.
    gameObject()->SetActive(true);
    StartBurst(kPlayCoins);
}

void CandyBurst::StartBurst(int coinsCount) {
    _startBurst = StartCoroutine(BurstOut(coinsCount, kMaxBurstDistance, 0));
}

eng::Routine CandyBurst::BurstOut(int coinsCount, float maxBurstDistance, float /*candyMooveDelay*/) {
    // The smallest of the three wins: a request for 50 with 12 coins listed bursts 12. A zero or
    // negative request bursts none, yet the move stage still follows.
    const int n = std::min({coinsCount, kMaxCoins, static_cast<int>(candies.size())});
    for (int i = 0; i < n; ++i) {
        eng::GameObject* coin = candies[static_cast<size_t>(i)].get();
        if (!coin) continue;
        if (eng::GameObject* spawn = spawnPoint.get()) coin->transform().SetPosition(spawn->transform().position());
        const float dx = eng::random().Range(-maxBurstDistance, maxBurstDistance);
        // At a distance of 150 the vertical offset stays within -135 to 135, a little flatter than
        // the sideways spread.
        const float dy = eng::random().Range(15 - maxBurstDistance, maxBurstDistance - 15);
        coin->SetActive(true);
        eng::Tween::Scale(coin->transform(), eng::Vector3{1, 1, 1}, kGrowSeconds).SetEase(eng::Ease::OutElastic);
        eng::Vector3 start = startWaypoint ? startWaypoint->transform().localPosition() : eng::Vector3{};
        eng::Tween::LocalMove(coin->transform(), {start.x + dx, start.y + dy, 0}, kSpreadSeconds);
        co_await eng::WaitForSeconds{kBurstGapSeconds};
    }
    co_await eng::WaitForSeconds{kBeforeMoveSeconds};
    moveRoutine_ = StartCoroutine("MoveAllCandies");
}

eng::Routine CandyBurst::MoveAllCandies() {
    for (size_t i = 0; i < candies.size(); ++i) {
        MoveCandy(candies[i].get());
        co_await eng::WaitForSeconds{kMoveGapSeconds};
    }
    co_await eng::WaitForSeconds{kAfterMoveSeconds};
    gameObject()->SetActive(false);
}

void CandyBurst::MoveCandy(eng::GameObject* candy) {
    if (!candy) return;
    // The tween callbacks run later, so they hold Refs and test them again then, rather than
    // keeping raw pointers to a coin or burst that may be gone.
    eng::Ref<eng::GameObject> coin(candy);
    eng::Ref<CandyBurst> self(this);
    eng::Vector3 end = endWaypoint ? endWaypoint->transform().position() : candy->transform().position();
    eng::Tween::Move(candy->transform(), end, kFlySeconds).SetEase(eng::Ease::Linear).OnComplete([coin] {
        if (eng::GameObject* c = coin.get()) c->SetActive(false);
    });
    eng::Tween::Scale(candy->transform(), 0.0f, kShrinkSeconds).OnComplete([self] {
        if (CandyBurst* burst = self.get()) burst->DisableObject();
    });
}

void CandyBurst::ResetElement() {
    // The routines stop before the tweens are killed, so neither can start new ones afterwards.
    // Each kill comes before its coin's scale is zeroed, or a running tween would overwrite it.
    // Positions are left alone because BurstOut places coins at the spawn point when one is set.
    StopCoroutine(_startBurst);
    StopCoroutine(moveRoutine_);
    _startBurst = moveRoutine_ = 0;
    for (const auto& ref : candies) {
        eng::GameObject* coin = ref.get();
        if (!coin) continue;
        eng::Tween::Kill(coin->transform());
        coin->transform().SetLocalScale({0, 0, 0});
        coin->transform().SetLocalRotation(eng::Quaternion{});
    }
}

void CandyBurst::DisableObject() { gameObject()->SetActive(false); }

void CandyBurst::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "spawnPoint", spawnPoint);
    eng::Field(v, "startWaypoint", startWaypoint);
    eng::Field(v, "endWaypoint", endWaypoint);
    eng::Field(v, "candies", candies);
}

void CandyBurst::CheckRules(eng::RuleChecker& r) const {
    r.NotEmpty(candies, "candies");
    r.Require(candies.size() <= kMaxCoins, "candies", "a burst shows at most 30 coins");
}

void CandyBurst::Declare(eng::ComponentType<CandyBurst>& t) {
    t.Op("Play", &CandyBurst::Play);
    t.Op("StartBurst", &CandyBurst::StartBurst);
    t.Op("ResetElement", &CandyBurst::ResetElement);
    t.Op("DisableObject", &CandyBurst::DisableObject);
    // BurstOut starts this routine by its string name, so the two spellings must stay the same.
    t.Routine("MoveAllCandies", &CandyBurst::MoveAllCandies);
}

/*
 * Pops a row of sprites one after another. Start schedules Cagir, which builds one paused sequence
 * per animated slot and sets ListInit; until then Update does nothing. After that Update acts as a
 * timer, restarting the sequence at SlotIndex and moving on, wrapping at the end of SpriteObjects.
 */
#include "level_end/random_car_effect.h"

#include "platform/registry.h"
#include "platform/scheduler.h"
#include "platform/time.h"

namespace {
constexpr float kFirstDelay = 1.0f;  // seconds from start to building the pops
constexpr float kHold = 1.0f;        // seconds a popped sprite stays at full size
}  // namespace

void RandomCarEffect::Start() { Invoke("Cagir", kFirstDelay); }

void RandomCarEffect::Cagir() {
    eng::SequenceHandle* slots[kAnimatedSprites] = {&seq1, &seq2, &seq3, &seq4};
    Seqs.clear();
    for (int k = 0; k < kAnimatedSprites; ++k) {
        eng::SequenceHandle& s = *slots[k];
        // Cagir can run again, and sequences without auto-kill would otherwise linger.
        s.Kill();
        s = eng::Tween::Sequence(this);
        // A missing sprite still gets an empty sequence, so positions in Seqs match those in
        // SpriteObjects.
        if (static_cast<size_t>(k) < SpriteObjects.size())
            if (eng::GameObject* sprite = SpriteObjects[static_cast<size_t>(k)].get()) {
                s.Append(eng::Tween::Scale(sprite->transform(), 1.0f, SequenceSpeed))
                    .AppendInterval(kHold)
                    .Append(eng::Tween::Scale(sprite->transform(), 0.0f, SequenceSpeed));
            }
        // Auto-kill is off so that a finished sequence can be restarted on its next turn.
        s.SetEase(eng::Ease::OutBack).SetAutoKill(false).Pause();
        Seqs.push_back(s);
    }
    ListInit = true;
}

void RandomCarEffect::Update() {
    if (!ListInit) return;
    FreqTimeCounter += eng::time().deltaTime;
    if (FreqTimeCounter + eng::kStepTolerance < ChangeFrequence) return;
    if (SlotIndex >= 0 && static_cast<size_t>(SlotIndex) < Seqs.size()) Seqs[static_cast<size_t>(SlotIndex)].Restart();
    // The wrap follows the sprite count, not Seqs: with six sprites, slots 4 and 5 pass without a
    // pop.
    ++SlotIndex;
    if (SlotIndex >= static_cast<int>(SpriteObjects.size())) SlotIndex = 0;
    FreqTimeCounter = 0;
}

void RandomCarEffect::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "parentObject", parentObject);
    eng::Field(v, "SlotIndex", SlotIndex);
    eng::Field(v, "SpriteObjects", SpriteObjects);
    eng::Field(v, "ChangeFrequence", ChangeFrequence);
    eng::Field(v, "FreqTimeCounter", FreqTimeCounter);
    eng::Field(v, "ListInit", ListInit);
    eng::Field(v, "SequenceSpeed", SequenceSpeed);
}

void RandomCarEffect::CheckRules(eng::RuleChecker& r) const {
    // At 0 or below, Update would restart a sequence on every frame.
    r.Require(ChangeFrequence > 0, "ChangeFrequence", "must be above 0");
    r.Require(SequenceSpeed >= 0, "SequenceSpeed", "must not be negative");
}

void RandomCarEffect::Declare(eng::ComponentType<RandomCarEffect>& t) { t.Op("Cagir", &RandomCarEffect::Cagir); }

#pragma once
// Decorative level-end sprites that pop in turn: each of the first four
// sprites has a paused pop sequence (grow, hold 1 s, shrink), restarted one
// after the other every ChangeFrequence seconds.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace eng {
template <class T>
class ComponentType;
}

class RandomCarEffect : public eng::Component {
public:
    static constexpr int kAnimatedSprites = 4;

    eng::Ref<eng::GameObject> parentObject;
    int SlotIndex = 0;                                // the sprite to pop next
    std::vector<eng::Ref<eng::GameObject>> SpriteObjects;
    float ChangeFrequence = 1;                        // seconds between pops
    float FreqTimeCounter = 0;                        // seconds since the last pop
    eng::SequenceHandle seq1, seq2, seq3, seq4;
    std::vector<eng::SequenceHandle> Seqs;            // seq1 ... seq4
    bool ListInit = false;
    float SequenceSpeed = 0.3f;                       // seconds of each scale step

    void Start() override;
    void Update() override;
    // Builds the pop sequences (1 s after start).
    void Cagir();

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<RandomCarEffect>& t);
};

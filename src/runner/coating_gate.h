#pragma once
// An interior-coating gate: passing it shows coating coatingIndex on the
// held car. It tags its own object "CoatingGate" when it starts, so the
// editor need not.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
class SpriteRenderer;
class Text;
}  // namespace eng

class CoatingGate : public eng::Component {
public:
    static constexpr const char* kTag = "CoatingGate";

    eng::Ref<eng::SpriteRenderer> gateSpriteRenderer;
    std::vector<std::string> spriteList;  // pictures by coating index
    int coatingIndex = 0;
    eng::Ref<eng::Text> coatingText;

    // The label of a coating index: 0 "皮革内饰", 1 "粉色内饰", 2 "内饰"; empty
    // for any other index (the label then stays as made in the editor).
    static std::string Label(int coatingIndex);

    // Tag, picture (when spriteList has one for the index) and label.
    void Start() override;

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
};

/*
 * Tags the gate's object at start and dresses it by coatingIndex: the picture comes from
 * spriteList, the text from a fixed table.
 */
#include "runner/coating_gate.h"

#include "platform/render.h"
#include "platform/ui.h"

std::string CoatingGate::Label(int coatingIndex) {
    switch (coatingIndex) {
        case 0: return "皮革内饰";
        case 1: return "粉色内饰";
        case 2: return "内饰";
        default: return {};
    }
}

void CoatingGate::Start() {
    gameObject()->SetTag(kTag);
    if (eng::SpriteRenderer* sprite = gateSpriteRenderer.get())
        if (coatingIndex >= 0 && static_cast<size_t>(coatingIndex) < spriteList.size())
            sprite->SetSprite(spriteList[static_cast<size_t>(coatingIndex)]);
    // Picture and label have separate limits: with four pictures, index 3 changes the picture but
    // gets an empty label, so the authored text stays.
    const std::string label = Label(coatingIndex);
    if (eng::Text* text = coatingText.get(); text && !label.empty()) text->SetText(label);
}

void CoatingGate::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "gateSpriteRenderer", gateSpriteRenderer);
    eng::Field(v, "spriteList", spriteList);
    eng::Field(v, "coatingIndex", coatingIndex);
    eng::Field(v, "coatingText", coatingText);
}

void CoatingGate::CheckRules(eng::RuleChecker& r) const {
    r.Require(coatingIndex >= 0, "coatingIndex", "must not be negative");
}

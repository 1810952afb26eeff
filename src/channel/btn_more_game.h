#pragma once
// The more-games button: on an oppo channel whose SDK supports a more-games
// page, a press opens it; everywhere else the button's object removes itself
// on creation. (The game has no editor build, so no editor exception.)
#include "platform/fields.h"
#include "platform/object.h"

class BtnMoreGame : public eng::Component {
public:
    void Awake() override;
    void CheckRules(eng::RuleChecker& r) const override;
};

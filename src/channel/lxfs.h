#pragma once
// The contact line: on creation, sets the text label on its object to this
// run's channel entry's "contact_us" from "gameconfig.json", or to the
// empty text while no file was read (offline at start) or the entry has no
// contact line.
#include "platform/fields.h"
#include "platform/object.h"

class LXFS : public eng::Component {
public:
    void Awake() override;
    void CheckRules(eng::RuleChecker& r) const override;
};

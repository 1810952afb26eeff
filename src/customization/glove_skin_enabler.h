#pragma once
// Shows or hides the glove panel's entry button by the remote switch
// SKIN_RV_ON, each time its object is enabled: shown is alpha 1,
// interactable and catching touches; hidden is none of them.
#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
class CanvasGroup;
}

class GloveSkinEnabler : public eng::Component {
public:
    eng::Ref<eng::CanvasGroup> gloveCanvas;  // the entry button's group
    bool gloveSkinEnabled = true;

    void OnEnable() override;
    void VisitFields(eng::FieldVisitor& v) override;
};

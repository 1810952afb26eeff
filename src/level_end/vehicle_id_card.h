#pragma once
// The revealed car's ID card on the podium: its name, its worth and the
// share of players said to own the same model.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
class CanvasGroup;
class Text;
}  // namespace eng

class VehicleIDCard : public eng::Component {
public:
    eng::Ref<eng::CanvasGroup> cardGroup;
    eng::Ref<eng::Text> carName;
    eng::Ref<eng::Text> carValue;
    eng::Ref<eng::Text> perecentage;

    // Fills the card for the car on the podium and shows it (it never
    // takes touches).
    void SetupCard();
    void DisableCard();
    // "12.5% 人拥有同款车型": the share in its shortest exact decimal form.
    static std::string PercentageText(float percentage);

    void VisitFields(eng::FieldVisitor& v) override;
};

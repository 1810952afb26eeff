#pragma once
// The value and resale upgrades of the start screen. For now the values
// both upgrades lead to: the run's starting worth (initialValueGiven times
// the value level times the remote value scale) and the resale multiplier of
// level-end sales (initial amount plus one step per resale level). The
// buttons and their prices arrive with the upgrades; the game flow already
// calls InitializeButtons on every level load.
#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
}

class UpgradeController : public eng::Component {
public:
    float initialValueGiven = 1000;               // starting worth per value level
    float resellerMultiplierInitialAmount = 1;    // resale multiplier at level 0
    float resellerMultiplierIncreaseAmount = 0.1f;  // added per resale level
    float currentValue = 0;                       // runtime: the run's starting worth
    float currentResellerMultiplier = 1;          // runtime: level-end sales pay this times the worth

    void Awake() override;
    // Recomputes the values from the saved levels ("ValueUpgradeLevel",
    // "ResellerUpgradeLevel"; negative ones read as 0).
    void InitializeButtons(bool fromUpgrade);
    // The live player's run starts at currentValue (nothing until the value
    // upgrade can be bought: every run starts at 0).
    void UpdatePlayer();
    // The live player's run starts at twice currentValue (the doubled-worth video).
    void UpdateDoubleWorthPlayer();

    void VisitFields(eng::FieldVisitor& v) override;

private:
    void SetPlayerWorth(float worth);
};

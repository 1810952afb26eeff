#pragma once
// The player's two persistent amounts: money ("GlobalMoney", what can be
// spent) and net worth ("NetWorth", the summed value of the kept cars). The
// store is the source of truth: every read goes to it and refreshes the
// cached field. Money increases are shown as a count-up: the old text holds
// for one second, then counts up over 0.8 s; a decrease shows at once.
#include <cstdint>
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
}

class EconomyManager : public eng::Component {
public:
    static constexpr float kInitialMoney = 5000;
    static constexpr float kCountUpDelay = 1.0f;     // seconds the old text holds
    static constexpr float kCountUpDuration = 0.8f;  // seconds of the count-up

    // Money writes made through this class since start: a change of the
    // stored money that no write explains is a fault the monkey soak reports.
    static inline uint64_t moneyWrites = 0;

    float globalMoney = 0;       // last money read from or written to the store
    float netWorth = 0;          // last net worth read from or written to the store
    float tweenStartValue = 0;   // the count-up's current value
    float tweenTargetValue = 0;  // the count-up's target

    float GlobalMoney();
    // Starts the count-up from the cached money, then stores the new value.
    void SetGlobalMoney(float value);
    float NetWorth();
    // Stores the value and refreshes the money text.
    void SetNetWorth(float value);

    void EarnMoney(float carPrice);
    // A showroom sale: money up, net worth down, never below 0.
    void SellCar(float carPrice);
    void MulitleSellCar(float sellPrice, float MulitleSellPrice);
    void KeepCar(float carPrice);
    // The starting money, once per install.
    void GiveInitialMoney();

    void UpdateMoney();
    void UpdateNetWorth();
    void UpdateWorths(float x);
    void IncreaseMoney(float startingMoney, float targetMoney);
    void LateStartTween();

    // Money text: whole numbers below 1000, then at most one decimal with
    // "K", at most two with "M", "-" before negatives; "." always.
    static std::string FormatString(float amount);
    static std::string GetFormattedString(float money) { return FormatString(money); }
    // The stored money and net worth, formatted.
    std::string GetFormattedMoney() { return FormatString(GlobalMoney()); }
    std::string GetFormattedNetWorth() { return FormatString(NetWorth()); }

    void Start() override;
    static void Declare(eng::ComponentType<EconomyManager>& t);

private:
    void SetNetWorthText();
};

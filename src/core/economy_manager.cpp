/*
 * Keeps the player's money and net worth in the store and mirrors them in the UI texts. Changes
 * are read-modify-write: a method reads the stored amount, which also refreshes the cached field,
 * and passes the new total to a setter. SetGlobalMoney uses that cached field as the start of the
 * count-up, which then runs through IncreaseMoney, a delayed LateStartTween and a tween that
 * rewrites the text.
 */
#include "core/economy_manager.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/number_format.h"
#include "core/pref_store.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "ui/ui_manager.h"

namespace {

constexpr const char* kMoneyKey = "GlobalMoney";
constexpr const char* kNetWorthKey = "NetWorth";
constexpr const char* kGrantKey = "MoneyGivenAtStart";

UIManager* Ui() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->uiManager.get() : nullptr;
}

void SetMoneyText(const std::string& s) {
    if (UIManager* ui = Ui())
        if (eng::Text* t = ui->moneyText.get()) t->SetText(s);
}

}  // namespace

float EconomyManager::GlobalMoney() {
    globalMoney = PrefStore::GetFloat(kMoneyKey);
    return globalMoney;
}

void EconomyManager::SetGlobalMoney(float value) {
    // Must run before the cache is overwritten, since the old value is the count-up's start:
    // earning 1200 on top of 5000 counts from 5000 to 6200.
    IncreaseMoney(globalMoney, value);
    globalMoney = value;
    ++moneyWrites;
    PrefStore::SetFloat(kMoneyKey, value);
}

float EconomyManager::NetWorth() {
    netWorth = PrefStore::GetFloat(kNetWorthKey);
    return netWorth;
}

void EconomyManager::SetNetWorth(float value) {
    netWorth = value;
    PrefStore::SetFloat(kNetWorthKey, value);
    // Only the money text is refreshed here; callers that change net worth follow up with
    // SetNetWorthText.
    UpdateMoney();
}

void EconomyManager::EarnMoney(float carPrice) { SetGlobalMoney(GlobalMoney() + carPrice); }

void EconomyManager::SellCar(float carPrice) { MulitleSellCar(carPrice, carPrice); }

// The two prices differ when a sale pays a multiple: with sellPrice 2000 and MulitleSellPrice
// 4000, money 5000 becomes 9000, while net worth 1500 drops to -500 and is then raised to 0.
void EconomyManager::MulitleSellCar(float sellPrice, float MulitleSellPrice) {
    eng::StoreTransaction sale;  // money and net worth change together
    SetGlobalMoney(GlobalMoney() + MulitleSellPrice);
    SetNetWorth(NetWorth() - sellPrice);
    if (NetWorth() < 0) SetNetWorth(0);
    SetNetWorthText();
}

void EconomyManager::KeepCar(float carPrice) {
    SetNetWorth(NetWorth() + carPrice);
    SetNetWorthText();
}

void EconomyManager::GiveInitialMoney() {
    if (PrefStore::GetInt(kGrantKey) != 0) return;
    eng::StoreTransaction grant;  // the money and its "granted" flag together: never twice
    SetGlobalMoney(GlobalMoney() + kInitialMoney);
    PrefStore::SetInt(kGrantKey, 1);
}

void EconomyManager::UpdateMoney() { SetMoneyText(FormatString(GlobalMoney())); }

void EconomyManager::UpdateNetWorth() { SetNetWorthText(); }

void EconomyManager::UpdateWorths(float x) { SetMoneyText(FormatString(x)); }

void EconomyManager::SetNetWorthText() {
    std::string text = FormatString(NetWorth());
    if (UIManager* ui = Ui())
        if (eng::Text* t = ui->networthText.get()) t->SetText(text);
}

void EconomyManager::IncreaseMoney(float startingMoney, float targetMoney) {
    tweenStartValue = startingMoney;
    tweenTargetValue = targetMoney;
    // An increase leaves the old text standing until LateStartTween runs; a decrease is written
    // now, and LateStartTween then finds nothing to count.
    if (startingMoney > targetMoney) SetMoneyText(FormatString(targetMoney));
    Invoke("LateStartTween", kCountUpDelay);
}

void EconomyManager::LateStartTween() {
    GlobalMoney();
    // Written as a negated less-than so that a NaN on either side also ends here.
    if (!(tweenStartValue < tweenTargetValue)) return;
    // The tween advances tweenStartValue itself, so the field serves as both the start and the
    // value shown on each update.
    eng::Tween::Float(this, &tweenStartValue, tweenTargetValue, kCountUpDuration)
        .OnUpdate([this] { UpdateWorths(tweenStartValue); });
}

// Picks the unit from the magnitude and puts the sign back last: 999 stays whole, 1500 gives
// "1.5K", -2500000 gives "-2.5M". NaN and infinities show as "0".
std::string EconomyManager::FormatString(float amount) {
    if (!std::isfinite(amount)) return "0";
    float a = std::fabs(amount);
    std::string text;
    if (a >= 1000 && a < 1000000) text = numfmt::Scaled(a, 3, 1) + "K";
    else if (a >= 1000000) text = numfmt::Scaled(a, 6, 2) + "M";
    else text = numfmt::Scaled(a, 0, 0);
    return amount < 0 ? "-" + text : text;
}

void EconomyManager::Start() {
    // The grant comes before the texts are written, so a first run shows the starting money and
    // not 0.
    GiveInitialMoney();
    SetMoneyText(FormatString(GlobalMoney()));
    SetNetWorthText();
}

void EconomyManager::Declare(eng::ComponentType<EconomyManager>& t) {
    // "LateStartTween" is also the string IncreaseMoney passes to Invoke; keep the two the same.
    t.Op("LateStartTween", &EconomyManager::LateStartTween)
        .Op("UpdateMoney", &EconomyManager::UpdateMoney)
        .Op("UpdateNetWorth", &EconomyManager::UpdateNetWorth);
}

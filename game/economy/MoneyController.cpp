/*
 * Changes the balance, shows it and formats amounts. AddMoney and RemoveMoney both store a clamped
 * result and then refresh the display, but only AddMoney raises an event. RemoveMoney does not
 * check the funds, so a buyer asks CanBuy first, as Barrack does.
 */
#include "game/economy/MoneyController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Invariant.h"
#include "game/economy/BuyFeedback.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace game {

MoneyController* MoneyController::instance = nullptr;

void MoneyController::Initialize() {
    instance = this;
    UpdateText();
}

void MoneyController::OnDestroyed() {
    // Another controller may have become the instance since; it must not be cleared by this one.
    if (instance == this) instance = nullptr;
}

int32_t MoneyController::Balance() const {
    return money_.Get().Value();
}

namespace {

// The balance stops at the ends of its range rather than wrapping round to the other sign.
int32_t Saturate(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

}  // namespace

void MoneyController::AddMoney(int32_t amount) {
    // Widened before adding: 2147483647 + 1 stays at 2147483647 instead of overflowing.
    money_.Get().Value(Saturate(int64_t(Balance()) + amount));
    UpdateText();
    if (amount > 0) onEarned.Invoke(amount);
}

void MoneyController::RemoveMoney(int32_t amount) {
    money_.Get().Value(Saturate(int64_t(Balance()) - amount));
    UpdateText();
}

bool MoneyController::CanBuy(int32_t cost) const {
    return Balance() >= cost;
}

void MoneyController::UpdateText() {
    if (counter) counter->Show(Balance());
    if (moneyText) moneyText->text(FormatMoney(Balance()));
}

std::string MoneyController::FormatMoney(int32_t amount) {
    // Negative amounts leave here too, unshortened.
    if (amount <= 999) return engine::Invariant::FormatInt(amount);
    float divisor = 1000;
    const char* suffix = "K";
    if (amount >= 1000000000) {
        divisor = 1000000000;
        suffix = "B";
    } else if (amount >= 1000000) {
        divisor = 1000000;
        suffix = "M";
    }
    const float x = float(amount) / divisor;
    // 123456 gives x = 123.456 and is cut to 123K; 1500 gives x = 1.5 and goes on to FormatFixed.
    if (x >= 100) return engine::Invariant::FormatFloat(std::floor(x)) + suffix;
    return engine::Invariant::FormatFixed(x, 1, 7) + suffix;
}

}  // namespace game

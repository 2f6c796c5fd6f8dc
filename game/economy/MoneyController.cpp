#include "game/economy/MoneyController.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/core/Invariant.h"
#include "engine/core/Log.h"
#include "game/economy/BuyFeedback.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace game {

MoneyController* MoneyController::instance = nullptr;

void MoneyController::Initialize() {
    instance = this;
    // No purchase spends below 0: a negative balance comes from an edited or broken save.
    if (const int32_t saved = Balance(); saved < 0) {
        engine::Log::Error("MoneyController: the saved balance " + std::to_string(saved) +
                           " is below 0; using 0.");
        money_.Get().Value(0);
    }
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
    if (amount <= 999) return engine::Invariant::FormatInt(amount);
    struct Unit {
        float divisor;
        const char* suffix;
    };
    static constexpr Unit kUnits[] = {{1000, "K"}, {1000000, "M"}, {1000000000, "B"}};
    size_t unit = amount >= 1000000000 ? 2 : amount >= 1000000 ? 1 : 0;
    float x = float(amount) / kUnits[unit].divisor;
    // The float rounds the amounts just below a billion up to it: 999,999,968 must not read
    // "1000M".
    if (x >= 1000 && unit + 1 < std::size(kUnits)) {
        ++unit;
        x = float(amount) / kUnits[unit].divisor;
    }
    if (x >= 100) return engine::Invariant::FormatFloat(std::floor(x)) + kUnits[unit].suffix;
    return engine::Invariant::FormatFixed(x, 1, 7) + kUnits[unit].suffix;
}

}  // namespace game

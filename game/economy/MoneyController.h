#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "game/economy/Context.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/SaveStore.h"

namespace game {

class MoneyCounter;

// The player's money: the saved "money" item, shown in the money label, or through the
// counter when the scene gives one.
class MoneyController : public Context {
public:
    static MoneyController* instance;
    // Raised with every sum added to the balance.
    static inline engine::Event<int32_t> onEarned;
    engine::Text* moneyText = nullptr;
    MoneyCounter* counter = nullptr;

    void Initialize() override;
    void AddMoney(int32_t amount);
    // Does not check the balance: callers ask CanBuy first.
    void RemoveMoney(int32_t amount);
    bool CanBuy(int32_t cost) const;
    // Shows the saved balance, after something wrote it without the controller.
    void Refresh() { UpdateText(); }
    int32_t Balance() const;
    // The short form of every sum shown: "999", "1.5K", "100K", "999K", "2.1B".
    static std::string FormatMoney(int32_t amount);

protected:
    void OnDestroyed() override;

private:
    void UpdateText();
    // Every buy button asks for the balance every frame.
    Vorn::SaveStore::KeptItem<Vorn::SaveStore::ItemInt> money_{Vorn::SaveStore::Int,
                                                               Vorn::Key_Save::money};
};

}  // namespace game

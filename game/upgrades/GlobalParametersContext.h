#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/data/GlobalParameters.h"
#include "game/economy/Context.h"

namespace game {

// The working parameters of the running game scene: copies of the asset's parameters at
// their saved levels. Lookups, upgrades and their notices go through the static operations.
class GlobalParametersContext : public Context {
public:
    using Callback = std::function<void(float)>;

    static GlobalParametersContext* instance;
    const GlobalParameters* so = nullptr;
    std::vector<Parameter> parameters;

    void Initialize() override;
    // The working parameter of that key, or nullptr.
    Parameter* GetParameter(const std::string& key);

    // A callback is identified by its receiver and operation (engine::CallbackId).
    static void SubscribeOnUpgrade(const std::string& key, engine::CallbackId id, Callback cb);
    static void UnsubscribeOnUpgrade(const std::string& key, const engine::CallbackId& id);
    template <typename T>
    static void SubscribeOnUpgrade(const std::string& key, T* receiver, void (T::*op)(float)) {
        SubscribeOnUpgrade(key, engine::CallbackId::Member(receiver, op),
                           [receiver, op](float v) { (receiver->*op)(v); });
    }
    template <typename T>
    static void UnsubscribeOnUpgrade(const std::string& key, T* receiver, void (T::*op)(float)) {
        UnsubscribeOnUpgrade(key, engine::CallbackId::Member(receiver, op));
    }

    static float GetValue(const std::string& key, float defaultValue);
    template <typename T>
    static float GetValue(const std::string& key, T* receiver, void (T::*op)(float),
                          float defaultValue) {
        float value = GetValue(key, defaultValue);
        SubscribeOnUpgrade(key, receiver, op);
        return value;
    }
    static float GetValueDifference(const std::string& key, float defaultValue);
    static int32_t GetParameterCost(const std::string& key);
    // One level up and every level written to the saves. At the last level nothing changes.
    static void UpgradeValue(const std::string& key);
    static void SaveAll();
    static void LoadAll();

protected:
    void OnDestroyed() override;

private:
    static Parameter* TryGet(const std::string& key);
};

}  // namespace game

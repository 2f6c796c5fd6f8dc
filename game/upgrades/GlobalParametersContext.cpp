/*
 * Holds the scene's working parameters behind static calls that find the current instance through
 * TryGet. Initialize fills the list and restores the saved levels; a purchase goes through
 * UpgradeValue, which then writes every level. With no instance or an unknown key, value lookups
 * return the caller's default and subscriptions do nothing.
 */
#include "game/upgrades/GlobalParametersContext.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "vorn/saves/Saves.h"

namespace game {

GlobalParametersContext* GlobalParametersContext::instance = nullptr;

void GlobalParametersContext::Initialize() {
    // Set before LoadAll, which reaches the parameters only through `instance`.
    instance = this;
    parameters.clear();
    if (so) so->GetParameters(parameters);
    LoadAll();
}

void GlobalParametersContext::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

// The pointer leads into `parameters`, so it must not be kept past an Initialize, which refills
// the vector. With duplicate keys the first one wins.
Parameter* GlobalParametersContext::GetParameter(const std::string& key) {
    if (key.empty()) return nullptr;
    for (auto& p : parameters)
        if (p.key == key) return &p;
    return nullptr;
}

Parameter* GlobalParametersContext::TryGet(const std::string& key) {
    return instance ? instance->GetParameter(key) : nullptr;
}

void GlobalParametersContext::SubscribeOnUpgrade(const std::string& key, engine::CallbackId id,
                                                 Callback cb) {
    // A subscription made before any Initialize finds no parameter and is dropped silently.
    if (Parameter* p = TryGet(key)) p->OnUpgrade.Add(std::move(id), std::move(cb));
}

void GlobalParametersContext::UnsubscribeOnUpgrade(const std::string& key,
                                                   const engine::CallbackId& id) {
    if (Parameter* p = TryGet(key)) p->OnUpgrade.Remove(id);
}

float GlobalParametersContext::GetValue(const std::string& key, float defaultValue) {
    Parameter* p = TryGet(key);
    return p ? p->currentValue : defaultValue;
}

float GlobalParametersContext::GetValueDifference(const std::string& key, float defaultValue) {
    Parameter* p = TryGet(key);
    return p ? p->GetDifference() : defaultValue;
}

int32_t GlobalParametersContext::GetParameterCost(const std::string& key) {
    Parameter* p = TryGet(key);
    // -1 tells an unknown key from a cost of 0.
    return p ? p->GetCost() : -1;
}

void GlobalParametersContext::UpgradeValue(const std::string& key) {
    Parameter* p = TryGet(key);
    if (p && !p->Upgrade()) return;  // at the last level: nothing to buy, nothing to write
    SaveAll();
}

void GlobalParametersContext::SaveAll() {
    if (!instance) return;
    for (const auto& p : instance->parameters) Vorn::Saves::Int[p.key].Value(p.level);
}

void GlobalParametersContext::LoadAll() {
    if (!instance) return;
    for (auto& p : instance->parameters) {
        const int32_t saved = Vorn::Saves::Int[p.key].Value();
        p.SetLevel(saved);
        // SetLevel may settle on another level than the one asked for, so the level is read back;
        // a difference means the saved one was not accepted.
        if (p.level == saved) continue;
        engine::Log::Error("Parameter " + p.key + ": the saved level " + std::to_string(saved) +
                           " is outside 0.." + std::to_string(p.LastLevel()) + "; using level " +
                           std::to_string(p.level) + ".");
        // The save says what is played, or the next start finds the same fault.
        Vorn::Saves::Int[p.key].Value(p.level);
    }
}

}  // namespace game

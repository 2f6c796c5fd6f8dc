#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace game {

// An upgradable number: values and prices by level and the current level. Working copies
// share the lists of the parameter they were copied from.
class Parameter {
public:
    using Values = std::shared_ptr<const std::vector<float>>;
    using Costs = std::shared_ptr<const std::vector<int32_t>>;

    Parameter(Values values, int32_t level, Costs cost, std::string name);
    // A working copy: same key, level and lists; no subscribers.
    Parameter(const Parameter& parameter);
    Parameter& operator=(const Parameter& parameter);

    std::string key;
    float currentValue = 0;
    int32_t level = 0;
    Values values;
    Costs cost;
    engine::Event<float> OnUpgrade;

    int32_t LastLevel() const { return int32_t(values->size()) - 1; }
    bool AtLastLevel() const { return level >= LastLevel(); }
    // The price of the next upgrade.
    int32_t GetCost() const;
    // The gain of the next upgrade; 0 at the last level, which has no next one.
    float GetDifference() const;
    // Sets the level, held inside the lists; raises nothing.
    void SetLevel(int32_t level);
    int32_t GetLevel() const { return level; }
    // Goes one level up and raises OnUpgrade with the new value. At the last level nothing
    // changes and false is returned.
    bool Upgrade();
};

}  // namespace game

/*
 * Keeps a level and its cached value in step with shared lists. Level changes end in SetLevel,
 * which clamps, so the index it uses is valid.
 */
#include "game/data/Parameter.h"

#include <algorithm>

namespace game {

Parameter::Parameter(Values values_, int32_t level_, Costs cost_, std::string name)
    : key(std::move(name)), values(std::move(values_)), cost(std::move(cost_)) {
    SetLevel(level_);
}

Parameter::Parameter(const Parameter& p)
    : key(p.key), level(p.level), values(p.values), cost(p.cost) {
    SetLevel(p.level);
}

Parameter& Parameter::operator=(const Parameter& p) {
    if (this != &p) {
        key = p.key;
        values = p.values;
        cost = p.cost;
        // Assignment drops the target's own subscribers; a listener has to subscribe again
        // afterwards.
        OnUpgrade.Clear();
        SetLevel(p.level);
    }
    return *this;
}

int32_t Parameter::GetCost() const {
    if (cost->empty()) return 0;
    // The price list may be shorter than the value list; levels past its end use the last price.
    return (*cost)[size_t(std::clamp(level, 0, int32_t(cost->size()) - 1))];
}

float Parameter::GetDifference() const {
    if (AtLastLevel()) return 0;
    return (*values)[size_t(level + 1)] - (*values)[size_t(level)];
}

void Parameter::SetLevel(int32_t l) {
    // With no values LastLevel() is -1, and std::clamp needs ordered bounds, so that case is split
    // off.
    level = values->empty() ? 0 : std::clamp(l, 0, LastLevel());
    currentValue = values->empty() ? 0 : (*values)[size_t(level)];
}

bool Parameter::Upgrade() {
    if (AtLastLevel()) return false;
    SetLevel(level + 1);
    OnUpgrade.Invoke(currentValue);
    return true;
}

}  // namespace game

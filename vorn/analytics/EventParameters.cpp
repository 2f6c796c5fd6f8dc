/*
 * Keeps the pairs in a plain vector searched from the front, so lookups are linear and insertion
 * order survives.
 */
#include "vorn/analytics/EventParameters.h"

#include "engine/core/Invariant.h"

namespace Vorn {

EventParameters& EventParameters::Put(std::string key, Value value) {
    for (auto& e : entries_)
        if (e.first == key) {
            // The entry keeps its place: adding a, then b, then a again leaves a first, with the
            // new value.
            e.second = std::move(value);
            return *this;
        }
    entries_.emplace_back(std::move(key), std::move(value));
    return *this;
}

bool EventParameters::Contains(std::string_view key) const {
    return Find(key) != nullptr;
}

// The pointer aims into entries_, so it must not be held across a later Add, which may move the
// storage.
const EventParameters::Value* EventParameters::Find(std::string_view key) const {
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

std::string EventParameters::ToText(const Value& value) {
    struct Visitor {
        std::string operator()(int32_t v) const { return engine::Invariant::FormatInt(v); }
        std::string operator()(float v) const { return engine::Invariant::FormatFloat(v); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace Vorn

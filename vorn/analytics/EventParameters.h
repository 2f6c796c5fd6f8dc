#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Vorn {

// The parameters of one analytics event: text keys with values of any of four kinds, kept in
// the order they were added.
class EventParameters {
public:
    using Value = std::variant<int32_t, float, bool, std::string>;
    using Entry = std::pair<std::string, Value>;

    EventParameters() = default;

    // Adds the entry, or replaces the value of a key already present.
    EventParameters& Add(std::string key, int32_t value) { return Put(std::move(key), value); }
    EventParameters& Add(std::string key, float value) { return Put(std::move(key), value); }
    EventParameters& Add(std::string key, bool value) { return Put(std::move(key), value); }
    EventParameters& Add(std::string key, std::string value) {
        return Put(std::move(key), std::move(value));
    }
    EventParameters& Add(std::string key, const char* value) {
        return Put(std::move(key), std::string(value));
    }

    bool Contains(std::string_view key) const;
    const Value* Find(std::string_view key) const;
    const std::vector<Entry>& Entries() const { return entries_; }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // The value's ordinary text: decimal integers, invariant floats, "True"/"False", the text.
    static std::string ToText(const Value& value);

private:
    EventParameters& Put(std::string key, Value value);
    std::vector<Entry> entries_;
};

}  // namespace Vorn

/*
 * Holds the saved values in four typed maps and turns them into one text and back. Load and
 * Salvage share ReadText, which refills the maps; Create then registers an item per key and adds a
 * start value only where the text gave none, so loading has to come first. Items keep no value of
 * their own: reads and writes go to the map of their type, and Get writes those maps out. Texts
 * and keys are checked before they are stored, because the format has no escaping. Setting
 * `reseting` turns Create into an overwrite.
 */
#include "vorn/saves/SaveStore.h"

#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Invariant.h"
#include "engine/core/Log.h"

namespace Vorn {

OrderedMap<std::string, int32_t> SaveStore::Data::Int;
OrderedMap<std::string, float> SaveStore::Data::Float;
OrderedMap<std::string, std::string> SaveStore::Data::String;
OrderedMap<std::string, bool> SaveStore::Data::Bool;

bool SaveStore::reseting = false;
// The name serves only to word the errors of a failed lookup or a duplicate registration.
SaveStore::Registry<SaveStore::ItemInt> SaveStore::Int{"Int"};
SaveStore::Registry<SaveStore::ItemFloat> SaveStore::Float{"Float"};
SaveStore::Registry<SaveStore::ItemString> SaveStore::String{"String"};
SaveStore::Registry<SaveStore::ItemBool> SaveStore::Bool{"Bool"};

// Picks the map from the value type at compile time, so Item and CreateItem need one body for the
// four kinds. These specialisations have to stand before the first use of MapOf below.
template <>
OrderedMap<std::string, int32_t>& SaveStore::MapOf<int32_t>() {
    return Data::Int;
}
template <>
OrderedMap<std::string, float>& SaveStore::MapOf<float>() {
    return Data::Float;
}
template <>
OrderedMap<std::string, std::string>& SaveStore::MapOf<std::string>() {
    return Data::String;
}
template <>
OrderedMap<std::string, bool>& SaveStore::MapOf<bool>() {
    return Data::Bool;
}

namespace {

template <typename T>
const char* MapName();
template <>
const char* MapName<int32_t>() {
    return "Int";
}
template <>
const char* MapName<float>() {
    return "Float";
}
template <>
const char* MapName<std::string>() {
    return "String";
}
template <>
const char* MapName<bool>() {
    return "Bool";
}

// Every occurrence, left to right; empty pieces are kept.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    // The pieces are views into the text and last only as long as it does. "a | b | " split at " |
    // " gives "a", "b" and "". The separator must not be empty, or start would never advance.
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Ignores ASCII case and drops spaces, tab to carriage return and NUL at both ends, so " true"
// reads as true. Other words and digits such as "1" give nullopt, which ReadLine treats as a
// fault.
std::optional<bool> ParseBool(std::string_view text) {
    auto trimmed = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0'; };
    while (!text.empty() && trimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && trimmed(text.back())) text.remove_suffix(1);
    auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
            if (x != y) return false;
        }
        return true;
    };
    if (equalsIgnoreCase(text, "True")) return true;
    if (equalsIgnoreCase(text, "False")) return false;
    return std::nullopt;
}

// The unnamed pointer is never read: overloads cannot differ by return type alone, so ReadLine
// passes a typed null to choose the conversion.
std::optional<int32_t> Convert(std::string_view text, int32_t*) {
    return engine::Invariant::ParseInt32(text);
}
std::optional<float> Convert(std::string_view text, float*) {
    return engine::Invariant::ParseFloat(text);
}
std::optional<std::string> Convert(std::string_view text, std::string*) {
    return std::string(text);
}
std::optional<bool> Convert(std::string_view text, bool*) {
    return ParseBool(text);
}

std::string Write(int32_t value) {
    return engine::Invariant::FormatInt(value);
}
std::string Write(float value) {
    return engine::Invariant::FormatFloat(value);
}
const std::string& Write(const std::string& value) {
    return value;
}
// These spellings have to stay among the words ParseBool accepts, or a written save would not
// load.
std::string Write(bool value) {
    return value ? "True" : "False";
}

// Numbers and booleans always write back as they read; only texts need a look.
template <typename T>
void CheckHeld(const std::string&, const T&) {}
// For a string, overload resolution prefers this plain function to the empty template above.
// Callers run it before they touch a map, so a refused text changes nothing.
void CheckHeld(const std::string& key, const std::string& value) {
    std::string why = SaveStore::Data::WhyTextCannotBeHeld(value);
    if (!why.empty())
        throw engine::FormatError("Save value " + Quoted(value) + " of key " + Quoted(key) +
                                  " cannot be saved: " + why);
}

// Every entry ends in the separator, the last one too: a=1 and b=2 give "a: 1 | b: 2 | ". An empty
// map gives an empty line.
template <typename T>
void WriteLine(std::string& out, const OrderedMap<std::string, T>& map) {
    for (const auto& [key, value] : map) {
        out += key;
        out += SaveStore::Data::pairSeparator;
        out += Write(value);
        out += SaveStore::Data::valuesSeparator;
    }
}

// Where a reader puts what it leaves out; none makes every fault an error.
using LeftOut = std::vector<std::string>;

template <typename T>
void ReadLine(std::string_view line, OrderedMap<std::string, T>& map, LeftOut* leftOut) {
    // Returns only when there is a list to add to, so each call that can be followed by more work
    // in the loop needs its own continue.
    auto refuse = [leftOut](std::string why) {
        if (!leftOut) throw engine::FormatError(why);
        leftOut->push_back(std::move(why));
    };
    for (std::string_view entry : Split(line, SaveStore::Data::valuesSeparator)) {
        // The piece after the final separator is empty; an empty entry ends the line.
        if (entry.empty()) return;
        // An empty value is valid: "s: " splits into "s" and "", which is two pieces. An entry
        // such as "s:" gives one piece and is refused.
        std::vector<std::string_view> pair = Split(entry, SaveStore::Data::pairSeparator);
        if (pair.size() < 2) {
            refuse("Save entry " + Quoted(entry) + " of the " + MapName<T>() +
                   " line has no key-value separator");
            continue;
        }
        std::string key(pair[0]);
        std::optional<T> value = Convert(pair[1], static_cast<T*>(nullptr));
        if (!value) {
            refuse("Save value " + Quoted(pair[1]) + " of key " + Quoted(key) + " is not a valid " +
                   MapName<T>());
            continue;
        }
        if constexpr (std::is_same_v<T, std::string>) {
            std::string why = SaveStore::Data::WhyTextCannotBeHeld(*value);
            if (!why.empty()) {
                // Kept, it would be written as a text that no longer loads.
                std::string what = "the saved text " + Quoted(*value) + " of key " + Quoted(key) +
                                   " is left out: " + why;
                // This fault bypasses refuse, so a strict read logs it and goes on to the next
                // entry instead of throwing.
                if (leftOut)
                    leftOut->push_back(std::move(what));
                else
                    engine::Log::Error("Vorn Saves: " + what + ".");
                continue;
            }
        }
        // The first of two is the one a strict reader would have kept.
        if (!map.Add(key, std::move(*value)))
            refuse("Save key " + Quoted(key) + " repeats in the " + MapName<T>() + " line");
    }
}

// The maps are cleared before anything is parsed, so the old values are gone even if a strict read
// throws halfway.
void ReadText(const std::string& data, LeftOut* leftOut) {
    using Data = SaveStore::Data;
    Data::Int.Clear();
    Data::Float.Clear();
    Data::String.Clear();
    Data::Bool.Clear();
    if (data.empty()) return;

    std::vector<std::string_view> lines = Split(data, Data::dictionarySeparator);
    auto read = [&](size_t index, const char* name, auto& map) {
        if (index < lines.size()) return ReadLine(lines[index], map, leftOut);
        std::string why = "Save text has no line " + engine::Invariant::FormatInt(int64_t(index)) +
                          " (" + name + ")";
        if (!leftOut) throw engine::IndexOutOfRangeError(why);
        leftOut->push_back(std::move(why));
    };
    read(0, "Int", Data::Int);
    read(1, "Float", Data::Float);
    read(2, "String", Data::String);
    read(3, "Bool", Data::Bool);
    // Lines after the fourth are ignored.
}

}  // namespace

// The line order has to match the indexes in ReadText. Three line feeds are written even when the
// maps are empty, so "\n\n\n" splits back into four empty lines.
std::string SaveStore::Data::Get() {
    std::string out;
    WriteLine(out, Int);
    out += dictionarySeparator;
    WriteLine(out, Float);
    out += dictionarySeparator;
    WriteLine(out, String);
    out += dictionarySeparator;
    WriteLine(out, Bool);
    return out;
}

std::string SaveStore::Data::WhyKeyCannotBeHeld(std::string_view key) {
    // A key follows a line start or a separator and is followed by ": ".
    if (key.find(dictionarySeparator) != std::string_view::npos) return "it holds a line feed";
    if (key.find(valuesSeparator) != std::string_view::npos) return "it holds \" | \"";
    if (key.find(pairSeparator) != std::string_view::npos) return "it holds \": \"";
    return "";
}

// Stricter than the key check because a value stands between two separators that have spaces. Key
// s with value "|" would be written "s: | | " and cut at index 2, leaving "s:" with no pair
// separator. Value "a |" would give "s: a | | ", which reads back as "a" plus a stray "| ". A
// value "a|" is fine, since the bar touches no space.
std::string SaveStore::Data::WhyTextCannotBeHeld(std::string_view value) {
    if (std::string why = WhyKeyCannotBeHeld(value); !why.empty()) return why;
    // Between ": " and " | " the separators' own spaces join a bar at either end.
    if (value == "|" || value.substr(0, 2) == "| ") return "it starts with a bar";
    if (value.size() >= 2 && value.substr(value.size() - 2) == " |") return "it ends in \" |\"";
    return "";
}

void SaveStore::Data::Load(const std::string& data) {
    ReadText(data, nullptr);
}

// Passing a list is the only difference from Load; faults are collected in reading order.
std::vector<std::string> SaveStore::Data::Salvage(const std::string& data) {
    LeftOut leftOut;
    ReadText(data, &leftOut);
    return leftOut;
}

template <typename T>
T SaveStore::Item<T>::Value() const {
    const auto& map = MapOf<T>();
    // The null test covers the first read. After that the stored pointer is reused only while the
    // layout number is the one it was found under; otherwise the key is looked up again.
    if (found_ && foundLayout_ == map.Layout()) return *found_;
    const T* value = map.Find(_saveKey);
    if (value == nullptr)
        throw engine::KeyNotFoundError(std::string("Save data has no ") + MapName<T>() +
                                       " value for key " + Quoted(_saveKey));
    found_ = value;
    foundLayout_ = map.Layout();
    return *value;
}

template <typename T>
void SaveStore::Item<T>::Value(T value) {
    // Checking first means a refused text neither changes the map nor raises onChanged. The event
    // comes after the store, so subscribers that call Value() read the new value.
    CheckHeld(_saveKey, value);
    MapOf<T>().Set(_saveKey, std::move(value));
    onChanged.Invoke();
}

template <typename ItemT>
ItemT& SaveStore::Registry<ItemT>::operator[](const std::string& key) const {
    const std::unique_ptr<ItemT>* item = items_.Find(key);
    if (item == nullptr)
        throw engine::KeyNotFoundError(std::string("No ") + name_ + " save item for key " +
                                       Quoted(key));
    return **item;
}

template <typename ItemT, typename T>
ItemT& SaveStore::CreateItem(Registry<ItemT>& registry, std::unique_ptr<ItemT> item, T startValue) {
    const std::string key = item->SaveKey();
    auto& map = MapOf<T>();
    if (std::string why = Data::WhyKeyCannotBeHeld(key); !why.empty())
        throw engine::FormatError(std::string("Save key ") + Quoted(key) +
                                  " cannot be saved: " + why);
    CheckHeld(key, startValue);

    // Here the start value replaces the stored one: with 320 saved under a key whose start value
    // is 500, a reset leaves 500, while a normal Create would keep 320.
    if (reseting) {
        // The new item has no subscribers, so this write notifies nobody.
        item->Value(std::move(startValue));
        if (auto* registered = registry.items_.Find(key)) return **registered;
        if (auto* standIn = registry.standIns_.Find(key)) return **standIn;
        // The reference is taken before the move empties the pointer; the item itself stays at the
        // same address.
        ItemT& kept = *item;
        registry.standIns_.Add(key, std::move(item));
        return kept;
    }

    // A value read from the save text wins over the start value.
    if (!map.Contains(key)) map.Add(key, std::move(startValue));
    if (registry.items_.Contains(key))
        throw engine::DuplicateKeyError(std::string("A ") + registry.name_ +
                                        " save item is already registered for key " + Quoted(key));
    ItemT& registered = *item;
    registry.items_.Add(key, std::move(item));
    return registered;
}

// The constructor is private, which rules out std::make_unique, so the Create methods call new
// themselves and wrap the result at once.
SaveStore::ItemInt& SaveStore::ItemInt::Create(std::string saveKey, int32_t startValue) {
    return CreateItem(SaveStore::Int, std::unique_ptr<ItemInt>(new ItemInt(std::move(saveKey))),
                      startValue);
}

SaveStore::ItemFloat& SaveStore::ItemFloat::Create(std::string saveKey, float startValue) {
    return CreateItem(SaveStore::Float,
                      std::unique_ptr<ItemFloat>(new ItemFloat(std::move(saveKey))), startValue);
}

SaveStore::ItemString& SaveStore::ItemString::Create(std::string saveKey, std::string startValue) {
    return CreateItem(SaveStore::String,
                      std::unique_ptr<ItemString>(new ItemString(std::move(saveKey))),
                      std::move(startValue));
}

SaveStore::ItemBool& SaveStore::ItemBool::Create(std::string saveKey, bool startValue) {
    return CreateItem(SaveStore::Bool, std::unique_ptr<ItemBool>(new ItemBool(std::move(saveKey))),
                      startValue);
}

// The maps have to go along with the items: a value left behind would win over the start value of
// the next Create.
void SaveStore::ResetForTests() {
    Data::Int.Clear();
    Data::Float.Clear();
    Data::String.Clear();
    Data::Bool.Clear();
    Int.items_.Clear();
    Int.standIns_.Clear();
    Float.items_.Clear();
    Float.standIns_.Clear();
    String.items_.Clear();
    String.standIns_.Clear();
    Bool.items_.Clear();
    Bool.standIns_.Clear();
    reseting = false;
}

// The template bodies live in this file, so other files link against these instantiations. A
// further value type would need a line here as well as its own MapOf, MapName, Convert and Write.
template class SaveStore::Item<int32_t>;
template class SaveStore::Item<float>;
template class SaveStore::Item<std::string>;
template class SaveStore::Item<bool>;
template class SaveStore::Registry<SaveStore::ItemInt>;
template class SaveStore::Registry<SaveStore::ItemFloat>;
template class SaveStore::Registry<SaveStore::ItemString>;
template class SaveStore::Registry<SaveStore::ItemBool>;

}  // namespace Vorn

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "vorn/saves/OrderedMap.h"

namespace Vorn {

// The typed save store and its text format: process-wide values keyed by text, the items game
// code reads and writes them through, and the one writer and reader of the save text. The
// saves manager derives from it, so everything here is reached as Saves::...
struct SaveStore {
    // The values themselves and the save text. Only the items and Load write the maps.
    struct Data {
        static constexpr std::string_view dictionarySeparator = "\n";
        static constexpr std::string_view valuesSeparator = " | ";
        static constexpr std::string_view pairSeparator = ": ";

        static OrderedMap<std::string, int32_t> Int;
        static OrderedMap<std::string, float> Float;
        static OrderedMap<std::string, std::string> String;
        static OrderedMap<std::string, bool> Bool;

        // Four lines (Int, Float, String, Bool), each a run of "key: value | " entries.
        static std::string Get();
        // Clears the maps and reads a save text into them. Throws engine::IndexOutOfRangeError
        // for a missing line and engine::FormatError for an entry without ": ", a value that
        // does not convert or a key repeated within a line; what was read before stays.
        // A text value that Get could not write back (a line's open last entry such as
        // "s: |") is left out with an error line, so the store holds only what it can write.
        static void Load(const std::string& data);
        // Reads what it can of a save text: every entry that reads is kept, and each one that
        // does not (a missing line, an entry without ": ", a value that does not convert, a
        // key's second entry in a line, a text Get could not write back) is left out. Returns
        // why, one line per part left out; empty when the text was read whole. A text that
        // Load reads gives the same maps.
        static std::vector<std::string> Salvage(const std::string& data);

        // The text has no escaping, so a key or a text value that would read back as
        // something else cannot be held: why not, or empty when it can.
        static std::string WhyKeyCannotBeHeld(std::string_view key);
        static std::string WhyTextCannotBeHeld(std::string_view value);
    };

    // What the four item kinds share: the value of one key in the item's map in Data.
    template <typename T>
    class Item {
    public:
        engine::Event<> onChanged;

        Item(const Item&) = delete;
        Item& operator=(const Item&) = delete;

        // Throws engine::KeyNotFoundError when the map has no entry for the key.
        T Value() const;
        // Stores the value (adding the key if absent) and raises onChanged, on every write.
        // Throws engine::FormatError, storing nothing, for a text the save text cannot hold.
        void Value(T value);

        const std::string& SaveKey() const { return _saveKey; }

    protected:
        explicit Item(std::string saveKey) : _saveKey(std::move(saveKey)) {}
        ~Item() = default;

    private:
        const std::string _saveKey;
        // Where the value was found, kept until the map's layout changes: items are read
        // every frame (the balance behind each buy button).
        mutable const T* found_ = nullptr;
        mutable uint64_t foundLayout_ = 0;
    };

    // Each Create registers a new item for the key and returns it; the start value is stored
    // only when the map has no value for the key yet (a loaded value stays). Throws
    // engine::DuplicateKeyError when the key is registered already, and engine::FormatError
    // for a key or a start text the save text cannot hold.
    //
    // While `reseting`, Create instead writes the start value without notifying anyone and
    // returns the item registered earlier for the key. If none was registered, it returns a
    // stand-in item for the key that the store keeps (one per key, reused by later resets)
    // but does not register, so lookups of the key still fail as before.
    class ItemInt final : public Item<int32_t> {
    public:
        static ItemInt& Create(std::string saveKey, int32_t startValue);

    private:
        explicit ItemInt(std::string saveKey) : Item(std::move(saveKey)) {}
    };

    class ItemFloat final : public Item<float> {
    public:
        static ItemFloat& Create(std::string saveKey, float startValue);

    private:
        explicit ItemFloat(std::string saveKey) : Item(std::move(saveKey)) {}
    };

    class ItemString final : public Item<std::string> {
    public:
        static ItemString& Create(std::string saveKey, std::string startValue);

    private:
        explicit ItemString(std::string saveKey) : Item(std::move(saveKey)) {}
    };

    class ItemBool final : public Item<bool> {
    public:
        static ItemBool& Create(std::string saveKey, bool startValue);

    private:
        explicit ItemBool(std::string saveKey) : Item(std::move(saveKey)) {}
    };

    // The items registered per key. Owns them for the life of the process.
    template <typename ItemT>
    class Registry {
    public:
        explicit Registry(const char* name) : name_(name) {}
        Registry(const Registry&) = delete;
        Registry& operator=(const Registry&) = delete;

        // Throws engine::KeyNotFoundError for a key without a registered item.
        ItemT& operator[](const std::string& key) const;
        bool Contains(const std::string& key) const { return items_.Contains(key); }
        int32_t Count() const { return items_.Count(); }
        // Changes whenever an item is registered or the registry is emptied, so a reader may
        // keep an item it looked up as long as this stays the same.
        uint64_t Version() const { return items_.Layout(); }

    private:
        friend struct SaveStore;

        const char* name_;
        OrderedMap<std::string, std::unique_ptr<ItemT>> items_;
        // Items made during a reset for keys nobody registered.
        OrderedMap<std::string, std::unique_ptr<ItemT>> standIns_;
    };

    // One item looked up by key and kept while its registry stays the same: for readers that
    // ask for the same item every frame. Get throws as the registry's lookup does.
    template <typename ItemT>
    class KeptItem {
    public:
        KeptItem(const Registry<ItemT>& registry, std::string key)
            : registry_(&registry), key_(std::move(key)) {}
        ItemT& Get() const {
            if (!item_ || version_ != registry_->Version()) {
                item_ = &(*registry_)[key_];
                version_ = registry_->Version();
            }
            return *item_;
        }

    private:
        const Registry<ItemT>* registry_;
        std::string key_;
        mutable ItemT* item_ = nullptr;
        mutable uint64_t version_ = 0;
    };

    // True only while the saves manager re-creates the defaults during a delete.
    static bool reseting;

    static Registry<ItemInt> Int;
    static Registry<ItemFloat> Float;
    static Registry<ItemString> String;
    static Registry<ItemBool> Bool;

    // Empties the maps and the registries and clears `reseting`. References to items taken
    // before are dangling afterwards.
    static void ResetForTests();

private:
    template <typename T>
    static OrderedMap<std::string, T>& MapOf();

    template <typename ItemT, typename T>
    static ItemT& CreateItem(Registry<ItemT>& registry, std::unique_ptr<ItemT> item, T startValue);
};

}  // namespace Vorn

#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// Who a callback is: its receiver object and its operation. Two subscriptions with equal
// identities are the same callback, so removing one removes the other.
struct CallbackId {
    const void* receiver = nullptr;
    std::string operation;  // member-function bytes, a function address, or a given name

    bool operator==(const CallbackId&) const = default;

    template <typename T, typename M>
    static CallbackId Member(const T* receiver, M member) {
        CallbackId id;
        id.receiver = receiver;
        id.operation.assign(typeid(M).name());
        id.operation.push_back('#');
        char bytes[sizeof(M)];
        std::memcpy(bytes, &member, sizeof(M));
        id.operation.append(bytes, sizeof(M));
        return id;
    }

    static CallbackId Named(const void* receiver, std::string_view name) {
        return CallbackId{receiver, std::string(name)};
    }
};

// A list of callbacks without results, raised synchronously in subscription order.
// Raising while a callback subscribes or unsubscribes is safe: a callback removed during a
// raise is not called afterwards, one added during a raise is called from the next raise on.
template <typename... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    template <typename T>
    void Add(T* receiver, void (T::*op)(Args...)) {
        Add(CallbackId::Member(receiver, op),
            [receiver, op](Args... args) { (receiver->*op)(std::forward<Args>(args)...); });
    }
    template <typename T>
    void Remove(T* receiver, void (T::*op)(Args...)) {
        Remove(CallbackId::Member(receiver, op));
    }

    // A callback named by its receiver and an operation name of the caller's choice.
    void Add(const void* receiver, std::string_view name, Fn fn) {
        Add(CallbackId::Named(receiver, name), std::move(fn));
    }
    void Remove(const void* receiver, std::string_view name) {
        Remove(CallbackId::Named(receiver, name));
    }

    void Add(CallbackId id, Fn fn) {
        const void* receiver = id.receiver;
        entries_.push_back(
            {receiver, std::make_shared<Entry>(Entry{std::move(id), std::move(fn), true})});
    }

    // Removes the most recently added equal callback, as a delegate removal does.
    void Remove(const CallbackId& id) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->receiver == id.receiver && it->entry->id == id) {
                it->entry->alive = false;
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    // Removes every callback of one receiver.
    void RemoveReceiver(const void* receiver) {
        std::erase_if(entries_, [receiver](const Slot& s) {
            if (s.receiver != receiver) return false;
            s.entry->alive = false;
            return true;
        });
    }

    void Clear() {
        for (auto& s : entries_) s.entry->alive = false;
        entries_.clear();
    }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (const auto& s : snapshot)
            if (s.entry->alive) s.entry->fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool Empty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }
    bool Contains(const CallbackId& id) const {
        for (const auto& s : entries_)
            if (s.receiver == id.receiver && s.entry->id == id) return true;
        return false;
    }

private:
    struct Entry {
        CallbackId id;
        Fn fn;
        bool alive;
    };
    // The receiver sits beside its entry, so finding one callback among many (every unit
    // subscribes to the upgrades) reads one array and compares names only on a match.
    struct Slot {
        const void* receiver;
        std::shared_ptr<Entry> entry;
    };
    std::vector<Slot> entries_;
};

}  // namespace engine

/*
 * Checks that a prefs store built on a slot reads the slot's text when it is made, keeps changes
 * to itself until Flush, and outlasts a slot that cannot be read or written. Each test keeps the
 * MemoryPrefsSlot on its own stack and gives the store a thin forwarding slot, so the test can
 * look at or change the backing text while the store is using it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/SlotPrefsStore.h"

using engine::MemoryPrefsSlot;
using engine::SlotPrefsStore;

namespace {

// A slot the test keeps looking at after handing it to a store.
struct SharedSlot : engine::PrefsSlot {
    // Not owned: the slot must outlive the store that holds this wrapper.
    MemoryPrefsSlot* inner;
    explicit SharedSlot(MemoryPrefsSlot* s) : inner(s) {}
    std::optional<std::string> Read() const override { return inner->Read(); }
    bool Write(std::string_view t) override { return inner->Write(t); }
    void KeepAside(std::string_view t) override { inner->KeepAside(t); }
};

SlotPrefsStore StoreOn(MemoryPrefsSlot& slot) {
    return SlotPrefsStore(std::make_unique<SharedSlot>(&slot));
}

TEST(SlotPrefsStoreTest, FlushedValuesAreThereForTheNextStoreOnTheSameSlot) {
    MemoryPrefsSlot slot;
    {
        // The inner scope ends this store before the next one opens, so the values below can come
        // only from the slot.
        auto store = StoreOn(slot);
        EXPECT_FALSE(store.HasKey("data"));
        store.SetString("data", "line one\nline\ttwo");
        store.SetInt("Released", 1);
        EXPECT_FALSE(slot.text) << "nothing written before Flush";
        EXPECT_TRUE(store.Flush());
    }
    auto again = StoreOn(slot);
    EXPECT_EQ(again.GetString("data"), "line one\nline\ttwo");
    EXPECT_EQ(again.GetInt("Released"), 1);
}

TEST(SlotPrefsStoreTest, AnUnreadableTextIsKeptAsideAndTheStoreStartsEmpty) {
    // An empty text counts as unreadable too, and is kept aside like the others.
    for (const char* bad : {"", "not a prefs text", "portal-horde-prefs 1\ns\tdata\tx\n"}) {
        MemoryPrefsSlot slot;
        slot.text = bad;
        // Set up before the store, because the text is read, and the error logged, while the store
        // is being made.
        engine::LogCapture log;
        auto store = StoreOn(slot);
        EXPECT_FALSE(store.HasKey("data")) << bad;
        ASSERT_TRUE(slot.keptAside) << bad;
        EXPECT_EQ(*slot.keptAside, bad);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << bad;
    }
}

TEST(SlotPrefsStoreTest, ARefusedWriteReportsFailureAndKeepsTheValuesForTheNextFlush) {
    MemoryPrefsSlot slot;
    auto store = StoreOn(slot);
    store.SetInt("money", 7);
    slot.refuseWrites = true;
    engine::LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(store.GetInt("money"), 7);
    slot.refuseWrites = false;
    EXPECT_TRUE(store.Flush());
    // A fresh store shows that the second Flush wrote the value set before the refusal.
    EXPECT_EQ(StoreOn(slot).GetInt("money"), 7);
}

}  // namespace

/*
 * Checks that a failed flush is recorded by its number and that a replay fails the same flush
 * again, though the store beneath could write. The first half records by refusing one write; the
 * second applies that record to a new JournaledPrefs on the same store.
 */
#include "engine/platform/JournaledPrefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SlotPrefsStore.h"
#include "engine/record/Journal.h"
#include "support/Journal.h"

namespace {

namespace journal = engine::journal;

TEST(JournaledPrefsTest, AFailedFlushIsHeardByItsNumberAndFailsAgainInAReplay) {
    journal::ResetForTests();
    // The store owns the slot; this raw pointer, used to refuse writes, stays good while store
    // lives.
    auto* slot = new engine::MemoryPrefsSlot();
    engine::SlotPrefsStore store{std::unique_ptr<engine::PrefsSlot>(slot)};
    {
        engine::JournaledPrefs prefs(store);
        testing_support::HeardInputs heard;
        prefs.SetInt("a", 1);
        EXPECT_TRUE(prefs.Flush());
        slot->refuseWrites = true;
        EXPECT_FALSE(prefs.Flush());
        slot->refuseWrites = false;
        EXPECT_TRUE(prefs.Flush());
        EXPECT_EQ(heard.lines, (std::vector<std::string>{"1 flush-failed 2"}));
        EXPECT_EQ(prefs.Snapshot(), "portal-horde-prefs 1\ni\ta\t1\nend\t1\n");
    }
    // The replay's store writes fine; its second flush still fails, as recorded.
    engine::JournaledPrefs prefs(store);
    testing_support::Replaying replay;
    journal::Kind::Find("flush-failed")->Apply({"2"});
    std::vector<bool> outcomes;
    // Counting starts again at 1 with the new JournaledPrefs, so number 2 is the middle outcome.
    for (int i = 0; i < 3; ++i) outcomes.push_back(prefs.Flush());
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(slot->text->empty());
    journal::ResetForTests();
}

}  // namespace

/*
 * Boots the save system against in-memory preferences and checks what it reads, defaults, logs and
 * writes back. The usual path is to put a text under the "data" key, call Boot, look at the static
 * Saves values, then commit and compare the stored text. That text has four lines, for integers,
 * floats, texts and booleans, with each entry closed by " | ". Saves state is static and outlives
 * a single boot, so a test that boots repeatedly has to reset both the statics and the
 * preferences. The later tests drive autosave and the unsaved notice through frames and focus,
 * pause and quit events.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Log.h"
#include "support/VornFixture.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/UnsavedNotice.h"

using testing_support::VornFixture;
using Vorn::Saves;

namespace {

// Supplies the extra integer keys that a game adds to the built-in ones. In a fresh save they land
// between money and stage, as the first test's expected text shows.
struct Params : Vorn::SavedParameterKeys {
    std::vector<std::string> keys;
    std::vector<std::string> SavedKeys() const override { return keys; }
};

// A back-end whose commits fail, to see failures reported as such.
class FailingService : public Vorn::SaveService {
public:
    bool supported() const override { return true; }
    // Completes at once, so a test can call Initialize and commit straight afterwards without
    // running frames.
    void Initialize() override { InitCompleted(); }
    std::string GetData() override { return ""; }
    void Commit(const std::string&, Completion done) override {
        // The completion is optional, and calling an empty std::function would throw.
        if (done) done(false);
    }
};

}  // namespace

class SavesManagerTest : public VornFixture {
protected:
    SavesManagerTest() {
        // An empty scene under index 1 gives the boot somewhere to go. Tests that need to be past
        // the boot run frames until it is reached.
        engine.RegisterScene(1, {"Game", [](engine::Engine&) {}});
        params.keys = {"damage", "hp"};
    }

    // Builds the saves objects as the boot scene does and boots them through Startup.
    Saves& Boot(bool withAutosave = false, float interval = 1) {
        engine.Build([&] {
            auto& o = Make("Saves");
            o.AddComponent<Vorn::GlobalObject>();
            saves = &o.AddComponent<Saves>();
            service = &Make("LocalPrefs", &o).AddComponent<Vorn::LocalPrefs_SaveService>();
            saves->_services = {service};
            // Several tests match the "Vorn Saves:" lines in the captured log, so debug logging is
            // on for every boot made here.
            saves->_debugLogs = true;
            saves->_globalParameters = &params;
            // Autosave is added only on request, so in the other tests a commit comes from an
            // explicit call and stored texts and flush counts stay predictable.
            if (withAutosave) o.AddComponent<Vorn::Autosave>()._autosaveTimeInterval = interval;
            Make("Startup").AddComponent<Vorn::Startup>()._initializables = {saves};
        });
        return *saves;
    }

    // Saves holds a pointer to this object, so it belongs to the fixture and not to Boot's stack
    // frame.
    Params params;
    Saves* saves = nullptr;
    Vorn::LocalPrefs_SaveService* service = nullptr;
};

TEST_F(SavesManagerTest, FirstBootCreatesDefaultsAndWritesNothingUntilTheFirstCommit) {
    // The fixed clock makes the default "lt" entry predictable: 2026, 3, 4, 5, 6, 7 is written as
    // 03/04/2026 05:06:07, month first.
    clock.Set({2026, 3, 4, 5, 6, 7, 0});
    Boot();
    EXPECT_TRUE(Saves::Initialized());
    EXPECT_EQ(Saves::Data::Get(),
              "test: 0 | money: 500 | damage: 0 | hp: 0 | stage: 0 | currentStageIndex: 0 | \n\n"
              "lt: 03/04/2026 05:06:07 | \nads: True | utc: True | ");
    // Defaults exist only in memory after the boot. The key appears, and the store is flushed
    // once, with the first commit.
    EXPECT_FALSE(prefs.HasKey("data"));
    EXPECT_EQ(prefs.FlushCount(), 0);
    Saves::Commit();
    EXPECT_EQ(prefs.GetString("data"), Saves::Data::Get());
    EXPECT_EQ(prefs.FlushCount(), 1);
}

TEST_F(SavesManagerTest, LoadedValuesStayNewParameterGoesLastUnknownKeySurvives) {
    prefs.SetString(
        "data",
        "test: 3 | money: 42 | damage: 2 | stage: 1 | currentStageIndex: 4 | old: 9 | \n"
        "f: 0.5 | \nlt: 01/02/2026 03:04:05 | \nads: False | ");
    engine::LogCapture log;
    Boot();
    EXPECT_EQ(Saves::Int["money"].Value(), 42);
    EXPECT_FALSE(Saves::Bool[Vorn::Key_Save::ads_enabled].Value());
    Saves::Commit();
    // The missing "hp" is appended after the unknown "old" instead of taking its default place
    // beside "damage", so the stored order is kept. "utc: True" is likewise added at the end of
    // its line, and "lt" keeps its value because this test gives the zone no offset.
    EXPECT_EQ(
        prefs.GetString("data"),
        "test: 3 | money: 42 | damage: 2 | stage: 1 | currentStageIndex: 4 | old: 9 | hp: 0 | \n"
        "f: 0.5 | \nlt: 01/02/2026 03:04:05 | \nads: False | utc: True | ");
    EXPECT_TRUE(log.Contains("Vorn Saves: Initialized. Data: \ntest: 3 | money: 42"));
    EXPECT_TRUE(log.Contains("Vorn Saves: Saves commited."));
}

// Saves from before the times were UTC hold local wall times; the boot moves them to UTC with
// the zone's rules (here Moscow in January, Berlin across its spring change).
struct LocalTimesCase {
    std::string texts;  // the save's text and boolean lines
    std::string utc;    // the same after the boot
};

class SavesLocalTimesTest : public SavesManagerTest,
                            public testing::WithParamInterface<LocalTimesCase> {};

TEST_P(SavesLocalTimesTest, AreMovedToUtcOnce) {
    // The moments of change are given in UTC and the offsets in seconds. The spring change at
    // 01:00 UTC on 29 March moves the offset from one hour to two.
    zone.ChangeAt({2026, 1, 1, 0, 0, 0, 0}, 3 * 3600);
    zone.ChangeAt({2026, 3, 1, 0, 0, 0, 0}, 3600);
    zone.ChangeAt({2026, 3, 29, 1, 0, 0, 0}, 7200);
    prefs.SetString("data", "money: 7 | \n\n" + GetParam().texts);
    Boot();
    const std::string text = Saves::Data::Get();
    // Skips past the second newline, which drops the integer and float lines and leaves the text
    // and boolean lines to compare.
    EXPECT_EQ(text.substr(text.find("\n", text.find("\n") + 1) + 1), GetParam().utc);
}

// In the first case three hours come off: 03:04:05 becomes 00:04:05. The second case straddles the
// change: 01:30 is still one hour ahead and becomes 00:30, while 03:30 is already two hours ahead
// and becomes 01:30. "note: hello" is no time and stays. The "utc: True" entry written by the boot
// is what marks a text as converted, so the third case is not shifted again.
INSTANTIATE_TEST_SUITE_P(
    Saves, SavesLocalTimesTest,
    testing::Values(
        LocalTimesCase{
            "lt: 01/02/2026 03:04:05 | seen: 01/02/2026 13:00:00 | note: hello | \nads: True | ",
            "lt: 01/02/2026 00:04:05 | seen: 01/02/2026 10:00:00 | note: hello | \nads: True | "
            "utc: True | "},
        LocalTimesCase{"lt: 03/29/2026 01:30:00 | seen: 03/29/2026 03:30:00 | \nads: True | ",
                       "lt: 03/29/2026 00:30:00 | seen: 03/29/2026 01:30:00 | \nads: True | "
                       "utc: True | "},
        // Written in UTC already: left as it is.
        LocalTimesCase{"lt: 01/02/2026 03:04:05 | \nads: True | utc: True | ",
                       "lt: 01/02/2026 03:04:05 | \nads: True | utc: True | "}));

// One entry that does not read costs that entry only: the rest of the progress stays.
TEST_F(SavesManagerTest, AnEntryThatDoesNotReadIsDefaultedAndTheRestKept) {
    const std::string good =
        "test: 3 | money: 4242 | damage: 2 | hp: 1 | stage: 2 | currentStageIndex: 7 | \n\n"
        "lt: 01/02/2026 03:04:05 | \nads: False | utc: True | ";
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* logged;
        int32_t test;
        bool ads;
    };
    // Each row damages the good text in one place. A value that does not read falls back to its
    // default, so "test" becomes 0 and "ads" becomes true. For a repeated key the first entry
    // wins, so money stays 4242 and not 1.
    const Case cases[] = {
        {"a number that is none", "test: 3", "test: abc", "'abc' of key 'test' is not a valid Int",
         0, false},
        {"a key twice", "damage: 2 | ", "damage: 2 | money: 1 | ", "'money' repeats", 3, false},
        {"a boolean that is none", "ads: False", "ads: maybe", "'maybe' of key 'ads'", 3, true},
        {"an entry without its separator", "hp: 1 | ", "hp: 1 | junk | ", "'junk' of the Int", 3,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset and the cleared preferences, the rejected text of the previous case
        // would still occupy its key, and the next one would be stored under another.
        ResetStatics();
        prefs.DeleteAll();
        std::string text = good;
        // The "from" text must occur in the good save: if find returned npos, replace would throw
        // std::out_of_range.
        text.replace(text.find(c.from), std::strlen(c.from), c.to);
        prefs.SetString("data", text);
        engine::LogCapture log;
        Boot();
        EXPECT_EQ(Saves::Int["money"].Value(), 4242);
        EXPECT_EQ(Saves::Int["stage"].Value(), 2);
        EXPECT_EQ(Saves::Int["currentStageIndex"].Value(), 7);
        EXPECT_EQ(Saves::Int["damage"].Value(), 2);
        EXPECT_EQ(Saves::Int["hp"].Value(), 1);
        EXPECT_EQ(Saves::Int["test"].Value(), c.test);
        EXPECT_EQ(Saves::Bool["ads"].Value(), c.ads);
        EXPECT_TRUE(log.Contains(c.logged));
        // The whole damaged text is kept aside, not just the entry that was left out.
        EXPECT_EQ(prefs.GetString(Saves::kRejectedKey), text);
    }
}

TEST_F(SavesManagerTest, ATextOfGarbageNamesItsFirstFaultsOnly) {
    std::string garbage;
    for (int i = 0; i < 5000; ++i) garbage += "x | ";
    prefs.SetString("data", garbage);
    engine::LogCapture log;
    Boot();
    EXPECT_EQ(Saves::Int["money"].Value(), 500);
    // The number of error lines is bounded by the limit plus one, however many entries are bad.
    // The total is still reported: it is three above the 5000 entries, and this text also lacks
    // the three newlines that a full save has.
    EXPECT_LE(log.Count(engine::LogLevel::Error), Saves::kMaxLoggedLeftOut + 1);
    EXPECT_TRUE(log.Contains("5003 part(s) of the stored save left out"));
}

TEST_F(SavesManagerTest, RejectedTextIsKeptAsideAndTheBootGoesOnWithDefaults) {
    const std::string bad = "money: lots | \n\n\n";
    prefs.SetString("data", bad);
    engine::LogCapture log;
    Boot();
    EXPECT_EQ(Saves::Int["money"].Value(), 500);
    EXPECT_EQ(prefs.GetString(Saves::kRejectedKey), bad);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 2u) << "the entry, then where the text is kept";
    EXPECT_TRUE(log.Contains("'lots' of key 'money' is not a valid Int"));
    EXPECT_TRUE(log.Contains("data_rejected"));
    Saves::Commit();
    EXPECT_EQ(prefs.GetString(Saves::kRejectedKey), bad) << "no commit overwrites the kept text";
}

TEST_F(SavesManagerTest, ASavedTextThatCannotBeWrittenBackCostsOnlyItsOwnEntry) {
    // A hand-edited or portal text whose last text entry lacks its separator.
    prefs.SetString("data",
                    "money: 42 | stage: 2 | \n\nlt: 01/02/2026 03:04:05 | note: |\nads: False | ");
    engine::LogCapture log;
    Boot();
    EXPECT_EQ(Saves::Int["money"].Value(), 42);
    EXPECT_EQ(Saves::String[Vorn::Key_Save::last_time].Value(), "01/02/2026 03:04:05");
    EXPECT_TRUE(log.Contains("the saved text '|' of key 'note' is left out"));
    EXPECT_NE(prefs.GetString(Saves::kRejectedKey).find("note: |"), std::string::npos)
        << "the text it was in is kept";
    Saves::Commit();
    // What the next boot reads loads whole.
    Saves::Data::Load(prefs.GetString("data"));
    EXPECT_EQ(Saves::Int["money"].Value(), 42);
    EXPECT_EQ(Saves::Int["stage"].Value(), 2);
}

TEST_F(SavesManagerTest, ARejectedTextTooLongToKeepIsNotCopiedAndCommitsStillLand) {
    // One byte over the limit is the smallest text that must not be copied.
    const std::string huge(Saves::kMaxRejectedBytes + 1, 'x');
    prefs.SetString("data", huge);
    engine::LogCapture log;
    Boot();
    EXPECT_FALSE(prefs.HasKey(Saves::kRejectedKey));
    EXPECT_TRUE(log.Contains("too long to keep"));
    bool committed = false;
    Saves::Commit([&](bool success) { committed = success; });
    // The flag is checked right after the call, so this relies on the local back-end running its
    // completion before Commit returns.
    EXPECT_TRUE(committed);
    // The default save replaces the huge text under "data", so the oversized content does not
    // survive a commit.
    EXPECT_LT(prefs.GetString("data").size(), 1000u);
}

TEST_F(SavesManagerTest, SecondRejectedTextDoesNotReplaceTheFirst) {
    prefs.SetString(Saves::kRejectedKey, "earlier");
    prefs.SetString("data", "only one line");
    Boot();
    EXPECT_EQ(prefs.GetString(Saves::kRejectedKey), "earlier");
    // The first kept text stays untouched, and the later one goes to the same key with "_2" added.
    EXPECT_EQ(prefs.GetString(std::string(Saves::kRejectedKey) + "_2"), "only one line");
}

TEST_F(SavesManagerTest, DeleteRestoresDefaultsSilentlyAndCommits) {
    prefs.SetString("data",
                    "test: 0 | money: 9000 | \n\nlt: 01/02/2026 03:04:05 | \nads: False | ");
    Boot();
    int changed = 0, deleted = 0, owner = 0;
    Saves::Int["money"].onChanged.Add(&owner, "c", [&] { ++changed; });
    Saves::onDeleted.Add(&owner, "d", [&] { ++deleted; });
    // The capture starts after the boot, so the exact list below holds only the lines from Delete,
    // in order: the deletion first, then the commit it triggers.
    engine::LogCapture log;
    Saves::Delete();
    EXPECT_EQ(Saves::Int["money"].Value(), 500);
    EXPECT_TRUE(Saves::Bool["ads"].Value());
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(
        log.Texts(engine::LogLevel::Info),
        (std::vector<std::string>{"Vorn Saves: Saves deleted.", "Vorn Saves: Saves commited."}));
    EXPECT_EQ(prefs.GetString("data"), Saves::Data::Get());
}

TEST_F(SavesManagerTest, FailedCommitIsReportedAsFailure) {
    // Boot always installs the local back-end, so this test builds its own objects and calls
    // Initialize itself, without a Startup.
    engine.Build([&] {
        auto& o = Make("Saves");
        saves = &o.AddComponent<Saves>();
        saves->_services = {&Make("failing", &o).AddComponent<FailingService>()};
        saves->_debugLogs = true;
    });
    saves->Initialize();
    std::vector<bool> outcomes;
    int owner = 0;
    Saves::onCommited.Add(&owner, "o", [&](bool ok) { outcomes.push_back(ok); });
    engine::LogCapture log;
    Saves::Commit([&](bool ok) { outcomes.push_back(ok); });
    // One failure comes through the event and one through the call's own completion, so both kinds
    // of listener learn of it.
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
    EXPECT_TRUE(log.Contains("Vorn Saves: Saves not commited."));
}

TEST_F(SavesManagerTest, AutosaveCommitsOnRealTimeAfterTheBootOnly) {
    Boot(/*withAutosave=*/true, 1);
    int commits = 0, owner = 0;
    Saves::onCommited.Add(&owner, "count", [&](bool) { ++commits; });
    engine.SendFocus(false);
    EXPECT_EQ(commits, 0) << "losing focus before the boot ends commits nothing";
    Frames(1, 0.4);  // the boot ends in this frame; the autosave counts from the next
    ASSERT_TRUE(Vorn::Startup::loaded());
    engine.TimeScale(0);  // a paused game still saves
    std::vector<int> at;
    for (int f = 1; f <= 9; ++f) {
        Frames(1, 0.4);
        if (commits > int(at.size())) at.push_back(f);
    }
    // The steps are 0.4 s, so the 1 s interval is first exceeded on frame 3, at 1.2 s. The count
    // then restarts from zero: carrying the spare 0.2 s over would make the second commit fall on
    // frame 5 instead of 6.
    EXPECT_EQ(at, (std::vector<int>{3, 6, 9}));
}

// A headless run counts the interval on the wall clock: frames of a simulated second each do
// not commit each second, and quitting still commits.
TEST_F(SavesManagerTest, AutosaveOnAWallClockCommitsByItsTimeNotTheFrames) {
    double wall = 100;
    Vorn::Autosave::wallClock = [&] { return wall; };
    // Clears the static clock even when an ASSERT leaves the test early. The lambda refers to the
    // local "wall", and because this object is declared later it is destroyed first, before that
    // reference dangles.
    struct Restore {
        ~Restore() { Vorn::Autosave::wallClock = nullptr; }
    } restore;
    Boot(/*withAutosave=*/true, 1);
    int commits = 0, owner = 0;
    Saves::onCommited.Add(&owner, "count", [&](bool) { ++commits; });
    Frames(1, 1.0);
    ASSERT_TRUE(Vorn::Startup::loaded());
    std::vector<int> at;
    for (int f = 1; f <= 30; ++f) {
        wall += 0.25;
        Frames(1, 1.0);
        if (commits > int(at.size())) at.push_back(f);
    }
    // Counting starts on frame 1 at 100.25, so one second has passed on frame 5 at 101.25 and
    // again every four frames. Steps of 0.25 are exact in binary, so no rounding can shift a
    // frame.
    EXPECT_EQ(at, (std::vector<int>{5, 9, 13, 17, 21, 25, 29}))
        << "counted from the frame after the boot";
    engine.SendQuit();
    // Seven commits came from the timer, and quitting adds the eighth.
    EXPECT_EQ(commits, 8);
}

TEST_F(SavesManagerTest, FocusLossPauseAndQuitCommitAfterTheBoot) {
    // The long interval keeps the timer out of the count, so each commit below comes from an
    // event.
    Boot(/*withAutosave=*/true, 1000);
    Frames(1);
    int commits = 0, owner = 0;
    Saves::onCommited.Add(&owner, "count", [&](bool) { ++commits; });
    engine.SendFocus(true);
    engine.SendPause(false);
    EXPECT_EQ(commits, 0) << "regaining focus and resuming do nothing";
    engine.SendFocus(false);
    engine.SendPause(true);
    engine.SendQuit();
    EXPECT_EQ(commits, 3);
}

TEST_F(SavesManagerTest, TheUnsavedNoticeShowsWhileCommitsFailAndGoesWhenOneWorks) {
    Boot();
    Frames(3);  // into the game scene
    auto& notice = Make("Notice");
    // The watcher sits on an object of its own, so hiding the notice does not deactivate the
    // component that has to show it again.
    auto& watcher = Make("Watcher").AddComponent<Vorn::UnsavedNotice>();
    watcher.notice = &notice;
    Frames(1);
    EXPECT_FALSE(notice.ActiveSelf()) << "hidden until a commit fails";

    struct Failing : engine::MemoryPrefsStore {
        bool fail = true;
        // A commit counts as failed when the flush fails, so switching this one flag turns failure
        // into success.
        bool Flush() override { return !fail && MemoryPrefsStore::Flush(); }
    } failing;
    engine::SetPrefs(&failing);
    Saves::Commit();
    EXPECT_TRUE(notice.ActiveSelf());
    Saves::Commit();
    EXPECT_TRUE(notice.ActiveSelf());
    failing.fail = false;
    Saves::Commit();
    EXPECT_FALSE(notice.ActiveSelf());
    // The failing store is a local of this test, so the fixture's store has to be back in place
    // before it goes out of scope.
    engine::SetPrefs(&prefs);

    watcher.Object().Destroy();
    // The frame lets the destruction take effect before the next commit raises the event.
    Frames(1);
    EXPECT_NO_THROW(Saves::Commit()) << "a destroyed notice left the event";
}

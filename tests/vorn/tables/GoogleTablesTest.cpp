/*
 * Drives GoogleTables through refreshes against a loopback HTTP server. Refresh asks for the
 * listed sheets, the client delivers answers while frames run, and once every sheet has answered a
 * later frame hands the tables to the loadables in list order. The outcome lands in either
 * successes or failures. The base address, the HTTP client and the URL opener are process-wide, so
 * the fixture installs its own and puts them back afterwards.
 */
#include "vorn/tables/GoogleTables.h"

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Http.h"
#include "support/LoopbackHttpServer.h"
#include "support/VornFixture.h"
#include "vorn/core/Startup.h"

using testing_support::LoopbackHttpServer;

namespace {

// The server answers by exact target, so this has to stay identical to the path and query that
// Table builds for loading.
std::string Target(const std::string& webId, const std::string& gid) {
    return "/spreadsheets/d/" + webId + "/export?format=csv&gid=" + gid;
}

// Notes each load in a shared journal with the frame it happened in and what it saw.
class RecordingLoadable : public Vorn::LoadableFromTable {
public:
    RecordingLoadable(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void LoadData(const Vorn::TableMap& allTables) override {
        frame = engine::Time::frameCount();
        seen = allTables;
        // Noted before the throw, so a loader that fails still appears in the journal.
        journal_.push_back(name_);
        if (!failWith.empty()) throw engine::FormatError(failWith);
    }
    uint64_t frame = 0;
    Vorn::TableMap seen;
    std::string failWith;

private:
    // Held by reference: the loadables of a test write to one journal, which is how their relative
    // order can be checked.
    std::vector<std::string>& journal_;
    std::string name_;
};

}  // namespace

class GoogleTablesTest : public testing_support::VornFixture {
protected:
    // Where the loopback server is not available, the tests are skipped rather than failed.
    void SetUp() override {
        if (!testing_support::kLoopbackHttp) GTEST_SKIP() << testing_support::kNoLoopbackHttp;
    }

    GoogleTablesTest() : savedBase(Vorn::Table::BaseUrl()) {
        Vorn::GoogleTables::ResetForTests();
        engine::SetHttp(&client);
        // Polling once a frame in the Input phase ties the arrival of a sheet to a frame the tests
        // can number.
        engine.AddSystem(engine::FramePhase::Input,
                         [this](const engine::FrameTime&) { client.Poll(); });
        Vorn::Table::BaseUrl(server.BaseUrl());
        manager._tables = {
            {"Parameters", "Doc", "0"}, {"Enemies", "Doc", "11"}, {"Levels", "Other", "22"}};
        // Each sheet carries its own key in the first cell, so a test can tell that an answer
        // reached the right table.
        for (const auto& t : manager._tables)
            server.Set(Target(t.webId(), t.gid()), {200, t.key() + ",x\n1,2", ""});
        manager._loadables = {&first, &second};
    }
    ~GoogleTablesTest() override {
        engine::SetHttp(nullptr);
        engine::SetUrlOpener(nullptr);
        Vorn::Table::BaseUrl(savedBase);
        Vorn::GoogleTables::ResetForTests();
    }

    void Refresh() {
        Vorn::GoogleTables::LoadData([this](bool ok) { successes.push_back(ok); },
                                     [this](const std::string& m) { failures.push_back(m); });
    }
    // Steps frames, waiting on the transfers between frames, until the refresh is over.
    void RunToEnd() {
        // The bound of 200 frames lets a refresh that never reports fail the test's checks instead
        // of hanging it.
        for (int i = 0; i < 200 && successes.empty() && failures.empty(); ++i) {
            if (client.Pending() > 0) client.WaitForCompleted(5);
            Frames(1);
        }
    }
    bool AllAccepted() const {
        for (const auto& t : manager._tables)
            if (!t.dataAccepted()) return false;
        return true;
    }

    // Initialized from the current address before the constructor body replaces it.
    std::string savedBase;
    LoopbackHttpServer server;
    testing_support::LoopbackHttpClient client;
    Vorn::GoogleTables& manager = Make("GoogleTables").AddComponent<Vorn::GoogleTables>();
    RecordingLoadable first{journal, "first"}, second{journal, "second"};
    std::vector<bool> successes;
    std::vector<std::string> failures;
};

TEST_F(GoogleTablesTest, AtStartUpItIsReadyInTheSameFrameAndFetchesNothing) {
    engine.RegisterScene(1, {"Game", [](engine::Engine&) {}});
    manager.Object().DontDestroyOnLoad();  // the boot scene goes once it has booted
    engine.Build(
        [&] { Make("Startup").AddComponent<Vorn::Startup>()._initializables = {&manager}; });
    EXPECT_TRUE(manager.initialized()) << "within the frame Startup called Initialize";
    EXPECT_EQ(Vorn::GoogleTables::instance, &manager);
    Frames(3);
    EXPECT_TRUE(Vorn::Startup::loaded());
    // Initialize completes without a transfer, so starting up does not depend on the network;
    // fetching takes an explicit LoadData.
    EXPECT_EQ(client.Pending(), 0u);
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_TRUE(manager.tables.empty());
    EXPECT_TRUE(journal.empty());
}

TEST_F(GoogleTablesTest, LoadsOnlyInAFrameAfterTheLastSheetArrived) {
    manager.Initialize();
    // Held before the refresh starts, so that no sheet can answer until the test releases it.
    for (const auto& t : manager._tables) server.Hold(Target(t.webId(), t.gid()));
    Refresh();
    // Every sheet is asked for before any has answered.
    ASSERT_TRUE(server.WaitForRequests(3));
    EXPECT_EQ(manager.tables.size(), 3u);

    // Let the sheets answer one at a time, last first, each in its own frame.
    uint64_t lastArrival = 0;
    // Releasing in reverse order shows that the refresh waits for all sheets and not just for the
    // last in the list, which answers first here.
    for (int i = 2; i >= 0; --i) {
        const auto& t = manager._tables[size_t(i)];
        server.Release(Target(t.webId(), t.gid()));
        ASSERT_TRUE(client.WaitForCompleted(10));
        Frames(1);
        ASSERT_TRUE(t.dataAccepted()) << t.key();
        lastArrival = engine.Time().frameCount;
        EXPECT_TRUE(journal.empty()) << "loaded while " << t.key() << " was the last to arrive";
    }
    EXPECT_TRUE(AllAccepted());
    Frames(2);
    ASSERT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    // Loading in the very frame of the last arrival would make the two numbers equal.
    EXPECT_GT(first.frame, lastArrival);
    EXPECT_EQ(successes, std::vector<bool>{true});
    EXPECT_TRUE(failures.empty());
    ASSERT_EQ(first.seen.size(), 3u);
    EXPECT_EQ(Vorn::GetTable(first.seen, "Levels").Get(0, 0), "Levels");
}

TEST_F(GoogleTablesTest, OneFailedSheetAmongThreeLoadsNothing) {
    manager.Initialize();
    // Document "Doc" with sheet 11 is Enemies, the middle one of the three.
    server.Set(Target("Doc", "11"), {404, "gone", ""});
    engine::LogCapture log;
    Refresh();
    RunToEnd();
    // Accepted means that an answer came, good or bad. The failed sheet is accepted as well, which
    // is what lets the refresh end.
    EXPECT_TRUE(AllAccepted());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(successes.empty());
    // The callback gets one general message; which sheet failed is found in the log.
    EXPECT_EQ(failures, std::vector<std::string>{"Table data error!"});
    EXPECT_TRUE(log.Contains("Vorn-Table: Success: Parameters"));
    EXPECT_TRUE(log.Contains("Vorn-Table: Success: Levels"));
    EXPECT_TRUE(log.Contains("Table error: Enemies: "));
    bool dataErrorLogged = false;
    for (const auto& line : log.Texts(engine::LogLevel::Error))
        dataErrorLogged = dataErrorLogged || line.find("Table data error!") != std::string::npos;
    EXPECT_TRUE(dataErrorLogged);
}

// The second loader throws after noting its name, so the journal ends there and the third is not
// reached. The text of its exception becomes the failure message unchanged.
TEST_F(GoogleTablesTest, AFailingLoaderStopsTheRefreshAtThatLoader) {
    RecordingLoadable third{journal, "third"};
    manager._loadables.push_back(&third);
    second.failWith = "Table Enemies: row 3, column 1: 'x' is not a number";
    manager.Initialize();
    Refresh();
    RunToEnd();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(successes.empty());
    EXPECT_EQ(failures, std::vector<std::string>{second.failWith});
}

TEST_F(GoogleTablesTest, ABadSheetListFetchesNothing) {
    struct Case {
        const char* name;
        std::vector<Vorn::Table> tables;
        bool duplicate;
    };
    // The faulty entry comes last in each list. That nothing is fetched even for the good entries
    // before it shows that the whole list is checked before the first request.
    const std::vector<Case> cases = {
        {"duplicate key", {{"A", "Doc", "0"}, {"B", "Doc", "1"}, {"A", "Doc", "2"}}, true},
        {"identifier with a slash", {{"A", "Doc", "0"}, {"B", "Doc/../x", "1"}}, false},
        {"key that is not a file name", {{"A", "Doc", "0"}, {"../B", "Doc", "1"}}, false},
    };
    manager.Initialize();
    for (const auto& c : cases) {
        manager._tables = c.tables;
        // The error is thrown out of LoadData itself and does not go through the failure callback.
        if (c.duplicate)
            EXPECT_THROW(Refresh(), engine::DuplicateKeyError) << c.name;
        else
            EXPECT_THROW(Refresh(), engine::FormatError) << c.name;
        // Gives a wrongly started routine or transfer time to show itself.
        Frames(2);
        EXPECT_EQ(client.Pending(), 0u) << c.name;
        EXPECT_EQ(engine.RoutineCount(), 0u) << c.name;
    }
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_TRUE(journal.empty());
}

// Listeners of onInitialized hear from Initialize and again from each successful refresh, so they
// must cope with being called more than once.
TEST_F(GoogleTablesTest, ARefreshReportsCompletionAgain) {
    int completions = 0;
    manager.onInitialized.Add(this, "count", [&] { ++completions; });
    manager.Initialize();
    EXPECT_EQ(completions, 1);
    Refresh();
    RunToEnd();
    EXPECT_EQ(completions, 2);
}

TEST_F(GoogleTablesTest, TableIndexAndNames) {
    // Matching is case-sensitive, and a key that is not found, the empty one included, gives -1.
    const std::vector<std::pair<std::string, int>> cases = {
        {"Parameters", 0}, {"Levels", 2}, {"levels", -1}, {"Unknown", -1}, {"", -1}};
    for (const auto& [key, index] : cases) EXPECT_EQ(manager.GetTableIndex(key), index) << key;
    EXPECT_EQ(manager.GetTableNames(),
              (std::vector<std::string>{"Parameters", "Enemies", "Levels"}));
}

// A hub is itself a loadable: it passes the same tables on to its own list, so b and c run between
// a and d.
TEST_F(GoogleTablesTest, HubLoadsItsOwnListInItsPlace) {
    RecordingLoadable a{journal, "a"}, b{journal, "b"}, c{journal, "c"}, d{journal, "d"};
    Vorn::TableHub hub;
    hub._loadables = {&b, &c};
    manager._loadables = {&a, &hub, &d};
    manager.Initialize();
    Refresh();
    RunToEnd();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(c.seen.size(), 3u);
}

TEST_F(GoogleTablesTest, OpenTableUrlOpensTheChosenSheetInTheEditor) {
    std::vector<std::string> opened;
    engine::SetUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    manager._openTable = "Levels";
    EXPECT_TRUE(manager.OpenTableURL());
    // The editor address carries the sheet number as a fragment, unlike the export address, which
    // has it in the query.
    EXPECT_EQ(opened,
              std::vector<std::string>{server.BaseUrl() + "/spreadsheets/d/Other/edit#gid=22"});

    manager._openTable = "Nope";
    // An unknown name throws before the opener is called, so the list of opened addresses keeps
    // its single entry.
    EXPECT_THROW(manager.OpenTableURL(), engine::IndexOutOfRangeError);
    EXPECT_EQ(opened.size(), 1u);
}

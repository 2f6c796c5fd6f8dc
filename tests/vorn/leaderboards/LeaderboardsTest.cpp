/*
 * Checks the leaderboard manager and its window against a test service with three fixed entries.
 * The fixture initializes the manager in its constructor, once the service list is set, so a test
 * can store scores and ask for entries straight away. Replies arrive before the asking call
 * returns, and the window fills its rows from them when it is enabled.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/LeaderboardWindowParts.h"
#include "support/VornFixture.h"
#include "vorn/leaderboards/LeaderboardWindow.h"

using testing_support::VornFixture;
using Vorn::LeaderboardEntry;
using Vorn::Leaderboards;

class LeaderboardsTest : public VornFixture {
protected:
    LeaderboardsTest() {
        auto& o = Make("Leaderboards");
        manager = &o.AddComponent<Leaderboards>();
        manager->_debugLogs = true;
        service = &Make("Test", &o).AddComponent<Vorn::Test_LeaderboardService>();
        service->_useInBuild = true;
        // The 777 never comes back: a reply carries the last stored score in its place, or 0 when
        // nothing is stored.
        service->_playerEntry = {"Me", {"me"}, 777, 9};
        service->_entries = {{"A", {"a"}, 30, 1}, {"B", {"b"}, 20, 2}, {"C", {"c"}, 10, 3}};
        manager->_services = {service};
        manager->Initialize();
    }
    // Works only because the reply comes within the call; a later one would write to a local that
    // is gone.
    LeaderboardEntry PlayerEntry() {
        LeaderboardEntry got;
        Leaderboards::GetPlayerEntry([&](const LeaderboardEntry& e) { got = e; }, "main");
        return got;
    }

    // A window with its player row and row template, as a scene builds it.
    Vorn::LeaderboardWindow& Window() {
        return testing_support::MakeLeaderboardWindow(engine, content);
    }
    std::string Label(engine::SceneObject& row, const char* name) {
        return row.Find(name)->GetComponent<engine::Text>()->text();
    }

    Leaderboards* manager = nullptr;
    Vorn::Test_LeaderboardService* service = nullptr;
    engine::SceneObject* content = nullptr;
};

TEST_F(LeaderboardsTest, PlayerEntryCarriesTheLastStoredScoreWhateverItWas) {
    EXPECT_EQ(PlayerEntry().score, 0) << "nothing stored yet";
    engine::LogCapture log;
    Leaderboards::SetScore(10, "main");
    EXPECT_TRUE(log.Contains("Vorn Leaderboards: Set 10 to leaderboard main"));
    auto e = PlayerEntry();
    EXPECT_EQ(e.playerName, "Me");
    EXPECT_EQ(e.avatar.name, "me");
    EXPECT_EQ(e.rank, 9);
    EXPECT_EQ(e.score, 10);
    // Both boards share the one preference "lb_score", so a 4 stored for "other" is also what
    // "main" gives back.
    Leaderboards::SetScore(4, "other");
    EXPECT_EQ(PlayerEntry().score, 4) << "a lower score replaces a higher one";
    EXPECT_EQ(prefs.GetInt("lb_score"), 4);
}

TEST_F(LeaderboardsTest, ReplyCallsTheCallerThenLogs) {
    std::vector<std::string> order;
    // The sink and the caller's callback write to the same list, which makes their order visible.
    // The previous sink goes back before the list goes out of scope.
    engine::Log::Sink previous = engine::Log::SetSink(
        [&](engine::LogLevel, std::string_view t) { order.push_back(std::string(t)); });
    Leaderboards::GetEntries(
        [&](const std::vector<LeaderboardEntry>& list) { order.push_back(list[0].playerName); },
        "any");
    engine::Log::SetSink(previous);
    EXPECT_EQ(order, (std::vector<std::string>{"Vorn Leaderboards: Get entries", "A",
                                               "Vorn Leaderboards: On entries received"}));
    EXPECT_TRUE(Leaderboards::availableForThisPlayer());
}

TEST_F(LeaderboardsTest, WindowShowsThePlayerAndOneRowPerEntryAndRowsNeverPileUp) {
    Leaderboards::SetScore(55, "main");
    auto& window = Window();
    // The window was built inactive, so enabling it here is what first fills it.
    window.Object().SetActive(true);
    Frames(1);
    ASSERT_EQ(content->ChildCount(), 3u);
    EXPECT_EQ(Label(content->Child(0), "Rank"), "1");
    EXPECT_EQ(Label(content->Child(2), "Name"), "C");
    EXPECT_EQ(Label(content->Child(1), "Score"), "20");
    EXPECT_EQ(content->Child(1).Find("Avatar")->GetComponent<engine::Image>()->sprite().name, "b");
    auto& player = *window.Object().Find("PlayerRow");
    EXPECT_EQ(Label(player, "Score"), "55");
    EXPECT_EQ(Label(player, "Name"), "Me");

    // Enabling again asks for the entries again; three rows and not six show that the old ones
    // were removed.
    window.Object().SetActive(false);
    window.Object().SetActive(true);
    Frames(1);
    EXPECT_EQ(content->ChildCount(), 3u);

    // An empty reply must still clear the old rows, while the player's own row stays filled.
    service->_entries.clear();
    window.Object().SetActive(false);
    window.Object().SetActive(true);
    Frames(1);
    EXPECT_EQ(content->ChildCount(), 0u);
    EXPECT_EQ(Label(player, "Name"), "Me");
}

// The portal's own leaderboards behind the framework's manager and window: one read of the
// page answers both of the window's questions, the page's JSON and pictures are outside input,
// its errors reach the window as a line, and a guest signs in from the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Pictures.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/FakePortalPage.h"
#include "support/LeaderboardWindowParts.h"
#include "support/VornFixture.h"
#include "vorn/leaderboards/LeaderboardWindow.h"
#include "vorn/yandexgames/YandexGames_LeaderboardService.h"

using testing_support::FakePage;
using Vorn::LeaderboardEntry;
using Vorn::Leaderboards;
using namespace Vorn::YandexGames;

namespace {

// One page answer with the shapes the tests need: a full entry, an entry with an empty name and no
// avatar, and the player's own place, which lies outside the listed entries.
constexpr const char* kBoard = R"({"entries": [
    {"rank": 1, "name": "Alla", "score": 120, "avatar": "https://a.test/1.png"},
    {"rank": 2, "name": "", "score": 90}],
  "player": {"rank": 7, "name": "Me", "score": 33, "avatar": "https://a.test/me.png"}})";

// Sets up a manager with the portal service as its only service, already started against a fake
// page. Tests then play the page's part by sending messages, and read the results from the
// manager's callbacks, the recorded page calls or the window's objects.
class YandexGamesLeaderboardsTest : public testing_support::VornFixture {
protected:
    YandexGamesLeaderboardsTest() {
        // The page is connected before the service is created and the manager started, so both
        // begin with a page to talk to.
        YG_Page::Connect(&page);
        // Pictures are shared by the whole process and found by name. One left over from another
        // test would show at once where a placeholder is expected, so they are cleared both here
        // and in the destructor.
        engine::Pictures::Clear();
        auto& o = Make("Leaderboards");
        manager = &o.AddComponent<Leaderboards>();
        service = &Make("Portal", &o).AddComponent<YandexGames_LeaderboardService>();
        manager->_services = {service};
        manager->Initialize();
        // The service is started by the manager but the portal's SDK reports itself ready only
        // through this message; the two frames let the start finish before a test body runs.
        FakePage::Message("YG_Sdk", "HTML_OnSdkInitChecked", "1");
        Frames(2);
    }
    ~YandexGamesLeaderboardsTest() override { engine::Pictures::Clear(); }

    // The window as a scene builds it: the player's row, the rows, the status line, sign-in.
    Vorn::LeaderboardWindow& Window() {
        // This call also fills content, the parent of the rows, which is null until then. Tests
        // that look at rows must call Window first.
        return testing_support::MakeLeaderboardWindow(engine, content, true);
    }
    std::string Label(engine::SceneObject& o, const char* name) {
        return o.Find(name)->GetComponent<engine::Text>()->text();
    }
    // A hidden status line reads as an empty string whatever text it still holds, so comparing
    // with "" checks that the player sees no line.
    std::string Status() {
        auto* s = engine.Find("Status");
        return s->ActiveSelf() ? s->GetComponent<engine::Text>()->text() : "";
    }

    FakePage page;
    Leaderboards* manager = nullptr;
    YandexGames_LeaderboardService* service = nullptr;
    engine::SceneObject* content = nullptr;
};

TEST_F(YandexGamesLeaderboardsTest, OneReadAnswersTheBoardAndThePlayersPlace) {
    std::vector<LeaderboardEntry> entries;
    LeaderboardEntry player;
    // The player's question comes first and starts the read; the question about the entries finds
    // that read still unanswered and joins it. Both callbacks are then served by the one message
    // below.
    Leaderboards::GetPlayerEntry([&](const LeaderboardEntry& e) { player = e; }, "main");
    Leaderboards::GetEntries([&](const std::vector<LeaderboardEntry>& l) { entries = l; }, "main");
    ASSERT_EQ(page.Count("GetLeaderboard"), 1) << "both questions, one read";
    EXPECT_EQ(page.arguments[0], (std::vector<std::string>{"main", "20"}));
    FakePage::Message("YG_Leaderboards", "HTML_OnLeaderboardReceived", kBoard);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].playerName, "Alla");
    EXPECT_EQ(entries[0].score, 120);
    EXPECT_EQ(entries[0].avatar.name, YG_Leaderboards::AvatarPicture("https://a.test/1.png"));
    EXPECT_EQ(entries[1].avatar.name, "") << "no picture";
    EXPECT_EQ(player.rank, 7);
    EXPECT_EQ(player.score, 33);
    // The answer has ended the shared read, so nothing is left to join and a second request goes
    // out. A null callback is accepted here.
    Leaderboards::GetEntries(nullptr, "main");
    EXPECT_EQ(page.Count("GetLeaderboard"), 2) << "a later question reads again";
}

TEST_F(YandexGamesLeaderboardsTest, ThePagesTextIsOutsideInputAndNeverFailsTheAnswer) {
    struct Case {
        const char* name;
        const char* json;
        size_t entries;
        int32_t firstScore;
    };
    for (const Case& c : {
             // Wrong kinds do not drop the entry: it is kept with a score of 0. Compare the next
             // case, where the whole number 99999999999 is held at INT32_MAX, 2147483647, instead
             // of wrapping round.
             Case{"fields of another kind", R"({"entries": [{"rank": "1", "score": 1.5e300,
                  "name": 7}], "player": "me"})",
                  1, 0},
             Case{"a score past 32 bits", R"({"entries": [{"score": 99999999999}]})", 1, INT32_MAX},
             Case{"no entries at all", R"({"player": null})", 0, 0},
         }) {
        SCOPED_TRACE(c.name);
        // The list starts with one blank entry, so the case that expects none can pass only if the
        // callback really replaced it.
        std::vector<LeaderboardEntry> entries{{}};
        bool answered = false;
        Leaderboards::GetEntries(
            [&](const std::vector<LeaderboardEntry>& l) {
                entries = l;
                answered = true;
            },
            "main");
        FakePage::Message("YG_Leaderboards", "HTML_OnLeaderboardReceived", c.json);
        ASSERT_TRUE(answered);
        ASSERT_EQ(entries.size(), c.entries);
        if (c.entries) {
            EXPECT_EQ(entries[0].score, c.firstScore);
        }
    }
    // Not JSON at all: the board could not be read.
    std::vector<Leaderboards::Error> errors;
    // onError is static and the lambda refers to a local vector, so the subscription is removed at
    // the end of the test.
    Leaderboards::onError.Add(this, "test",
                              [&](std::string, Leaderboards::Error e) { errors.push_back(e); });
    // Text that does not parse is a failed read and comes out through onError, unlike the cases
    // above, which parse and are answered through the callback.
    Leaderboards::GetEntries(nullptr, "main");
    FakePage::Message("YG_Leaderboards", "HTML_OnLeaderboardReceived", "{oops");
    EXPECT_EQ(errors, std::vector<Leaderboards::Error>{Leaderboards::Error::Failed});
    Leaderboards::onError.Remove(this, "test");
}

TEST_F(YandexGamesLeaderboardsTest, EachErrorLeavesTheWindowUsableWithItsLine) {
    auto& window = Window();
    // Signing in first leaves the page's error code as the only thing that decides the status
    // line.
    FakePage::Message("YG_Leaderboards", "HTML_OnSignedIn", "1");
    // Each pair is the page's code and the key the window should show. A code outside the known
    // four falls back to kFailed.
    for (auto [code, key] : std::vector<std::pair<std::string, std::string>>{
             {"no_board", Vorn::LeaderboardWindow::kNoSuchBoard},
             {"busy", Vorn::LeaderboardWindow::kTooManyRequests},
             {"offline", Vorn::LeaderboardWindow::kOffline},
             {"sign_in", Vorn::LeaderboardWindow::kSignInToSee},
             {"something else", Vorn::LeaderboardWindow::kFailed}}) {
        SCOPED_TRACE(code);
        // Opening the window starts a new read, so the loading line replaces the last case's
        // error. Closing it at the end of the loop lets the next case open it again.
        window.Object().SetActive(true);
        EXPECT_EQ(Status(), Vorn::LeaderboardWindow::kLoading) << "no texts loaded: the keys show";
        FakePage::Message("YG_Leaderboards", "HTML_OnLeaderboardFailed", code);
        EXPECT_EQ(Status(), key);
        EXPECT_TRUE(content->Children().empty());
        window.Object().SetActive(false);
    }
    // And then a read that works: the rows, and the line goes.
    window.Object().SetActive(true);
    // The same window is used after five failures, which shows that no error leaves a read pending
    // or the status line stuck.
    FakePage::Message("YG_Leaderboards", "HTML_OnLeaderboardReceived", kBoard);
    Frames(1);
    EXPECT_EQ(Status(), "");
    ASSERT_EQ(content->Children().size(), 2u);
    EXPECT_EQ(Label(*content->Children()[1], "Name"), "Player") << "a player who shows no name";
}

TEST_F(YandexGamesLeaderboardsTest, AGuestSeesTheBoardAndSignsInFromIt) {
    auto& window = Window();
    window.Object().SetActive(true);
    EXPECT_TRUE(engine.Find("SignIn")->ActiveSelf());
    EXPECT_FALSE(engine.Find("PlayerRow")->ActiveSelf()) << "a guest has no place yet";
    FakePage::Message("YG_Leaderboards", "HTML_OnLeaderboardReceived", kBoard);
    Frames(1);
    // Being a guest hides only the player's own row; the two listed entries are built as usual.
    EXPECT_EQ(content->Children().size(), 2u) << "the board all the same";
    EXPECT_EQ(page.Count("SignIn"), 0) << "asked for only from the button";
    window.SignIn();
    EXPECT_EQ(page.Count("SignIn"), 1);
    FakePage::Message("YG_Leaderboards", "HTML_OnSignInDone", "1");
    EXPECT_TRUE(Leaderboards::availableForThisPlayer());
    // The first read came from opening the window, the second from the successful sign-in, with no
    // further action by the player.
    EXPECT_EQ(page.Count("GetLeaderboard"), 2) << "read again, signed in";
    FakePage::Message("YG_Leaderboards", "HTML_OnLeaderboardReceived", kBoard);
    Frames(1);
    EXPECT_FALSE(engine.Find("SignIn")->ActiveSelf());
    // Rank 7 comes from the "player" part of the answer, since the listed entries end at rank 2.
    EXPECT_EQ(Label(*engine.Find("PlayerRow"), "Rank"), "7");
    // A dialog closed without signing in changes nothing.
    FakePage::Message("YG_Leaderboards", "HTML_OnSignedIn", "0");
    // The message just sent makes the player a guest again. The dialog then answers "0", so the
    // count of reads stays at 2, whereas the "1" above raised it.
    window.SignIn();
    FakePage::Message("YG_Leaderboards", "HTML_OnSignInDone", "0");
    EXPECT_EQ(page.Count("GetLeaderboard"), 2);
}

TEST_F(YandexGamesLeaderboardsTest, AvatarsShowTheirPlaceholderUntilTheirPictureArrives) {
    auto& window = Window();
    FakePage::Message("YG_Leaderboards", "HTML_OnSignedIn", "1");
    window.Object().SetActive(true);
    FakePage::Message("YG_Leaderboards", "HTML_OnLeaderboardReceived", kBoard);
    Frames(1);
    // Reads the name of the sprite the row shows now, which tells the placeholder from a loaded
    // picture.
    auto avatar = [&](engine::SceneObject& row) {
        return row.Find("Avatar")->GetComponent<engine::Image>()->sprite().name;
    };
    // The same row is kept to the end of the test: the picture has to reach a row that is already
    // built, without another read of the board.
    auto& first = *content->Children()[0];
    EXPECT_EQ(avatar(first), "avatar_guest");
    // A 1x1 picture: "AAD/gA==" is the bytes 0, 0, 255, 128.
    EXPECT_FALSE(FakePage::Message("YG_Leaderboards", "HTML_OnAvatarLoaded",
                                   "https://a.test/1.png 1 1 not-base64!") &&
                 engine::Pictures::Find(YG_Leaderboards::AvatarPicture("https://a.test/1.png")));
    // The message is the address, width, height and base64 pixels, parted by spaces. At four bytes
    // a pixel, 2 by 1 needs 8 bytes and only 4 come, so the picture is refused whole.
    FakePage::Message("YG_Leaderboards", "HTML_OnAvatarLoaded",
                      "https://a.test/1.png 2 1 AAD/gA==");
    EXPECT_EQ(engine::Pictures::Find(YG_Leaderboards::AvatarPicture("https://a.test/1.png")),
              nullptr)
        << "two pixels promised, one sent";
    // Now 1 by 1 needs 4 bytes and 4 come, so the picture is stored. The two refused messages
    // before it do not block a later good one for the same address.
    FakePage::Message("YG_Leaderboards", "HTML_OnAvatarLoaded",
                      "https://a.test/1.png 1 1 AAD/gA==");
    const engine::Picture* p =
        engine::Pictures::Find(YG_Leaderboards::AvatarPicture("https://a.test/1.png"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->rgba, (std::vector<uint8_t>{0, 0, 255, 128}));
    // The row takes up the new picture in a frame, not inside the message, so one must pass before
    // the sprite is checked.
    Frames(1);
    EXPECT_EQ(avatar(first), YG_Leaderboards::AvatarPicture("https://a.test/1.png"));
}

TEST_F(YandexGamesLeaderboardsTest, ScoresGoToThePageWhichKeepsThePortalsLimits) {
    // The score travels as text, next to the board's name, and goes out during the call itself
    // without waiting for a frame.
    Leaderboards::SetScore(41, "main");
    ASSERT_EQ(page.Count("SetLeaderboardScore"), 1);
    EXPECT_EQ(page.arguments[0], (std::vector<std::string>{"main", "41"}));
}

}  // namespace

/*
 * Checks what the player is paid for time away: the sum itself, how it waits in the save, and how
 * it is collected. One test calls the calculation directly. The rest run sessions: Start boots and
 * builds the game, Play earns money while time passes, Quit commits and destroys it, and the test
 * moves the clock before the next Start. The preferences and the clock outlive a session, so they
 * alone carry state from one to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/economy/MoneyController.h"
#include "game/economy/OfflineEarnings.h"
#include "game/keys/Key_GameSave.h"
#include "support/VornFixture.h"
#include "vorn/saves/Key_Save.h"

using game::Key_GameSave;
using game::OfflineEarnings;
using testing_support::VornFixture;
using Vorn::Saves;

namespace {

// Round numbers for easy sums: half the income rate is paid per second away, nothing below 60
// seconds, and no more than 10800 seconds count.
game::EconomySO Economy() {
    game::EconomySO e;
    e.offlineIncomeShare = 0.5f;
    e.offlineCapSeconds = 3 * 3600;
    e.offlineMinSeconds = 60;
    e.incomeWindowSeconds = 300;
    return e;
}

}  // namespace

TEST(OfflineEarningsAmountTest, AShareOfTheIncomeForEverySecondAwayUpToTheCap) {
    const game::EconomySO e = Economy();
    struct Case {
        float rate;
        double away;
        int32_t earned;
    };
    for (const Case c :
         {Case{10, 3600, 18000}, Case{10, 59.9, 0}, Case{10, 60, 300}, Case{10, 3 * 3600, 54000},
          Case{10, 30 * 3600, 54000}, Case{10, 1e12, 54000}, Case{0, 3600, 0}, Case{-5, 3600, 0},
          Case{3.5f, 100, 175}, Case{1e6f, 1e9, std::numeric_limits<int32_t>::max()},
          Case{10, std::nan(""), 0}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " per second, " << c.away << " s away");
        EXPECT_EQ(OfflineEarnings::Earned(e, c.rate, c.away), c.earned);
    }
}

// Whole starts of the game on one preferences store: the boot with the saves, the real-time
// clock and the offline clock, then the game scene with the money and the earnings.
class OfflineEarningsTest : public VornFixture {
protected:
    OfflineEarningsTest() {
        data.economy = Economy();
        // The scene's builder is empty: it only gives the boot a scene to switch to, and Start
        // adds the game objects afterwards.
        engine.RegisterScene(1, {"Game", [](engine::Engine&) {}});
    }
    // Runs while the fixture's engine, preferences and clock still exist, since base class members
    // are destroyed after this body.
    ~OfflineEarningsTest() override { Quit(); }

    // Starts the game as it was saved last; its boot ends after one frame.
    void Start() {
        // Ends a session still running, so a test may call Start twice. It comes before
        // ResetStatics because its commit goes through the static Saves.
        Quit();
        ResetStatics();
        engine.Build([&] {
            root = &Make("Vorn");
            root->AddComponent<Vorn::GlobalObject>();
            saves = &Make("Saves", root).AddComponent<Vorn::Saves>();
            saves->_services = {&Make("prefs", root).AddComponent<Vorn::LocalPrefs_SaveService>()};
            saves->_startValues = &data.startValues;
            auto& repeater = Make("Repeater", root).AddComponent<Vorn::Repeater>();
            repeater._handlers.emplace_back(Vorn::Key_Repeat::one_second, 1.0f, 1.0f);
            Make("RealTime", root).AddComponent<Vorn::RealTime>();
            Make("OfflineClock", root).AddComponent<game::OfflineClock>();
            Make("Startup").AddComponent<Vorn::Startup>()._initializables = {saves, &repeater};
        });
        Frames(2, 0);  // the boot ends, announces the time away and switches to the game scene
        ASSERT_TRUE(Vorn::Startup::loaded());
        engine.Build([&] {
            auto& game = Make("Game");
            money = &game.AddComponent<game::MoneyController>();
            window = &Make("Window", &game);
            earnings = &game.AddComponent<OfflineEarnings>();
            earnings->economy = &data.economy;
            earnings->window = window;
            earnings->amountText = &Make("Amount", window).AddComponent<engine::Text>("");
            // Keeps the reply instead of answering, so a test chooses when the ad ends and whether
            // it was watched.
            earnings->showRewarded = [this](std::function<void(bool)> reply) {
                adReply = std::move(reply);
            };
        });
        money->Initialize();
        earnings->Initialize();
    }
    // Quits as the game does: the last commit, then everything goes.
    void Quit() {
        // A null root means no session is running, which makes a second Quit harmless. Only root
        // is cleared below: money, earnings and window point to destroyed objects until the next
        // Start, so read what you need from them before quitting.
        if (!root) return;
        if (Saves::Initialized()) Saves::Commit();
        for (const char* name : {"Game", "Vorn", "Startup"})
            if (auto* o = engine.Find(name)) o->Destroy();
        Frames(1, 0);
        root = nullptr;
    }
    // Plays a while in the game scene, earning `perTenSeconds` every ten game seconds.
    void Play(double seconds, int32_t perTenSeconds) {
        // Each round moves the clock by ten seconds and runs ten frames of one second, keeping
        // real and game time in step. Play(600, 100) is 60 rounds and earns 6000; a length that is
        // no multiple of ten is rounded up.
        for (double t = 0; t < seconds; t += 10) {
            money->AddMoney(perTenSeconds);
            clock.Advance(10);
            Frames(10, 1.0);
        }
    }
    int32_t Balance() { return Saves::Int[Vorn::Key_Save::money].Value(); }
    int32_t Pending() { return Saves::Int[Key_GameSave::offlinePending].Value(); }
    // Edits the stored text directly, so call it between Quit and Start: the commit of a running
    // session would write over the change. Only the first match is replaced, and a missing one
    // fails the test.
    void SetSaved(const std::string& from, const std::string& to) {
        std::string text = prefs.GetString("data");
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << text;
        prefs.SetString("data", text.replace(at, from.size(), to));
    }

    // Owned by the fixture because the components of each session keep pointers into it.
    game::GameData data;
    engine::SceneObject* root = nullptr;
    Vorn::Saves* saves = nullptr;
    game::MoneyController* money = nullptr;
    OfflineEarnings* earnings = nullptr;
    engine::SceneObject* window = nullptr;
    std::function<void(bool)> adReply;
};

TEST_F(OfflineEarningsTest, AnHourAwayPaysHalfTheRecentIncomeOnceAndARestartPaysNothingTwice) {
    Start();
    EXPECT_FALSE(window->ActiveSelf()) << "a first start has been away from nothing";
    Play(1800, 100);  // 10 per second for half an hour
    EXPECT_NEAR(earnings->IncomeRate(), 10, 0.1);
    Quit();
    clock.Advance(3600);
    Start();
    ASSERT_TRUE(window->ActiveSelf());
    EXPECT_NEAR(Pending(), 18000, 200) << "an hour at half of 10 per second";
    EXPECT_EQ(earnings->amountText->text(), "+18K");

    Quit();  // closed without taking it: it waits, not doubled
    // Five seconds are below the 60 second minimum, so this absence adds nothing to the waiting
    // sum.
    clock.Advance(5);
    Start();
    ASSERT_TRUE(window->ActiveSelf());
    const int32_t pending = Pending();
    EXPECT_NEAR(pending, 18000, 200);
    const int32_t before = Balance();
    earnings->Collect();
    EXPECT_EQ(Balance(), before + pending);
    EXPECT_EQ(Pending(), 0);
    EXPECT_FALSE(window->ActiveSelf());
    earnings->Collect();
    EXPECT_EQ(Balance(), before + pending) << "taken once";
    // Counted as income, about 18000 over the 300 second window would lift the rate by some 60 per
    // second.
    EXPECT_NEAR(earnings->IncomeRate(), 10, 0.1) << "the payment is not income";

    Quit();
    clock.Advance(30);
    Start();
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_EQ(Balance(), before + pending) << "the restart pays nothing again";
}

TEST_F(OfflineEarningsTest, TheCapHoldsHoweverLongTheAbsenceAndHoweverManyRestarts) {
    Start();
    Play(600, 100);
    // Read before Quit destroys the component. The exact comparison below needs this measured
    // rate, not a nominal 10.
    const float rate = earnings->IncomeRate();
    Quit();
    clock.Advance(48 * 3600);
    Start();
    const int32_t cap = OfflineEarnings::Earned(data.economy, rate, 3 * 3600);
    EXPECT_EQ(Pending(), cap);
    Quit();
    // Two hours would pay on their own, being under the three hour cap, so an unchanged sum shows
    // that the cap covers what already waits.
    clock.Advance(2 * 3600);
    Start();
    EXPECT_EQ(Pending(), cap) << "absences add up only to one cap while nothing is taken";
}

TEST_F(OfflineEarningsTest, AClockSetBackPaysNothingAndMovedForwardAgainAtMostOneCap) {
    Start();
    Play(600, 100);
    Quit();
    const engine::DateTime seen = clock.UtcNow();
    clock.Advance(-5 * 3600);  // the player sets the clock five hours back
    Start();
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_EQ(Pending(), 0);
    Play(60, 100);
    Quit();
    clock.Set(seen);  // back to the true time, two minutes after the game was last open
    clock.Advance(120);
    Start();
    // The last session ended a minute after the set-back time, so the clock now shows about five
    // hours and one minute away, more than the cap. The test fixes only the upper limit.
    EXPECT_LE(Pending(), OfflineEarnings::Earned(data.economy, earnings->IncomeRate(), 3 * 3600));
}

// A clock that was ahead once (a boot under a clock set a month on) leaves times in the save
// that the true clock reaches only a month later; they count as now, so the next absences pay.
TEST_F(OfflineEarningsTest, TimesSavedByAClockThatWasAheadCountAsNow) {
    Start();
    Play(600, 100);
    Quit();
    const engine::DateTime trueTime = clock.UtcNow();
    clock.Advance(30 * 24 * 3600.0);
    Start();
    const int32_t cap = OfflineEarnings::Earned(data.economy, earnings->IncomeRate(), 3 * 3600);
    EXPECT_EQ(Pending(), cap) << "a clock moved on pays one cap";
    // Empties the waiting sum, so what is pending after the later starts can come only from their
    // own absences.
    earnings->Collect();
    Quit();

    clock.Set(trueTime);
    clock.Advance(60);
    {
        // Opened before Start, since the message is logged while the game boots.
        engine::LogCapture log;
        Start();
        EXPECT_EQ(Pending(), 0);
        EXPECT_TRUE(log.Contains("is ahead of the clock")) << "said once for lt, once for seen";
    }
    Play(600, 100);
    Quit();
    clock.Advance(600);
    Start();
    const int32_t tenMinutes = OfflineEarnings::Earned(data.economy, earnings->IncomeRate(), 600);
    ASSERT_GT(tenMinutes, 0);
    EXPECT_NEAR(Pending(), tenMinutes, tenMinutes / 100 + 2) << "the next absence pays";
}

// Saved times are UTC: a daylight-saving change or a new zone between two sessions is no time
// away (nor negative time away).
TEST_F(OfflineEarningsTest, AnAbsenceIsRealTimeWhateverTheZoneDid) {
    struct Case {
        const char* what;
        engine::DateTime quit;  // UTC
        double away;
        // Each pair is the UTC moment of a change and the offset from UTC in seconds that holds
        // from then on.
        std::vector<std::pair<engine::DateTime, int>> zoneChanges;
    };
    // Local time would mislead in each case. In spring 21 minutes look like 81, from 01:50 to
    // 03:11. In autumn 51 minutes look like minus nine, from 02:40 to 02:31. On the journey two
    // minutes look like twelve hours and two.
    const Case cases[] = {
        {"Berlin, across the spring change",
         {2026, 3, 29, 0, 50, 0, 0},
         21 * 60,
         {{{2026, 3, 29, 1, 0, 0, 0}, 7200}}},
        {"Berlin, across the autumn change",
         {2026, 10, 25, 0, 40, 0, 0},
         51 * 60,
         {{{2026, 3, 29, 1, 0, 0, 0}, 7200}, {{2026, 10, 25, 1, 0, 0, 0}, 3600}}},
        {"taken from Berlin to UTC+14",
         {2026, 6, 1, 12, 0, 0, 0},
         120,
         {{{2026, 3, 29, 1, 0, 0, 0}, 7200}, {{2026, 6, 1, 12, 1, 0, 0}, 14 * 3600}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before DeleteAll: otherwise the Quit inside Start would commit the previous
        // case's session into the emptied preferences.
        Quit();
        prefs.DeleteAll();  // a new player
        zone = engine::ManualTimeZone(3600);
        for (const auto& [at, offset] : c.zoneChanges) zone.ChangeAt(at, offset);
        clock.Set(c.quit);
        // Starts ten minutes early, so that the 600 seconds played end exactly at the case's quit
        // time.
        clock.Advance(-600);
        Start();
        Play(600, 100);
        Quit();
        clock.Advance(c.away);
        Start();
        const int32_t expected =
            OfflineEarnings::Earned(data.economy, earnings->IncomeRate(), c.away);
        ASSERT_GT(expected, 0);
        EXPECT_NEAR(Pending(), expected, expected / 100 + 2);
    }
}

// The pending sum and what an absence adds are summed past the 32-bit range before the cap.
TEST_F(OfflineEarningsTest, AnAbsenceOnTopOfTheLargestPendingSumKeepsIt) {
    Start();
    Play(600, 100);
    Quit();
    // The hour away adds about 18000 to a sum already at the maximum. A 32-bit addition would
    // overflow there; Collect then meets the same limit in the balance.
    SetSaved("offlinePending: 0", "offlinePending: 2147483647");
    clock.Advance(3600);
    Start();
    EXPECT_EQ(Pending(), std::numeric_limits<int32_t>::max());
    earnings->Collect();
    EXPECT_EQ(Balance(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Pending(), 0);
}

TEST_F(OfflineEarningsTest, AWatchedAdPaysTwiceAndAnAdNotWatchedLeavesTheSingleSum) {
    Start();
    Play(600, 100);
    Quit();
    clock.Advance(3600);
    Start();
    const int32_t pending = Pending();
    ASSERT_GT(pending, 0);
    const int32_t before = Balance();

    earnings->CollectDouble();
    ASSERT_TRUE(adReply);
    earnings->Collect();
    EXPECT_EQ(Balance(), before) << "nothing is taken while the ad shows";
    // The exchange empties adReply before the call, so a filled adReply later on can only mean a
    // new request.
    std::exchange(adReply, nullptr)(false);
    EXPECT_EQ(Balance(), before);
    EXPECT_TRUE(window->ActiveSelf()) << "not watched: the window stays";
    EXPECT_EQ(Pending(), pending);

    earnings->CollectDouble();
    std::exchange(adReply, nullptr)(true);
    // The pending sum is paid twice in all, not twice on top of a single payment.
    EXPECT_EQ(Balance(), before + 2 * pending);
    EXPECT_EQ(Pending(), 0);
    EXPECT_FALSE(window->ActiveSelf());
    earnings->CollectDouble();
    EXPECT_FALSE(adReply) << "nothing left to double";
}

TEST_F(OfflineEarningsTest, SavedNumbersOutsideTheirRangeAreClampedWithAnError) {
    Start();
    // This first session exists to write a save holding both keys for SetSaved to find.
    Quit();
    SetSaved("offlinePending: 0", "offlinePending: -40");
    SetSaved("incomeRate: 0", "incomeRate: 1E+30");
    engine::LogCapture log;
    Start();
    EXPECT_EQ(Pending(), 0);
    EXPECT_LE(earnings->IncomeRate(), 1e6f);
    // One error for each bad value: -40 becomes 0, and the rate is brought down to 1e6 or less.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_FALSE(window->ActiveSelf());
}

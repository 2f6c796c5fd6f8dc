/*
 * Plays the part of the portal's page and checks how the ad, language, review and save services
 * answer it. A service call becomes a recorded page request, and the page's later messages,
 * addressed by object and handler name, decide the result handed to the caller's callback.
 * Messages carry no request number, so overlapping requests are matched by order: ads and reviews
 * go to the page one at a time, while saves go out at once and are answered first in, first out.
 * Many tests also count the StopAll entries in the shared TimeQueue, because each stop taken must
 * be released exactly once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/FakePortalPage.h"
#include "support/VornFixture.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/yandexgames/YG_Bridge.h"
#include "vorn/yandexgames/YandexGames_Services.h"

using testing_support::FakePage;
using testing_support::StopAllHeld;
using testing_support::VornFixture;
using namespace Vorn::YandexGames;
using RResult = Vorn::Ads::Rewarded::Result;
using Vorn::TimeQueue;

// Gives each test a fresh recording page, connected before any service is created.
class YandexGamesTest : public VornFixture {
protected:
    YandexGamesTest() { YG_Page::Connect(&page); }
    FakePage page;
};

TEST_F(YandexGamesTest, WithoutAPageTheServicesAreUnsupportedAndRequestsGoNowhere) {
    // The connection is a shared pointer that may be null. Services then report unsupported, and a
    // request made directly is dropped quietly instead of failing.
    YG_Page::Connect(nullptr);
    EXPECT_FALSE(Make("a").AddComponent<YandexGames_AdService>().supported());
    EXPECT_FALSE(Make("l").AddComponent<YandexGames_LangDefinerService>().supported());
    EXPECT_FALSE(Make("r").AddComponent<YandexGames_ReviewService>().supported());
    EXPECT_FALSE(Make("s").AddComponent<YandexGames_SaveService>().supported());
    EXPECT_NO_THROW(YG_Ads::ShowInterstitial(nullptr));
    // The answer follows the connection as it is now: a service made after the page is back is
    // supported again.
    YG_Page::Connect(&page);
    EXPECT_TRUE(Make("a2").AddComponent<YandexGames_AdService>().supported());
}

TEST_F(YandexGamesTest, MalformedOrUnknownMessagesAreLoggedAndIgnored) {
    engine::LogCapture log;
    // The first two fail on the value: "yes" is no integer and 99999999999 does not fit in 32
    // bits. The next two fail on the handler name and the object name. Each returns false and logs
    // one error, hence the 4 below.
    EXPECT_FALSE(FakePage::Message("YG_Sdk", "HTML_OnSdkInitChecked", "yes"));
    EXPECT_FALSE(FakePage::Message("YG_Sdk", "HTML_OnSdkInitChecked", "99999999999"));
    EXPECT_FALSE(FakePage::Message("YG_Sdk", "HTML_OnNothing", "1"));
    EXPECT_FALSE(FakePage::Message("YG_Nobody", "HTML_OnSdkInitChecked", "1"));
    // The refused values must not have touched the SDK's state.
    EXPECT_FALSE(YG_Sdk::available());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
    // This message is well formed and has a receiver, so it counts as handled and logs nothing,
    // even though no upload is waiting for an answer.
    EXPECT_TRUE(FakePage::Message("YG_Saves", "HTML_OnSavesSent", "1"))
        << "no callback pending: ignored";
    // Spaces around the number are accepted.
    EXPECT_TRUE(FakePage::Message("YG_Sdk", "HTML_OnSdkInitChecked", " 7 "));
    EXPECT_TRUE(YG_Sdk::available()) << "any non-zero integer is true";
}

TEST_F(YandexGamesTest, AdAndLanguageServicesWaitForTheSdkAndLanguageCodesMapExactly) {
    struct Case {
        std::optional<std::string> code;
        Vorn::Language expected;
    };
    for (const Case& c : {Case{"ru", Vorn::Language::RU}, Case{"tr", Vorn::Language::TR},
                          Case{"en", Vorn::Language::EN}, Case{"RU", Vorn::Language::EN},
                          Case{"de", Vorn::Language::EN}, Case{std::nullopt, Vorn::Language::EN}}) {
        // The SDK's readiness and language are shared by all services and would carry over from
        // the previous case. Without the reset, the check that the services still wait would fail
        // in the second round, and the case without a code would see "de".
        YG_Sdk::ResetForTests();
        auto& ads = Make("ads").AddComponent<YandexGames_AdService>();
        auto& lang = Make("lang").AddComponent<YandexGames_LangDefinerService>();
        ads.Initialize();
        lang.Initialize();
        // A "0" means the SDK is not ready. It does not end the waiting, so both services stay
        // uninitialized through the three frames.
        FakePage::Message("YG_Sdk", "HTML_OnSdkInitChecked", "0");
        Frames(3);
        EXPECT_FALSE(ads.initialized());
        EXPECT_FALSE(lang.initialized());
        // The code is sent before the SDK reports ready, so that it is there when the language
        // service finishes its start in the next frame.
        if (c.code) FakePage::Message("YG_Sdk", "HTML_OnLanguageReceived", *c.code);
        FakePage::Message("YG_Sdk", "HTML_OnSdkInitChecked", "1");
        Frames(1);
        EXPECT_TRUE(ads.initialized());
        ASSERT_TRUE(lang.initialized());
        // Only the exact lower-case codes match: "RU" and "de" both end as EN, as does no code at
        // all.
        EXPECT_EQ(lang.GetLanguage(), c.expected) << c.code.value_or("(none)");
    }
}

TEST_F(YandexGamesTest, InterstitialResultFollowsThePagesMessagesAndStopsTheGameUntilClosed) {
    struct Case {
        std::vector<std::string> actions;
        bool shown;
    };
    // One service handles all the cases in turn, so a case that left its request open or its stop
    // held would spoil the next one.
    auto& service = Make("ads").AddComponent<YandexGames_AdService>();
    // "Opened" alone decides the result, and a "Failed" after it does not take it back. Rewarded
    // ads differ: there a late "Failed" overrides even a reward.
    for (const Case& c :
         {Case{{"Opened", "Closed"}, true}, Case{{"Failed", "Closed"}, false},
          Case{{"Opened", "Failed", "Closed"}, true},
          // An unknown or mis-cased name never counts as "Opened".
          Case{{"opened", "Bogus", "Closed"}, false}, Case{{"", "Closed"}, false}}) {
        std::vector<bool> replies;
        // The stop is taken inside this call, before the page has said anything, so the game is
        // already still while the ad loads.
        service.ShowInterstitial("k", [&](bool shown) { replies.push_back(shown); });
        EXPECT_EQ(page.requests.back(), "ShowInterstitial");
        EXPECT_EQ(StopAllHeld(), 1) << "stopped from the request on";
        EXPECT_EQ(engine.TimeScale(), 0);
        for (const auto& a : c.actions) {
            if (a == "Closed") {
                // "Opened" and "Failed" only note what happened. The caller hears nothing until
                // "Closed", which arrives in every case.
                EXPECT_TRUE(replies.empty());
            }
            FakePage::Message("YG_Ads", "HTML_OnInterstitialAction", a);
        }
        // Comparing the whole list also proves that the caller was answered once and not twice.
        EXPECT_EQ(replies, std::vector<bool>{c.shown});
        EXPECT_EQ(StopAllHeld(), 0);
        EXPECT_EQ(engine.TimeScale(), 1);
    }
}

TEST_F(YandexGamesTest, RewardedResultFollowsThePagesMessagesAndStopsOnlyWhileOpen) {
    struct Case {
        std::vector<std::string> actions;
        RResult result;
    };
    auto& service = Make("ads").AddComponent<YandexGames_AdService>();
    // The result is settled at "Closed" from what came before: a failure gives NotAvailable,
    // otherwise a reward gives Success, otherwise the ad counts as NotRewarded.
    for (const Case& c : {Case{{"Opened", "Rewarded", "Closed"}, RResult::Success},
                          Case{{"Opened", "Closed"}, RResult::NotRewarded},
                          Case{{"Opened", "Rewarded", "Failed", "Closed"}, RResult::NotAvailable},
                          Case{{"Failed", "Closed"}, RResult::NotAvailable},
                          Case{{"Opened", "rewarded", "Closed"}, RResult::NotRewarded}}) {
        std::vector<RResult> replies;
        service.ShowRewarded("k", [&](RResult r) { replies.push_back(r); });
        EXPECT_EQ(StopAllHeld(), 0) << "not stopped before the ad opens";
        for (const auto& a : c.actions) {
            FakePage::Message("YG_Ads", "HTML_OnRewardedAction", a);
            if (a == "Opened") {
                // Here the stop begins with "Opened", unlike an interstitial's, which begins with
                // the request. An ad that fails before opening therefore never stops the game.
                EXPECT_EQ(StopAllHeld(), 1);
            }
        }
        EXPECT_EQ(replies, std::vector<RResult>{c.result});
        EXPECT_EQ(StopAllHeld(), 0);
    }
}

TEST_F(YandexGamesTest, OverlappingInterstitialsAreShownInTurnAndEveryCallerIsAnswered) {
    auto& service = Make("ads").AddComponent<YandexGames_AdService>();
    std::vector<std::string> replies;
    // Both requests are made before the page answers, so the second has to wait in line although
    // its stop is taken now.
    service.ShowInterstitial("1",
                             [&](bool shown) { replies.push_back(shown ? "1:shown" : "1:no"); });
    service.ShowInterstitial("2",
                             [&](bool shown) { replies.push_back(shown ? "2:shown" : "2:no"); });
    EXPECT_EQ(StopAllHeld(), 2) << "each request stops the game from the moment it is made";
    EXPECT_EQ(page.Count("ShowInterstitial"), 1) << "the page shows one ad at a time";
    FakePage::Message("YG_Ads", "HTML_OnInterstitialAction", "Opened");
    FakePage::Message("YG_Ads", "HTML_OnInterstitialAction", "Closed");
    EXPECT_EQ(replies, std::vector<std::string>{"1:shown"});
    // The first close releases one stop of the two. The game stays stopped for the second ad,
    // which is only now asked for.
    EXPECT_EQ(StopAllHeld(), 1);
    EXPECT_EQ(page.Count("ShowInterstitial"), 2) << "the next is asked for once the first closed";
    // These messages belong to the second request, since the first left the line when it closed.
    // It gets its own result and not the first one's "shown".
    FakePage::Message("YG_Ads", "HTML_OnInterstitialAction", "Failed");
    FakePage::Message("YG_Ads", "HTML_OnInterstitialAction", "Closed");
    EXPECT_EQ(replies, (std::vector<std::string>{"1:shown", "2:no"}));
    EXPECT_EQ(StopAllHeld(), 0);
    EXPECT_EQ(engine.TimeScale(), 1);

    // A stray message answers nobody and releases nobody else's stop.
    TimeQueue::AddChange(TimeQueue::TimeType::StopAll);
    // With no request open, "Closed" finds nobody to answer. The one stop now held was taken by
    // the test itself, so a count of 0 afterwards would mean a message released something it did
    // not own.
    FakePage::Message("YG_Ads", "HTML_OnInterstitialAction", "Closed");
    FakePage::Message("YG_Ads", "HTML_OnRewardedAction", "Closed");
    EXPECT_EQ(replies.size(), 2u);
    EXPECT_EQ(StopAllHeld(), 1);
}

// A caller's callback that throws ends its own answer only: its stop is released and the
// request waiting behind it still goes to the page.
TEST_F(YandexGamesTest, ACallbackThatThrowsLeavesNoStopBehindAndTheNextRequestGoesOut) {
    // Stands for the first caller in each case; the second caller's callback records that it was
    // reached.
    auto throws = [] { throw std::runtime_error("the caller's callback failed"); };
    auto& ads = Make("ads").AddComponent<YandexGames_AdService>();
    auto& review = Make("review").AddComponent<YandexGames_ReviewService>();
    std::vector<std::string> answered;
    // One row for each kind of request, so that all three queues are held to the same rule.
    // askTwice makes two overlapping requests, of which only the first has the throwing callback.
    struct Case {
        const char* name;
        const char* request;
        const char* object;
        const char* handler;
        std::function<void()> askTwice;
        std::vector<std::string> opened;  // the messages before the last, which throws
    };
    const std::vector<Case> cases{
        {"interstitials",
         "ShowInterstitial",
         "YG_Ads",
         "HTML_OnInterstitialAction",
         [&] {
             ads.ShowInterstitial("1", [&](bool) { throws(); });
             ads.ShowInterstitial("2", [&](bool) { answered.push_back("interstitial 2"); });
         },
         {"Opened"}},
        {"rewarded ads",
         "ShowRewarded",
         "YG_Ads",
         "HTML_OnRewardedAction",
         [&] {
             ads.ShowRewarded("1", [&](RResult) { throws(); });
             ads.ShowRewarded("2", [&](RResult) { answered.push_back("rewarded 2"); });
         },
         {"Opened", "Rewarded"}},
        {"reviews",
         "RequestReview",
         "YG_Review",
         "HTML_OnReviewClosed",
         [&] {
             review.Request(nullptr, throws);
             review.Request(nullptr, [&] { answered.push_back("review 2"); });
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answered.clear();
        c.askTwice();
        // Reviews report opening through a handler of its own that takes no value, so this message
        // cannot come from the opened list.
        if (std::string(c.object) == "YG_Review")
            FakePage::Message("YG_Review", "HTML_OnReviewOpened");
        for (const std::string& m : c.opened) FakePage::Message(c.object, c.handler, m);
        EXPECT_EQ(page.Count(c.request), 1);
        // The exception is not swallowed: it passes out through the page's message to whoever
        // delivered it. The clean-up and the next request must therefore happen even while it is
        // leaving.
        EXPECT_THROW(FakePage::Message(c.object, c.handler, "Closed"), std::runtime_error);
        EXPECT_EQ(page.Count(c.request), 2) << "the second goes out all the same";
        // The second request is closed without ever opening. It is still answered, and gives back
        // no more than it took.
        FakePage::Message(c.object, c.handler, "Closed");
        EXPECT_EQ(answered.size(), 1u);
        EXPECT_EQ(StopAllHeld(), 0) << "no stop left behind";
        page.requests.clear();
    }
}

TEST_F(YandexGamesTest, OverlappingRewardedAdsEachReachTheirOwnCallerAndKeepTheStopsBalanced) {
    auto& service = Make("ads").AddComponent<YandexGames_AdService>();
    std::vector<std::pair<int, RResult>> replies;
    // n is captured by value because the callbacks run long after the loop has moved on; a
    // reference would no longer name the caller's own number.
    for (int n : {1, 2, 3})
        service.ShowRewarded("k", [&replies, n](RResult r) { replies.emplace_back(n, r); });
    EXPECT_EQ(page.Count("ShowRewarded"), 1);
    // The first: a repeated "Opened" still stops the game once.
    for (const char* a : {"Opened", "Opened", "Rewarded", "Closed"})
        FakePage::Message("YG_Ads", "HTML_OnRewardedAction", a);
    // Had each "Opened" taken a stop, the single "Closed" would leave one held and this would read
    // 1.
    EXPECT_EQ(StopAllHeld(), 0);
    // The second never opens: its "Closed" must not release a stop it never took.
    TimeQueue::AddChange(TimeQueue::TimeType::StopAll);
    for (const char* a : {"Failed", "Closed"})
        FakePage::Message("YG_Ads", "HTML_OnRewardedAction", a);
    // The stop held here is the test's own. The second ad failed before opening and took none, so
    // its "Closed" must leave the count at 1.
    EXPECT_EQ(StopAllHeld(), 1);
    // The test gives back its own stop, so that the third ad starts from 0 and the last check is
    // about the service alone.
    TimeQueue::RemoveChange(TimeQueue::TimeType::StopAll);
    for (const char* a : {"Opened", "Closed"})
        FakePage::Message("YG_Ads", "HTML_OnRewardedAction", a);
    // The numbers show that each result went to the caller who asked for it, in the order of
    // asking.
    EXPECT_EQ(replies,
              (std::vector<std::pair<int, RResult>>{
                  {1, RResult::Success}, {2, RResult::NotAvailable}, {3, RResult::NotRewarded}}));
    EXPECT_EQ(page.Count("ShowRewarded"), 3);
    EXPECT_EQ(StopAllHeld(), 0);
}

TEST_F(YandexGamesTest, OverlappingSaveUploadsAreEachAnsweredInOrder) {
    auto& service = Make("saves").AddComponent<YandexGames_SaveService>();
    std::vector<std::string> replies;
    // Unlike ads, uploads do not wait for each other: all three are sent before the first answer,
    // and the answers are paired with them by position.
    service.Commit("first", [&](bool ok) {
        replies.push_back(std::string("first:") + (ok ? "ok" : "failed"));
    });
    service.Commit("second", [&](bool ok) {
        replies.push_back(std::string("second:") + (ok ? "ok" : "failed"));
    });
    // An upload without a callback still takes its place in the line of expected answers. If it
    // were skipped, an upload made after it would receive the answer meant for this one.
    service.Commit("third", nullptr);
    ASSERT_EQ(page.Count("SendSaves"), 3) << "every text goes out at once";
    EXPECT_EQ(page.arguments[1], std::vector<std::string>{"second"});
    FakePage::Message("YG_Saves", "HTML_OnSavesSent", "1");
    // "0" reports a failed upload and reaches only the second caller; the first has already been
    // served.
    FakePage::Message("YG_Saves", "HTML_OnSavesSent", "0");
    EXPECT_EQ(replies, (std::vector<std::string>{"first:ok", "second:failed"}));
    FakePage::Message("YG_Saves", "HTML_OnSavesSent", "1");  // the third's, without a callback
    FakePage::Message("YG_Saves", "HTML_OnSavesSent", "1");  // a stray one
    EXPECT_EQ(replies.size(), 2u);
}

TEST_F(YandexGamesTest, OverlappingReviewRequestsOpenInTurnAndReleaseOnlyTheirOwnStop) {
    auto& service = Make("review").AddComponent<YandexGames_ReviewService>();
    std::vector<std::string> order;
    // Each request carries two callbacks, one for opening and one for closing, and all four write
    // to one list so that their order across requests is visible.
    service.Request([&] { order.push_back("1 opened"); }, [&] { order.push_back("1 closed"); });
    service.Request([&] { order.push_back("2 opened"); }, [&] { order.push_back("2 closed"); });
    EXPECT_EQ(page.Count("RequestReview"), 1);
    FakePage::Message("YG_Review", "HTML_OnReviewOpened");
    FakePage::Message("YG_Review", "HTML_OnReviewClosed");
    // Closing the first dialog sends the waiting request in the same step, with no frame in
    // between.
    EXPECT_EQ(page.Count("RequestReview"), 2);
    // The second closes without opening.
    FakePage::Message("YG_Review", "HTML_OnReviewClosed");
    // There is no "2 opened": closing alone runs only the closing callback, and as the stop is
    // tied to opening, there is none to release.
    EXPECT_EQ(order, (std::vector<std::string>{"1 opened", "1 closed", "2 closed"}));
    EXPECT_EQ(StopAllHeld(), 0);
    // Checks the whole list of time changes, so an entry of another kind left behind would be
    // noticed as well.
    EXPECT_TRUE(TimeQueue::timeChanges().empty());
}

TEST_F(YandexGamesTest, ThroughTheAdManagerAPortalRewardReachesTheCaller) {
    auto& savesObject = Make("Saves");
    auto& saves = savesObject.AddComponent<Vorn::Saves>();
    saves._services = {&Make("Local", &savesObject).AddComponent<Vorn::LocalPrefs_SaveService>()};
    // The saves run on local preferences here and are started before the ad manager, so only the
    // ads depend on the portal.
    saves.Initialize();
    auto& adsObject = Make("Ads");
    auto& ads = adsObject.AddComponent<Vorn::Ads>();
    ads._services = {&Make("Portal", &adsObject).AddComponent<YandexGames_AdService>()};
    ads.Initialize();
    // The manager is not ready before its service, which waits for the SDK's message. One frame
    // after that message both are.
    EXPECT_FALSE(ads.initialized());
    FakePage::Message("YG_Sdk", "HTML_OnSdkInitChecked", "1");
    Frames(1);
    ASSERT_TRUE(ads.initialized());
    std::optional<RResult> got;
    // The messages are the same as for a direct call on the service, but the answer now passes
    // through the manager before it reaches this callback.
    Vorn::Ads::Rewarded::Show("portal", true, [&](RResult r) { got = r; });
    for (const char* a : {"Opened", "Rewarded", "Closed"})
        FakePage::Message("YG_Ads", "HTML_OnRewardedAction", a);
    EXPECT_EQ(got, RResult::Success);
    EXPECT_EQ(ads._currentInterstitialCooldown, 63);
}

TEST_F(YandexGamesTest, ReviewStopsTheGameWhileTheDialogIsOpen) {
    auto& service = Make("review").AddComponent<YandexGames_ReviewService>();
    std::vector<std::string> order;
    // Each callback notes how many stops are held while it runs: 0 on opening, as the stop is
    // taken after the callback, and 1 on closing, as it is released after the callback.
    service.Request([&] { order.push_back("opened:" + std::to_string(StopAllHeld())); },
                    [&] { order.push_back("closed:" + std::to_string(StopAllHeld())); });
    EXPECT_EQ(page.requests, (std::vector<std::string>{"RequestReview"}));
    FakePage::Message("YG_Review", "HTML_OnReviewOpened");
    EXPECT_EQ(StopAllHeld(), 1);
    FakePage::Message("YG_Review", "HTML_OnReviewClosed");
    EXPECT_EQ(StopAllHeld(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"opened:0", "closed:1"}))
        << "the caller's callback comes first";
    // Null callbacks are allowed on both ends, and the stop is still taken and given back.
    service.Request(nullptr, nullptr);
    FakePage::Message("YG_Review", "HTML_OnReviewOpened");
    FakePage::Message("YG_Review", "HTML_OnReviewClosed");
    EXPECT_EQ(StopAllHeld(), 0);
}

TEST_F(YandexGamesTest, SaveServicePollsForThePlayerThenAsksOnceAndCommitsThroughThePage) {
    auto& service = Make("saves").AddComponent<YandexGames_SaveService>();
    service.Initialize();
    // The service asks for the saves only once the page has reported the player, so with no such
    // message it goes on checking and sends nothing.
    Frames(30, 0.01);  // 0.3 s: still waiting
    EXPECT_EQ(page.Count("RequestSaves"), 0);
    FakePage::Message("YG_Saves", "HTML_OnPlayerInitChecked", "1");
    int frames = 0;
    // The exact frame depends on where in its waiting period the service is, so the frames are
    // counted. The limit of 100 keeps a request that never comes from hanging the test.
    while (page.Count("RequestSaves") == 0 && frames < 100) {
        Frames(1, 0.01);
        ++frames;
    }
    EXPECT_GE(frames, 1);
    // Ten frames of 0.01 s make up 0.1 s; the eleventh allows for rounding in the sum.
    EXPECT_LE(frames, 11) << "the next check is at most 0.1 s away";
    // Another 0.6 s covers several waiting periods, so a check that kept running after the request
    // would show up as a second one.
    Frames(60, 0.01);
    EXPECT_EQ(page.Count("RequestSaves"), 1) << "asked once";
    // Asking is not enough: the service becomes ready when the text arrives, and it does so inside
    // that message.
    EXPECT_FALSE(service.initialized());
    EXPECT_FALSE(service.savesData());
    FakePage::Message("YG_Saves", "HTML_OnSavesReceived", "stored text");
    EXPECT_TRUE(service.initialized());
    EXPECT_EQ(service.GetData(), "stored text");

    std::vector<bool> commits;
    service.Commit("new text", [&](bool ok) { commits.push_back(ok); });
    EXPECT_EQ(page.requests.back(), "SendSaves");
    EXPECT_EQ(page.arguments.back(), (std::vector<std::string>{"new text"}));
    FakePage::Message("YG_Saves", "HTML_OnSavesSent", "0");
    // The failed upload is reported to the caller as false.
    EXPECT_EQ(commits, std::vector<bool>{false});
}

TEST_F(YandexGamesTest, APortalSaveThatDoesNotLoadIsKeptAsideAndPlayStartsFromDefaults) {
    auto& o = Make("Saves");
    auto& saves = o.AddComponent<Vorn::Saves>();
    saves._services = {&Make("Portal", &o).AddComponent<YandexGames_SaveService>()};
    saves.Initialize();
    FakePage::Message("YG_Saves", "HTML_OnPlayerInitChecked", "1");
    // 0.2 s is longer than the 0.1 s between checks, so the player's message is noticed and the
    // request goes out.
    Frames(10, 0.02);
    ASSERT_EQ(page.Count("RequestSaves"), 1);
    engine::LogCapture log;
    // Both entries stand on the first line, the Int line, and each is wrong in its own way: a
    // value that is no number and a piece without a separator. Each gets its own log entry below.
    const std::string bad = "money: \"lots\" | <script>\n";
    FakePage::Message("YG_Saves", "HTML_OnSavesReceived", bad);
    // A text that cannot be loaded does not block the start; the value checked next is the
    // default, 500.
    ASSERT_TRUE(Vorn::Saves::Initialized());
    EXPECT_EQ(Vorn::Saves::Int[Vorn::Key_Save::money].Value(), 500);
    // The text is kept exactly as it came, including the parts that could not be read, so nothing
    // of the player's save is lost when defaults take over.
    EXPECT_EQ(prefs.GetString(Vorn::Saves::kRejectedKey), bad);
    EXPECT_TRUE(log.Contains("'\"lots\"' of key 'money' is not a valid Int"));
    EXPECT_TRUE(log.Contains("'<script>' of the Int line has no key-value separator"));
    EXPECT_TRUE(log.Contains("kept under the preferences key"));
}

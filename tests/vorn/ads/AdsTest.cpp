/*
 * Drives the ad manager with a test service whose two panels play the part of real ads. A test
 * asks for an ad, presses one of the panel's buttons as the player's answer, and then checks the
 * callback, the event, the cooldown or the log. The fixture's constructor only wires the scene;
 * Boot starts the saves and then the manager, so a test that needs other services swaps them
 * before Boot. The ads flag lives in the saves and the skipAds switch in the preferences, and the
 * two lead to different answers.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/VornFixture.h"
#include "vorn/ads/Test_AdService.h"
#include "vorn/saves/Key_Save.h"

using testing_support::VornFixture;
using Vorn::Ads;
using IResult = Ads::Interstitial::Result;
using RResult = Ads::Rewarded::Result;

namespace {

engine::Button& PanelButton(engine::Engine& e, engine::SceneObject& panel, const char* name) {
    return e.CreateObject(name, &panel).AddComponent<engine::Button>();
}

}  // namespace

// The saves, the ad manager with the test service and its two panels, booted.
class AdsTest : public VornFixture {
protected:
    // Nothing is initialized here, so a test can still change the service list or a service's
    // settings before it calls Boot.
    AdsTest() {
        auto& savesObject = Make("Saves");
        saves = &savesObject.AddComponent<Vorn::Saves>();
        // The local service writes the save text into the fixture's in-memory preferences, where a
        // test can read it back under "data".
        saves->_services = {
            &Make("LocalPrefs", &savesObject).AddComponent<Vorn::LocalPrefs_SaveService>()};

        auto& adsObject = Make("Ads");
        ads = &adsObject.AddComponent<Ads>();
        ads->_debugLogs = true;
        service = &Make("Test_AdService", &adsObject).AddComponent<Vorn::Test_AdService>();
        // With this cleared, as one test below does, rewarded ads are no longer available through
        // this service.
        service->_useInBuild = true;
        auto& inter = Make("Inter");
        service->_interPanel = &inter;
        service->_closeInterButton = &PanelButton(engine, inter, "Close");
        service->_errorInterButton = &PanelButton(engine, inter, "Error");
        // Both panels start hidden, so that an active panel means the service was asked to show an
        // ad.
        inter.SetActive(false);
        auto& reward = Make("Reward");
        service->_rewardPanel = &reward;
        service->_acceptRewardButton = &PanelButton(engine, reward, "Accept");
        service->_notRewardedButton = &PanelButton(engine, reward, "Not");
        service->_errorRewardedButton = &PanelButton(engine, reward, "ErrorR");
        reward.SetActive(false);
        ads->_services = {service};
    }

    // The saves come first because the manager follows the ads flag kept in them. The frame has
    // zero length, so the cooldown is still exactly 63 when a test begins.
    void Boot() {
        saves->Initialize();
        ads->Initialize();
        Frames(1, 0);  // the ads flag subscription waits one routine step
    }
    void Press(const engine::Handle<engine::Button>& b) { b->Press(); }
    bool InterShown() const { return service->_interPanel->ActiveSelf(); }
    bool RewardShown() const { return service->_rewardPanel->ActiveSelf(); }
    // Goes through the saved item, so whoever subscribed to the flag hears of it. With the flag
    // off an interstitial is refused with 2, while skipAds makes it answer 0 at once.
    void SetAdsFlag(bool on) { Vorn::Saves::Bool[Vorn::Key_Save::ads_enabled].Value(on); }

    // Records callback results and event results in one journal, in call order.
    Ads::Interstitial::OnShown InterRecorder() {
        // The journal keeps the enum's number. For interstitials 0 is a shown ad, 1 a refusal by
        // the cooldown, 2 ads switched off, and 3 what the error button gives.
        return [this](IResult r) { results.push_back("cb:" + std::to_string(int(r))); };
    }
    // Call it before the request whose events matter. For one answer the callback's entry comes
    // before the event's, as in "cb:1", "ev:k:1"; "rev:" marks rewarded ads.
    void RecordEvents() {
        Ads::Interstitial::onShown.Add(this, "i", [this](std::string key, IResult r) {
            results.push_back("ev:" + key + ":" + std::to_string(int(r)));
        });
        Ads::Rewarded::onShown.Add(this, "r", [this](std::string key, RResult r) {
            results.push_back("rev:" + key + ":" + std::to_string(int(r)));
        });
    }

    Vorn::Saves* saves = nullptr;
    Ads* ads = nullptr;
    Vorn::Test_AdService* service = nullptr;
    std::vector<std::string> results;
};

// A refusal is still an answer: the callback and the event both get 1, and the panel stays hidden.
TEST_F(AdsTest, CooldownRefusesUntilStrictlyBelowZeroAndIgnoringItReachesTheService) {
    Boot();
    RecordEvents();
    Ads::Interstitial::Show("k", false, InterRecorder());
    EXPECT_EQ(results, (std::vector<std::string>{"cb:1", "ev:k:1"}));
    EXPECT_FALSE(InterShown());

    // Real time runs while the game is paused.
    engine.TimeScale(0);
    // Sixty-three steps of one second take the cooldown from 63 to 0. Whole numbers of this size
    // are exact in a float, so the test can ask for equality with zero.
    Frames(63, 1.0);
    ASSERT_EQ(ads->_currentInterstitialCooldown, 0.0f);
    EXPECT_FALSE(Ads::Interstitial::now());
    results.clear();
    Ads::Interstitial::Show("k", false, InterRecorder());
    EXPECT_EQ(results, (std::vector<std::string>{"cb:1", "ev:k:1"}))
        << "zero is not yet below zero";

    // One more hundredth of a second brings the value below zero, and the same request now gets
    // through.
    Frames(1, 0.01);
    EXPECT_TRUE(Ads::Interstitial::now());
    Ads::Interstitial::Show("k", false, InterRecorder());
    EXPECT_TRUE(InterShown());

    // A fresh manager: ignoring the cooldown goes straight to the service.
    ads->_currentInterstitialCooldown = 50;
    // The ad shown above was never closed, so its panel is hidden by hand; otherwise the next
    // check would pass whether or not the service was reached.
    service->_interPanel->SetActive(false);
    Ads::Interstitial::Show("k", true, nullptr);
    EXPECT_TRUE(InterShown());
}

// Setting the cooldown to -1 saves the wait. The error button leaves it at -1, which is why the
// second request passes without setting it again; the close button then puts it back to 63.
TEST_F(AdsTest, ShownInterstitialRestartsTheCooldownAFailedOneDoesNot) {
    Boot();
    RecordEvents();
    ads->_currentInterstitialCooldown = -1;
    Ads::Interstitial::Show("a", false, InterRecorder());
    Press(service->_errorInterButton);
    EXPECT_FALSE(InterShown());
    EXPECT_EQ(results, (std::vector<std::string>{"cb:3", "ev:a:3"}));
    EXPECT_EQ(ads->_currentInterstitialCooldown, -1);

    results.clear();
    Ads::Interstitial::Show("b", false, InterRecorder());
    Press(service->_closeInterButton);
    EXPECT_EQ(results, (std::vector<std::string>{"cb:0", "ev:b:0"}));
    EXPECT_EQ(ads->_currentInterstitialCooldown, 63);
}

TEST_F(AdsTest, AdsOffRefusesInterstitialsWithoutTheServiceButStillShowsRewarded) {
    Boot();
    RecordEvents();
    SetAdsFlag(false);
    engine::LogCapture log;
    // The cooldown is at 63 here and would answer 1, so it is ignored to leave the flag as the one
    // reason for a refusal.
    Ads::Interstitial::Show("k", true, InterRecorder());
    EXPECT_EQ(results, (std::vector<std::string>{"cb:2", "ev:k:2"}));
    EXPECT_FALSE(InterShown()) << "NoAds never reaches the service";
    EXPECT_TRUE(log.Contains("Vorn Ads: Ads are disabled. Interstitial rejected. Ad key: k"));

    Ads::Rewarded::Show("r", false, nullptr);
    EXPECT_TRUE(RewardShown());
}

TEST_F(AdsTest, SkipAdsAnswersSuccessAtOnceWithNoLogNoEventAndNoService) {
    Boot();
    RecordEvents();
    // Written straight to the preferences after Boot, so this works only if the key is read at the
    // time of a request and not just at the start.
    prefs.SetInt("skipAds", 1);
    engine::LogCapture log;
    std::vector<int> got;
    Ads::Interstitial::Show("k", false, [&](IResult r) { got.push_back(int(r)); });
    Ads::Rewarded::Show("k", true, [&](RResult r) { got.push_back(int(r)); });
    // The interstitial respects the cooldown and 63 is still to run, so 0 instead of 1 shows that
    // skipping is decided before the cooldown is looked at.
    EXPECT_EQ(got, (std::vector<int>{0, 0}));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(InterShown());
    EXPECT_FALSE(RewardShown());
    EXPECT_EQ(ads->_currentInterstitialCooldown, 63) << "the cooldown is not touched";
}

// The switch and the saved flag are opposites: skipping on writes "ads: False", skipping off
// writes "ads: True". The save text is read with no frame in between, so the commit has to happen
// within the call.
TEST_F(AdsTest, WritingSkipAdsFlipsTheAdsFlagAndCommits) {
    Boot();
    Ads::skipAds(true);
    EXPECT_EQ(prefs.GetInt("skipAds"), 1);
    EXPECT_TRUE(Ads::skipAds());
    EXPECT_NE(prefs.GetString("data").find("ads: False"), std::string::npos);
    Ads::skipAds(false);
    EXPECT_FALSE(Ads::skipAds());
    EXPECT_NE(prefs.GetString("data").find("ads: True"), std::string::npos);
    prefs.SetInt("skipAds", 2);
    EXPECT_FALSE(Ads::skipAds()) << "only 1 means true";
}

TEST_F(AdsTest, RewardedOutcomesAndOnlySuccessResetsTheCooldown) {
    Boot();
    RecordEvents();
    // The pointer to member names a button of the service, which the loop then looks up on the
    // fixture's own service.
    struct Case {
        engine::Handle<engine::Button> Vorn::Test_AdService::*button;
        RResult result;
        float cooldownAfter;
    };
    for (const Case& c :
         {Case{&Vorn::Test_AdService::_notRewardedButton, RResult::NotRewarded, 5},
          Case{&Vorn::Test_AdService::_errorRewardedButton, RResult::NotAvailable, 5},
          Case{&Vorn::Test_AdService::_acceptRewardButton, RResult::Success, 63}}) {
        // Each round starts from 5 and runs no frames, so afterwards 5 means untouched and 63
        // means restarted.
        ads->_currentInterstitialCooldown = 5;
        results.clear();
        // Starts empty, so a callback that never ran can't pass for a result, not even for the one
        // numbered 0.
        std::optional<RResult> got;
        Ads::Rewarded::Show("x", true, [&](RResult r) { got = r; });
        ASSERT_TRUE(RewardShown());
        Press(service->*c.button);
        EXPECT_FALSE(RewardShown());
        EXPECT_EQ(got, c.result);
        EXPECT_EQ(results, (std::vector<std::string>{"rev:x:" + std::to_string(int(c.result))}));
        EXPECT_EQ(ads->_currentInterstitialCooldown, c.cooldownAfter) << int(c.result);
    }
}

// The second request replaces the first one's callback, so a caller can't count on an answer to
// every request it makes.
TEST_F(AdsTest, OnlyTheLatestRequestIsAnsweredByThePanel) {
    Boot();
    int first = 0, second = 0;
    Ads::Rewarded::Show("1", false, [&](RResult) { ++first; });
    Ads::Rewarded::Show("2", false, [&](RResult) { ++second; });
    Press(service->_acceptRewardButton);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsTest, BannerFollowsTheAdsFlag) {
    Boot();
    // The test service reports banner calls in the log, which is cleared after each step so that a
    // check sees only the latest one.
    engine::LogCapture log;
    Ads::Banner::Set(true);
    EXPECT_TRUE(log.Contains("Editor mode: </color>Show banner."));
    log.Clear();
    SetAdsFlag(false);
    EXPECT_TRUE(log.Contains("Hide banner.")) << "switching ads off hides the banner at once";
    log.Clear();
    Ads::Banner::Set(true);
    EXPECT_TRUE(log.Contains("Hide banner.")) << "ads off: the service is told to hide it";
    log.Clear();
    SetAdsFlag(true);
    // The fragment "banner." fits both the show and the hide message, so its absence rules out
    // both.
    EXPECT_FALSE(log.Contains("banner.")) << "switching ads back on leaves the banner alone";
}

TEST_F(AdsTest, TestWindowGrantsThreeOnARewardedSuccessOnly) {
    Boot();
    auto& window = Make("AdsTestWindow").AddComponent<Vorn::AdsTestWindow>();
    auto& inter = Make("InterstitialButton").AddComponent<engine::Button>();
    auto& rewarded = Make("RewardedButton").AddComponent<engine::Button>();
    window._interstitialButton = &inter;
    window._rewardedButton = &rewarded;
    // The buttons are assigned before this frame, and the frame passes before the first press.
    Frames(1, 0);
    auto& test = Vorn::Saves::Int[Vorn::Key_Save::test_count];
    rewarded.Press();
    Press(service->_notRewardedButton);
    EXPECT_EQ(test.Value(), 0);
    rewarded.Press();
    Press(service->_acceptRewardButton);
    EXPECT_EQ(test.Value(), 3);
    // No time has passed since the rewarded success, so the cooldown still blocks the
    // interstitial.
    inter.Press();
    EXPECT_FALSE(InterShown()) << "the window's interstitial respects the cooldown";
}

// Zero means that no request waits for the service. Each request that reaches it gets a number of
// its own, so a caller can tell whether the one still waiting is its own.
TEST_F(AdsTest, AnInterstitialWaitsFromTheRequestToTheServicesAnswer) {
    Boot();
    EXPECT_EQ(Ads::Interstitial::pending(), 0u);
    Ads::Interstitial::Show("k", false);  // on cooldown: nothing goes to the service
    EXPECT_EQ(Ads::Interstitial::pending(), 0u);
    Ads::Interstitial::Show("k", true);
    const uint64_t first = Ads::Interstitial::pending();
    EXPECT_NE(first, 0u);
    // A second request takes the panel over; the first one is never answered.
    Ads::Interstitial::Show("k", true);
    const uint64_t second = Ads::Interstitial::pending();
    EXPECT_NE(second, first);
    Press(service->_errorInterButton);
    EXPECT_EQ(Ads::Interstitial::pending(), 0u) << "a failure is an answer too";
    SetAdsFlag(false);
    Ads::Interstitial::Show("k", true);
    EXPECT_EQ(Ads::Interstitial::pending(), 0u) << "refused before the service";
}

// Where no service can show an ad, every ad fails at once and nothing may offer one, unless
// ads are skipped (the reward then comes without an ad).
TEST_F(AdsTest, WithoutAServiceThatShowsAdsNoneIsOfferedAndEachFailsAtOnce) {
    // Changed before Boot, so the manager starts with a list in which no service shows ads.
    service->_useInBuild = false;
    auto& none = Make("NoAds_AdService").AddComponent<Vorn::NoAds_AdService>();
    ads->_services = {service, &none};
    Boot();
    EXPECT_FALSE(Ads::Rewarded::available());
    std::vector<RResult> rewarded;
    Ads::Rewarded::Show("k", false, [&](RResult r) { rewarded.push_back(r); });
    std::vector<IResult> inter;
    Ads::Interstitial::Show("k", true, [&](IResult r) { inter.push_back(r); });
    // No frame runs between the requests and these checks, so both callbacks must have been called
    // inside Show.
    EXPECT_EQ(rewarded, std::vector<RResult>{RResult::NotAvailable});
    EXPECT_EQ(inter, std::vector<IResult>{IResult::NotAvailable});
    Ads::skipAds(true);
    EXPECT_TRUE(Ads::Rewarded::available());
}

// The counterpart of the test above: with the service left switched on, the same question gets the
// opposite answer.
TEST_F(AdsTest, TheDevelopersServiceOffersAds) {
    Boot();
    EXPECT_TRUE(Ads::Rewarded::available());
}

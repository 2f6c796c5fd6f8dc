/*
 * Checks how the release flag is decided and how the ad notices depend on it. Hack takes the flag
 * from a stored mark, from a forcing switch or, failing both, from comparing a price text with a
 * limit, for which it may first wait for another initialisable. The result is static for the run,
 * so the fixture resets it around each test. The notice components combine the flag with the saved
 * ads setting, and the last test adds a real ads object with a test service to follow a request
 * from Show to its end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/release/Hack.h"
#include "support/VornFixture.h"
#include "vorn/ads/Test_AdService.h"
#include "vorn/saves/Key_Save.h"

using game::Hack;
using testing_support::VornFixture;

namespace {

// An initialisable the test completes by hand.
class Source : public Vorn::Initializable {
public:
    void Initialize() override {}
    void Complete() { InitCompleted(); }
};

}  // namespace

class HackTest : public VornFixture {
protected:
    // The flag is static, so one left on by an earlier test would decide this one, and one left on
    // here would reach the tests that follow.
    HackTest() { Hack::ResetForTests(); }
    ~HackTest() override { Hack::ResetForTests(); }

    // Returns the component without initialising it, so a test can still set its switches or a
    // price source. The query counts its calls, which is how the tests prove that the price was
    // not asked for.
    Hack& MakeHack(std::optional<std::string> price, int32_t hackPrice = 149) {
        auto& hack = Make("Hack").AddComponent<Hack>();
        hack.hackPrice = hackPrice;
        hack._priceQuery = [this, price] {
            ++queries;
            return price;
        };
        return hack;
    }
    void BootSaves() {
        auto& o = Make("Saves");
        auto& saves = o.AddComponent<Vorn::Saves>();
        saves._services = {&Make("Local", &o).AddComponent<Vorn::LocalPrefs_SaveService>()};
        saves.Initialize();
    }
    int queries = 0;
};

// The digits at the start are read up to the first other character and must reach the limit: "1,99
// $" counts as 1, enough for 1 but not for 2. A missing or empty text, one that starts with a
// sign, and a number too large for 32 bits all give false, even against a limit of 0.
TEST(HackPriceTest, OnlyTheLeadingDigitsCount) {
    struct Case {
        std::optional<std::string> price;
        int32_t hackPrice;
        bool release;
    };
    const Case cases[] = {
        {"149 ₽", 149, true},   {"148 ₽", 149, false}, {"1,99 $", 1, true},
        {"1,99", 2, false},       {"1.99 YAN", 2, false},  {"", 0, false},
        {std::nullopt, 0, false}, {"₽ 149", 0, false},   {"99999999999", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hack::PriceIsRelease(c.price, c.hackPrice), c.release)
            << c.price.value_or("(absent)");
}

TEST(HackPriceTest, LogsEachStep) {
    engine::LogCapture log;
    Hack::PriceIsRelease("149 ₽", 100);
    EXPECT_EQ(
        log.Texts(engine::LogLevel::Info),
        (std::vector<std::string>{"Price = 149 ₽", "Splitted Price = 149", "Parsed int = 149"}));
    log.Clear();
    // An empty price stops after its second message, before anything is split or parsed.
    Hack::PriceIsRelease("", 100);
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"Price = ", "Price is empty"}));
}

TEST_F(HackTest, ThePriceStepsAreLoggedOnlyWithDebugLogsOn) {
    for (bool debug : {false, true}) {
        engine::LogCapture log;
        auto& hack = MakeHack("149 ₽", 100);
        hack._debugLogs = debug;
        hack.Initialize();
        Frames(1);
        EXPECT_TRUE(Hack::release());
        const auto lines = log.Texts(engine::LogLevel::Info);
        // Counts lines that begin with "Price". Of the three step messages only the first does,
        // the others starting with "Splitted" and "Parsed", so a logged run gives 1.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.rfind("Price", 0) == 0; }),
                  debug ? 1 : 0)
            << debug;
        // The flag is on after the first round and would otherwise already be on when the second
        // begins.
        Hack::ResetForTests();
    }
}

TEST_F(HackTest, StoredReleaseOrForcingDecidesAtOnceWithoutAskingThePrice) {
    prefs.SetInt("Released", 1);
    // The price of 1 is far below the limit of 149 and would give false. A true result therefore
    // has to come from the stored mark, and in the second half from alwaysRelease. No frame runs
    // in between, so the decision is made within Initialize.
    auto& hack = MakeHack("1");
    hack.Initialize();
    EXPECT_TRUE(hack.initialized());
    EXPECT_TRUE(Hack::release());
    EXPECT_EQ(queries, 0);

    Hack::ResetForTests();
    prefs.SetInt("Released", 2);  // not 1: as if nothing were stored
    auto& forced = MakeHack("1");
    forced.alwaysRelease = true;
    forced.Initialize();
    EXPECT_TRUE(Hack::release());
    EXPECT_EQ(queries, 0);
}

TEST_F(HackTest, WaitsForThePriceSourceThenTestsThePriceOnce) {
    prefs.SetInt("Released", 2);
    auto& source = Make("Source").AddComponent<Source>();
    auto& hack = MakeHack("149 ₽");
    hack._priceSource = &source;
    hack.Initialize();
    // While the source is not complete, frames may pass without a query or a decision. One frame
    // after its completion both have happened, with a single query.
    Frames(5);
    EXPECT_FALSE(hack.initialized());
    EXPECT_EQ(queries, 0);
    source.Complete();
    Frames(1);
    EXPECT_TRUE(hack.initialized());
    EXPECT_TRUE(Hack::release());
    EXPECT_EQ(queries, 1);
}

TEST_F(HackTest, DesktopPriceIsEmptySoReleaseIsOffAndSetReleaseWaitsForTheNextBoot) {
    auto& hack = Make("Hack").AddComponent<Hack>();
    hack.Initialize();
    Frames(1);
    ASSERT_TRUE(hack.initialized());
    EXPECT_FALSE(Hack::release());
    // Writes the mark for later runs and leaves the flag of this one alone, so the game does not
    // change its behaviour halfway through.
    Hack::SetRelease();
    EXPECT_EQ(prefs.GetInt("Released"), 1);
    EXPECT_FALSE(Hack::release()) << "this run stays as it is";
}

// Goes through all four combinations; one of them shows the notices. The flag and the setting are
// in place before the objects are built, so this tests their state at start and not their reaction
// to a change.
TEST_F(HackTest, NoticesShowOnlyWhileAdsAreOnAndReleaseIsOff) {
    BootSaves();
    struct Case {
        bool ads, release, shown;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, false},
                          Case{false, false, false}, Case{false, true, false}}) {
        Hack::ResetForTests();
        if (c.release) {
            auto& h = MakeHack("");
            h.alwaysRelease = true;
            h.Initialize();
        }
        Vorn::Saves::Bool[Vorn::Key_Save::ads_enabled].Value(c.ads);
        engine::SceneObject *noticePtr = nullptr, *warningPtr = nullptr, *iconPtr = nullptr;
        engine.Build([&] {
            noticePtr = &Make("AdWarning");
            warningPtr = &Make("Warning", noticePtr);
            noticePtr->AddComponent<game::AdWarning_Info>()._warning = warningPtr;
            iconPtr = &Make("Icon");
            iconPtr->AddComponent<game::HackedAdIcon_Info>();
        });
        auto &notice = *noticePtr, &warning = *warningPtr, &icon = *iconPtr;
        Frames(1);
        EXPECT_EQ(warning.ActiveSelf(), c.shown) << c.ads << c.release;
        EXPECT_EQ(icon.ActiveSelf(), c.shown) << c.ads << c.release;
        notice.Destroy();
        icon.Destroy();
        // Lets both destructions take effect, so the objects of one case do not react to the
        // setting written by the next.
        Frames(1);
    }
}

TEST_F(HackTest, WarningFollowsTheAdsFlagButAHiddenIconStaysHidden) {
    BootSaves();
    auto& ads = Vorn::Saves::Bool[Vorn::Key_Save::ads_enabled];
    engine::SceneObject *noticePtr = nullptr, *warningPtr = nullptr, *iconPtr = nullptr;
    engine.Build([&] {
        noticePtr = &Make("AdWarning");
        warningPtr = &Make("Warning", noticePtr);
        noticePtr->AddComponent<game::AdWarning_Info>()._warning = warningPtr;
        iconPtr = &Make("Icon");
        iconPtr->AddComponent<game::HackedAdIcon_Info>();
    });
    auto &warning = *warningPtr, &icon = *iconPtr;
    Frames(1);
    // No frame runs before the checks, so both objects must react to the change of the setting
    // itself and not by looking at it each frame.
    ads.Value(false);
    EXPECT_FALSE(warning.ActiveSelf());
    EXPECT_FALSE(icon.ActiveSelf());
    ads.Value(true);
    EXPECT_TRUE(warning.ActiveSelf());
    EXPECT_FALSE(icon.ActiveSelf()) << "a hidden icon no longer listens";
    // Activated by hand while ads are on again, so its new evaluation finds nothing against it and
    // it stays visible.
    icon.SetActive(true);
    EXPECT_TRUE(icon.ActiveSelf()) << "re-activated, it evaluates again";
}

TEST_F(HackTest, TheAdWarningShowsOnlyWhileAnInterstitialIsOnItsWay) {
    BootSaves();
    auto& adsObject = Make("Ads");
    auto& ads = adsObject.AddComponent<Vorn::Ads>();
    auto& service = Make("Test_AdService", &adsObject).AddComponent<Vorn::Test_AdService>();
    service._useInBuild = true;
    auto& panel = Make("Inter");
    service._interPanel = &panel;
    service._closeInterButton = &Make("Close", &panel).AddComponent<engine::Button>();
    service._errorInterButton = &Make("Error", &panel).AddComponent<engine::Button>();
    ads._services = {&service};
    ads.Initialize();
    engine::SceneObject *warningPtr = nullptr, *textPtr = nullptr;
    game::AdComing_Notice* comingPtr = nullptr;
    engine.Build([&] {
        auto& notice = Make("AdWarning");
        warningPtr = &Make("Warning", &notice);
        textPtr = &Make("Text", warningPtr);
        // The component sits on the warning but switches the text below it. Hiding the text leaves
        // the component active, so it can still notice the next request.
        comingPtr = &warningPtr->AddComponent<game::AdComing_Notice>();
        comingPtr->notice = textPtr;
        notice.AddComponent<game::AdWarning_Info>()._warning = warningPtr;
    });
    auto &warning = *warningPtr, &text = *textPtr;
    Frames(30);
    EXPECT_TRUE(warning.ActiveSelf()) << "ads on, not release";
    EXPECT_FALSE(text.ActiveSelf()) << "no ad is coming: nothing over the game";
    Vorn::Ads::Interstitial::Show("k", true);
    Frames(1);
    EXPECT_TRUE(text.ActiveSelf());
    service._closeInterButton->Press();
    Frames(1);
    EXPECT_FALSE(text.ActiveSelf()) << "the ad has come and gone";
    // A service that never answers: the notice gives up after its seconds.
    Vorn::Ads::Interstitial::Show("k", true);
    // Stops five frames short of the limit, where the text must still be visible. The ten frames
    // that follow end about five past it, so the limit is checked from both sides without
    // depending on the exact frame.
    Frames(int(comingPtr->maxSeconds * 60) - 5);
    EXPECT_TRUE(text.ActiveSelf());
    Frames(10);
    EXPECT_FALSE(text.ActiveSelf());
    Vorn::Ads::Interstitial::Show("k", true);  // a new request shows it afresh
    Frames(1);
    EXPECT_TRUE(text.ActiveSelf());
}

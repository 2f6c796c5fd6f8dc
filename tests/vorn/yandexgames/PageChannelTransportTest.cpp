/*
 * Both directions of the bridge run here over the engine's page channel: the sender lambda logs
 * each request with its arguments, and Deliver plays the page's messages back to the handlers. The
 * fixture joins bridge and channel in its constructor and parts them in its destructor, so a test
 * starts with an empty log. Messages delivered while a request is still being sent are held until
 * DeliverHeld runs them.
 */
#include <gtest/gtest.h>

#include "engine/platform/PageChannel.h"
#include "support/VornFixture.h"
#include "vorn/yandexgames/PageChannelTransport.h"
#include "vorn/yandexgames/YandexGames_Services.h"

using namespace Vorn::YandexGames;
using testing_support::VornFixture;

namespace {

// The bridge joined to the engine's page channel, with the page's side played by the test.
class PageChannelTransportTest : public VornFixture {
protected:
    // The channel is process-wide, so it is cleared before this test's sender goes in. The sender
    // captures this, which ties it to the fixture's lifetime.
    PageChannelTransportTest() {
        engine::page::ResetForTests();
        engine::page::SetSender(
            [this](std::string_view name, const std::vector<std::string>& args) {
                requests.emplace_back(std::string(name), args);
            });
        ConnectPageChannel();
    }
    ~PageChannelTransportTest() override {
        DisconnectPageChannel();
        engine::page::ResetForTests();
    }

    std::vector<std::pair<std::string, std::vector<std::string>>> requests;
};

TEST_F(PageChannelTransportTest, ConnectingMakesThePortalServicesSupported) {
    EXPECT_TRUE(Make("s").AddComponent<YandexGames_SaveService>().supported());
    DisconnectPageChannel();
    EXPECT_FALSE(Make("s2").AddComponent<YandexGames_SaveService>().supported());
}

TEST_F(PageChannelTransportTest, BridgeRequestsReachThePageWithTheirArguments) {
    YG_Saves::SendSaves("i\tmoney\t500", nullptr);
    YG_Ads::ShowRewarded(nullptr);
    // The channel carries text only, so the number 98765 is expected on the page's side as the
    // string "98765".
    YG_Analytics::SendEvent(98765, "stage_clear", "{\"stage\":3}");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].first, "SendSaves");
    EXPECT_EQ(requests[0].second, std::vector<std::string>{"i\tmoney\t500"});
    EXPECT_EQ(requests[1].first, "ShowRewarded");
    EXPECT_TRUE(requests[1].second.empty());
    EXPECT_EQ(requests[2].second,
              (std::vector<std::string>{"98765", "stage_clear", "{\"stage\":3}"}));
}

TEST_F(PageChannelTransportTest, PageMessagesReachTheBridgeHandlers) {
    EXPECT_TRUE(engine::page::Deliver("YG_Sdk", "HTML_OnLanguageReceived", "tr"));
    EXPECT_TRUE(engine::page::Deliver("YG_Sdk", "HTML_OnSdkInitChecked", "1"));
    EXPECT_TRUE(YG_Sdk::available());
    EXPECT_EQ(YG_Sdk::GetLanguage(), "tr");
    std::optional<std::string> received;
    // The callback is registered before the page answers; the delivery below then runs it at once,
    // without a DeliverHeld.
    YG_Saves::RequestSaves([&](std::string text) { received = std::move(text); });
    EXPECT_TRUE(engine::page::Deliver("YG_Saves", "HTML_OnSavesReceived", "saved text"));
    EXPECT_EQ(received, "saved text");
    EXPECT_FALSE(engine::page::Deliver("YG_Sdk", "HTML_OnSdkInitChecked", "yes"))
        << "a malformed argument is refused, not a crash";
}

TEST_F(PageChannelTransportTest, AnAdAnsweredAtOnceByThePageReportsAfterTheRequestReturns) {
    // This replaces the fixture's sender, so nothing is logged in requests during this test.
    engine::page::SetSender([](std::string_view name, const std::vector<std::string>&) {
        if (name == "ShowInterstitial") {
            engine::page::Deliver("YG_Ads", "HTML_OnInterstitialAction", "Opened");
            engine::page::Deliver("YG_Ads", "HTML_OnInterstitialAction", "Closed");
        }
    });
    std::vector<std::string> seen;
    YG_Ads::ShowInterstitial([&](YG_Ads::InterstitialAction a) {
        seen.push_back(a == YG_Ads::InterstitialAction::Opened ? "Opened" : "Closed");
    });
    // Both messages were delivered inside ShowInterstitial, yet the callback has not run: a caller
    // can finish its own work before it hears the result.
    EXPECT_TRUE(seen.empty());
    engine::page::DeliverHeld();
    EXPECT_EQ(seen, (std::vector<std::string>{"Opened", "Closed"}));
}

}  // namespace

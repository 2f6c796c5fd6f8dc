/*
 * Checks the message channel between the game and the web page around it. Request goes out through
 * a sender; Deliver brings messages in to a receiver, or holds them when none is connected or when
 * the call comes from inside a request. Held messages are handed over when a receiver connects or
 * when DeliverHeld is called. The channel's state is shared by the whole process, and the tests
 * connect lambdas that record what passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PageChannel.h"

namespace page = engine::page;

namespace {

struct Seen {
    std::vector<std::string> messages;  // "object.handler(argument)"
    std::vector<std::string> requests;  // "name:arg,arg"
};

class PageChannelTest : public ::testing::Test {
protected:
    // Receivers and senders capture this fixture or locals of a test, so they must not stay
    // connected past it; hence a reset on both sides.
    PageChannelTest() { page::ResetForTests(); }
    ~PageChannelTest() override { page::ResetForTests(); }

    void ConnectReceiver() {
        page::SetReceiver([this](std::string_view o, std::string_view h, std::string_view a) {
            seen.messages.push_back(std::string(o) + "." + std::string(h) + "(" + std::string(a) +
                                    ")");
            return h != "Unknown";
        });
    }
    void ConnectSender(std::function<void()> duringRequest = nullptr) {
        page::SetSender(
            [this, duringRequest](std::string_view name, const std::vector<std::string>& args) {
                std::string line(name);
                line += ":";
                for (size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + args[i];
                seen.requests.push_back(line);
                // Runs after the request is recorded and still inside page::Request, which lets a
                // test play a page that answers at once.
                if (duringRequest) duringRequest();
            });
    }

    Seen seen;
};

TEST_F(PageChannelTest, RequestsReachTheSenderWithTheirArgumentsAndGoNowhereWithoutOne) {
    // With no sender the request is dropped, not queued: it is absent from the list checked at the
    // end.
    EXPECT_NO_THROW(page::Request("ShowInterstitial"));
    ConnectSender();
    page::Request("SendSaves", {"a\tb"});
    page::Request("SendAnalyticsEvent", {"42", "stage_clear", "{}"});
    EXPECT_EQ(seen.requests,
              (std::vector<std::string>{"SendSaves:a\tb", "SendAnalyticsEvent:42,stage_clear,{}"}));
}

TEST_F(PageChannelTest, MessagesReachTheReceiverAndItsAnswerIsReturned) {
    ConnectReceiver();
    EXPECT_TRUE(page::Deliver("YG_Sdk", "HTML_OnSdkInitChecked", "1"));
    EXPECT_FALSE(page::Deliver("YG_Sdk", "Unknown", ""));
    EXPECT_EQ(seen.messages,
              (std::vector<std::string>{"YG_Sdk.HTML_OnSdkInitChecked(1)", "YG_Sdk.Unknown()"}));
}

TEST_F(PageChannelTest, MessagesBeforeAReceiverAreHeldAndDeliveredInOrderWhenOneConnects) {
    // Held messages report true, although no receiver has seen them yet.
    EXPECT_TRUE(page::Deliver("YG_Sdk", "HTML_OnLanguageReceived", "tr"));
    EXPECT_TRUE(page::Deliver("YG_Sdk", "HTML_OnSdkInitChecked", "1"));
    EXPECT_EQ(page::HeldCount(), 2u);
    ConnectReceiver();
    EXPECT_EQ(page::HeldCount(), 0u);
    EXPECT_EQ(seen.messages, (std::vector<std::string>{"YG_Sdk.HTML_OnLanguageReceived(tr)",
                                                       "YG_Sdk.HTML_OnSdkInitChecked(1)"}));
}

TEST_F(PageChannelTest, AnAnswerGivenInsideARequestWaitsUntilTheHeldMessagesAreDelivered) {
    ConnectReceiver();
    // The call chain is Request, sender, Deliver, so the receiver must not run until DeliverHeld.
    ConnectSender([] { page::Deliver("YG_Ads", "HTML_OnInterstitialAction", "Closed"); });
    page::Request("ShowInterstitial");
    EXPECT_TRUE(seen.messages.empty()) << "not inside the game's own request";
    EXPECT_EQ(page::HeldCount(), 1u);
    page::DeliverHeld();
    EXPECT_EQ(seen.messages,
              (std::vector<std::string>{"YG_Ads.HTML_OnInterstitialAction(Closed)"}));
}

TEST_F(PageChannelTest, AMessageSentWhileOneIsHandledWaitsForTheNextDelivery) {
    // A handler that makes a request the page answers at once: the answer is not nested in it.
    ConnectSender([] { page::Deliver("YG_Saves", "HTML_OnSavesSent", "1"); });
    page::SetReceiver([this](std::string_view o, std::string_view h, std::string_view) {
        seen.messages.push_back(std::string(o) + "." + std::string(h));
        if (h == "HTML_OnPlayerInitChecked") page::Request("SendSaves", {"x"});
        return true;
    });
    // Deliver runs the receiver, which requests SendSaves; the sender delivers HTML_OnSavesSent at
    // once, and that message waits instead of running inside the first.
    page::Deliver("YG_Saves", "HTML_OnPlayerInitChecked", "1");
    EXPECT_EQ(seen.messages, (std::vector<std::string>{"YG_Saves.HTML_OnPlayerInitChecked"}));
    page::DeliverHeld();
    EXPECT_EQ(seen.messages, (std::vector<std::string>{"YG_Saves.HTML_OnPlayerInitChecked",
                                                       "YG_Saves.HTML_OnSavesSent"}));
}

TEST_F(PageChannelTest, AThrowingReceiverLeavesTheChannelUsable) {
    int calls = 0;
    page::SetReceiver([&](std::string_view, std::string_view h, std::string_view) -> bool {
        ++calls;
        // The exception passes out through Deliver. If the channel still counted as delivering
        // afterwards, Fine would be held and calls would stay at 1.
        if (h == "Boom") throw std::runtime_error("boom");
        return true;
    });
    EXPECT_THROW(page::Deliver("YG_Sdk", "Boom", ""), std::runtime_error);
    EXPECT_TRUE(page::Deliver("YG_Sdk", "Fine", ""));
    EXPECT_EQ(calls, 2) << "delivered at once, not held behind the failed one";
}

TEST_F(PageChannelTest, PauseAndResumeReachTheHandler) {
    EXPECT_NO_THROW(page::SetPaused(false));
    std::vector<bool> seenPauses;
    page::SetPauseHandler([&](bool p) { seenPauses.push_back(p); });
    page::SetPaused(true);
    page::SetPaused(false);
    EXPECT_EQ(seenPauses, (std::vector<bool>{true, false}));
}

TEST_F(PageChannelTest, APauseBeforeTheHandlerIsConnectedReachesItWhenItConnects) {
    // With no handler yet the paused state is remembered, and connecting one reports it once.
    page::SetPaused(true);
    std::vector<bool> seenPauses;
    page::SetPauseHandler([&](bool p) { seenPauses.push_back(p); });
    EXPECT_EQ(seenPauses, (std::vector<bool>{true}));
    page::SetPaused(false);
    std::vector<bool> later;
    // This replaces the first handler. A channel that is not paused tells a new handler nothing.
    page::SetPauseHandler([&](bool p) { later.push_back(p); });
    EXPECT_TRUE(later.empty()) << "resumed since: nothing to tell";
}

}  // namespace

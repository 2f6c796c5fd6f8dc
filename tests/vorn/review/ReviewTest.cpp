/*
 * Sends review requests through a test service and checks which callbacks run and in what order
 * relative to the log. The service must be in the manager's list before Initialize, after which
 * the static Request reaches it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/VornFixture.h"
#include "vorn/review/Review.h"

using testing_support::VornFixture;

class ReviewTest : public VornFixture {
protected:
    ReviewTest() {
        auto& o = Make("Review");
        review = &o.AddComponent<Vorn::Review>();
        review->_debugLogs = true;
        auto& s = Make("Test", &o).AddComponent<Vorn::Test_ReviewService>();
        s._useInBuild = true;
        review->_services = {&s};
        review->Initialize();
    }
    Vorn::Review* review = nullptr;
};

TEST_F(ReviewTest, TestServiceOpensThenClosesBeforeReturningAndTheManagerLogsAfter) {
    std::vector<std::string> order;
    engine::LogCapture log;
    // Log lines and callbacks go into the same vector, so their order relative to each other can
    // be compared. Request must have called both callbacks by the time it returns, since no frame
    // is run before the check.
    engine::Log::SetSink(
        [&](engine::LogLevel, std::string_view t) { order.push_back(std::string(t)); });
    Vorn::Review::Request([&] { order.push_back("opened"); }, [&] { order.push_back("closed"); });
    EXPECT_EQ(order, (std::vector<std::string>{"<color=#00B454>Editor mode: </color>Review opened.",
                                               "opened",
                                               "<color=#00B454>Editor mode: </color>Review closed.",
                                               "closed", "Vorn Review: Requested."}));
}

TEST_F(ReviewTest, AbsentCallbacksAreSkipped) {
    int closed = 0;
    EXPECT_NO_THROW(Vorn::Review::Request(nullptr, [&] { ++closed; }));
    EXPECT_NO_THROW(Vorn::Review::Request());
    // The count shows that a missing first callback does not stop the second from being called.
    EXPECT_EQ(closed, 1);
}

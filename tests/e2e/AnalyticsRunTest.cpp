/*
 * Plays an hour of game time with the bot on a fixed seed and an empty data directory, then reads
 * the analytics log from that directory line by line and checks the first world clear in it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/Process.h"

using testing_support::TempDir;

TEST(AnalyticsRunTest, ClearingTheFirstWorldLeavesAStageClearEventInTheDataDirectory) {
    TempDir dir, scratch;
    auto data = dir.path() / "data";
    auto run = testing_support::RunProcess(PH_GAME_BINARY,
                                           {"--headless", "--autoplay", "--seconds", "3600",
                                            "--seed", "1", "--data-dir", data.string()},
                                           scratch.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto file = data / "analytics.jsonl";
    ASSERT_TRUE(std::filesystem::exists(file)) << "no analytics file; stderr: " << run.err;

    std::stringstream lines(testing_support::ReadFile(file));
    std::vector<nlohmann::json> clears;
    for (std::string line; std::getline(lines, line);) {
        // An empty or cut-off line makes parse throw, which fails the test.
        auto event = nlohmann::json::parse(line);  // every line is one JSON object
        ASSERT_TRUE(event.contains("event") && event.contains("params")) << line;
        if (event["event"] == "stage_clear") clears.push_back(event);
    }
    ASSERT_FALSE(clears.empty()) << "the bot cleared no world in an hour of game time";
    // The ASSERT above ends the test on an empty list, so index 0 exists here.
    EXPECT_EQ(clears[0]["params"]["stage"], 1);
    EXPECT_EQ(clears[0]["params"]["days since reg"], 0);
}

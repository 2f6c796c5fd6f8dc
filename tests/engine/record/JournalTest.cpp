/*
 * Checks how the engine's journal turns inputs into text and back, and when it lets them through.
 * A Kind holds a name, a letter pattern for its fields and a function that applies them; what is
 * heard are lines of a frame number, a kind's name and its fields. The later tests step an Engine
 * and compare those lines, or apply kinds while a Replaying object lives and look at what the
 * engine made of them. The journal's state outlasts a test, so those that listen or replay reset
 * it before and after.
 */
#include "engine/record/Journal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/Journal.h"

namespace {

namespace journal = engine::journal;

using testing_support::HeardInputs;
using testing_support::Replaying;

class JournalTest : public ::testing::Test {
protected:
    JournalTest() { journal::ResetForTests(); }
    ~JournalTest() override { journal::ResetForTests(); }
};

TEST(JournalNumbersTest, TheShortestTextReadsBackToTheSameValue) {
    for (double v : {0.0, 1.0 / 60, 0.1, 1e-7, 123456.789, -2.5, 1.0 / 3, 5e300}) {
        const std::string text = journal::FormatNumber(v);
        EXPECT_EQ(journal::ParseNumber(text), v) << text;
    }
    for (float v : {1206.6667f, 0.1f, 50.5f, -3.0f, 1e-20f}) {
        const std::string text = journal::FormatNumber(v);
        EXPECT_EQ(journal::ParseFloat(text), v) << text;
    }
    EXPECT_EQ(journal::FormatNumber(360.0f), "360");
    EXPECT_EQ(journal::FormatNumber(0.1), "0.1");
    // The whole text has to be the number: a comma or a leading space gives nullopt, and so does a
    // fraction part where an integer is asked for, even .0.
    EXPECT_EQ(journal::ParseNumber("1,5"), std::nullopt);
    EXPECT_EQ(journal::ParseNumber(" 1"), std::nullopt);
    EXPECT_EQ(journal::ParseInt("1.0"), std::nullopt);
    EXPECT_EQ(journal::ParseInt("-12"), -12);
}

void Nothing(const journal::Fields&) {}
// n is a number, i an integer, b 0 or 1; t* lets texts follow or be left out, so three fields are
// enough.
const journal::Kind kSample("sample", "nibt*", &Nothing);
// The check dereferences ParseInt's result untested, so it relies on the letter i having been
// checked first.
const journal::Kind kChecked("checked", "i", &Nothing,
                             [](const journal::Fields& f) { return *journal::ParseInt(f[0]) > 0; });

TEST(JournalKindTest, AKindChecksItsFieldsByTheirLetters) {
    struct Case {
        const journal::Kind& kind;
        journal::Fields fields;
        std::string problem;
    };
    const Case cases[] = {
        {kSample, {"1.5", "2", "1"}, ""},
        {kSample, {"1.5", "2", "0", "any", "more"}, ""},
        {kSample, {"1.5", "2"}, "'sample' takes at least 3 fields, the line has 2"},
        {kSample, {"x", "2", "1"}, "'x' is not a number"},
        {kSample, {"1", "2.5", "1"}, "'2.5' is not a number"},
        {kSample, {"1", "2", "2"}, "'2' is not 0 or 1"},
        {kChecked, {"0"}, "'checked' cannot take these fields"},
        {kChecked, {"3"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.kind.Problem(c.fields), c.problem) << c.fields[0];
    // Find returns the declared object itself, not a copy; constructing a Kind is enough for its
    // name to be found.
    EXPECT_EQ(journal::Kind::Find("sample"), &kSample);
    EXPECT_EQ(journal::Kind::Find("nothing such"), nullptr);
}

TEST_F(JournalTest, DuringAReplayOnlyWhatItAppliesIsAdmitted) {
    HeardInputs heard;
    auto take = [] { return journal::Take("focus", [] { return journal::Fields{"1"}; }); };
    EXPECT_TRUE(take());
    {
        Replaying replay;
        EXPECT_FALSE(take()) << "an input from outside during a replay";
        journal::Kind::Find("focus")->Apply({"0"});  // no engine: nothing to tell, nothing taken
    }
    EXPECT_TRUE(take());
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"1 focus 1", "1 focus 1"}));
}

TEST_F(JournalTest, FramesAreNumberedByTheStepTheyBelongTo) {
    HeardInputs heard;
    engine::Engine e;
    e.RegisterScene(0, {"Test", [](engine::Engine&) {}});
    journal::Note("before", {});
    e.LoadSceneNow(0);
    journal::Note("between", {});
    e.AddSystem(engine::FramePhase::Late,
                [](const engine::FrameTime&) { journal::Note("during", {}); });
    // 0.5 s is 300/600 and is heard once for two frames; 0.0001 s is 0.06 of a 600th, so it is
    // written as a decimal.
    e.Step(0.5);
    e.Step(0.5);
    e.Step(0.0001);
    journal::Note("after", {});
    // The frame length is heard where it changes, in steps of a window's real time where it is
    // a whole number of them.
    EXPECT_EQ(heard.lines,
              (std::vector<std::string>{"0 before", "1 between", "1 dt 300/600", "1 during",
                                        "2 during", "3 dt 0.0001", "3 during", "4 after"}));
}

TEST_F(JournalTest, AReplayGetsEachFramesInputsBeforeItAndItsLength) {
    engine::Engine e;
    e.RegisterScene(0, {"Test", [](engine::Engine&) {}});
    e.LoadSceneNow(0);
    Replaying replay;
    journal::Kind::Find("dt")->Apply({"0.125"});
    // The applied length wins over the 1.0 passed here: 0.125, then 15/600 = 0.025, together 0.15.
    e.Step(1.0);
    journal::Kind::Find("dt")->Apply({"15/600"});
    e.Step(1.0);
    EXPECT_EQ(e.Time().unscaledTime, 0.15);
    EXPECT_EQ(replay.steps, (std::vector<uint64_t>{1, 2}));
}

}  // namespace

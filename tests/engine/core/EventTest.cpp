/*
 * Checks that an event calls its subscribers in the order they were added, finds them again by
 * receiver and operation, and tolerates changes made by a callback while it is being raised. The
 * random number tests share the file and cover repeatable seeds and range bounds.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Random.h"

using engine::Event;

namespace {
struct Listener {
    std::vector<int>* log;
    int tag;
    // The tag marks the receiver: tag 2 with value 5 logs 205, while Other logs -5.
    void On(int v) { log->push_back(tag * 100 + v); }
    void Other(int v) { log->push_back(-v); }
};
}  // namespace

TEST(EventTest, RaisesInSubscriptionOrderAndRemovesByReceiverAndOperation) {
    std::vector<int> log;
    Listener a{&log, 1}, b{&log, 2};
    Event<int> e;
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Add(&a, &Listener::Other);
    e.Invoke(5);
    EXPECT_EQ(log, (std::vector<int>{105, 205, -5}));
    log.clear();
    e.Remove(&a, &Listener::On);  // an equal callback, not the same object
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<int>{201, -1}));
}

TEST(EventTest, RaiseWithoutSubscribersDoesNothingAndRemovingUnknownIsHarmless) {
    Event<> e;
    Listener a{nullptr, 0};
    e.Remove(&a, "nothing");
    e.Invoke();
    EXPECT_TRUE(e.Empty());
}

TEST(EventTest, ChangesDuringRaiseAreSafe) {
    Event<> e;
    std::vector<std::string> log;
    int owner = 0;
    // The removal takes effect within the current raise, the addition only from the next one. In
    // the second raise another "third" is added but not yet run, so it is logged once.
    e.Add(&owner, "first", [&] {
        log.push_back("first");
        e.Remove(&owner, "second");
        e.Add(&owner, "third", [&] { log.push_back("third"); });
    });
    e.Add(&owner, "second", [&] { log.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
}

TEST(RandomTest, SeedRepeatsSequenceAndRangesHoldTheirBounds) {
    engine::Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(engine::Random::Range(0, 7));
    engine::Random::Seed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(engine::Random::Range(0, 7), first[i]);
    // The integer range leaves out its upper bound; the float range may reach it. An empty integer
    // range returns its lower bound.
    for (int i = 0; i < 1000; ++i) {
        int v = engine::Random::Range(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 3);
        float f = engine::Random::Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
    }
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

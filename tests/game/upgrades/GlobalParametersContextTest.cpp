/*
 * Exercises upgrade levels from the saved text to the subscribers, over a small table with four
 * levels. Start loads a save, creates its entries from the parameters and lets the context take
 * its levels from them. The tests then go through the context's static calls and compare three
 * things: the value handed to listeners, the level held in the saves, and how often the saves were
 * written.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/upgrades/GlobalParametersContext.h"
#include "support/Tables.h"
#include "support/VornFixture.h"
#include "vorn/saves/SaveCreator.h"

using game::GlobalParametersContext;
using testing_support::VornFixture;
using Vorn::Saves;

namespace {

// Keeps the values in the order they arrive, so a test can tell a missing notice from a repeated
// one.
struct Listener {
    std::vector<float> got;
    void On(float v) { got.push_back(v); }
};

}  // namespace

class GlobalParametersContextTest : public VornFixture {
protected:
    GlobalParametersContextTest() {
        testing_support::Tables t;
        // Each value column is followed by its price. The price in a row is what leaving that
        // level costs: damage goes from 0 to 3 for 10, then from 3 to 7 for 20.
        t.Add("Parameters", "l,damage,p,hp,p\n0,0,10,0,5\n1,3,20,10,6\n2,7,40,25,7\n3,12,80,45,8");
        so.LoadData(t.Map());
    }
    // The order matters: the save text comes first, then the entries made from the parameters, and
    // the context last, since it starts from the saved levels.
    void Start(const std::string& savedText = "") {
        Saves::Data::Load(savedText);
        Vorn::SaveCreator::Create(nullptr, &so);
        context = &Make("contexts").AddComponent<GlobalParametersContext>();
        context->so = &so;
        context->Initialize();
    }

    game::GlobalParameters so;
    GlobalParametersContext* context = nullptr;
};

TEST_F(GlobalParametersContextTest, UpgradeNotifiesNewValueThenWritesEveryLevel) {
    Start();
    Listener l;
    // Passing a listener both returns the current value and subscribes it; the upgrade below
    // reaches it with no further call.
    float v = GlobalParametersContext::GetValue("damage", &l, &Listener::On, 0);
    EXPECT_FLOAT_EQ(v, 0);
    int writes = 0, owner = 0;
    // Watches hp although damage is upgraded: a write here shows that the other levels are written
    // too.
    Saves::Int["hp"].onChanged.Add(&owner, "w", [&] {
        ++writes;
        EXPECT_EQ(l.got.size(), 1u) << "subscribers run before the levels are written";
    });
    GlobalParametersContext::UpgradeValue("damage");
    EXPECT_EQ(l.got, (std::vector<float>{3}));
    EXPECT_EQ(Saves::Int["damage"].Value(), 1);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(GlobalParametersContext::GetParameterCost("damage"), 20);
    // At level 1 the difference is the next value less the current one: 7 - 3 = 4.
    EXPECT_FLOAT_EQ(GlobalParametersContext::GetValueDifference("damage", -1), 4);
    GlobalParametersContext::UnsubscribeOnUpgrade("damage", &l, &Listener::On);
    GlobalParametersContext::UpgradeValue("damage");
    EXPECT_EQ(l.got.size(), 1u);
}

TEST_F(GlobalParametersContextTest, UnknownKeysGiveDefaultsAndStillWrite) {
    Start();
    Listener l;
    EXPECT_FLOAT_EQ(GlobalParametersContext::GetValue("", 7), 7);
    EXPECT_FLOAT_EQ(GlobalParametersContext::GetValue("nope", &l, &Listener::On, 7), 7);
    EXPECT_EQ(GlobalParametersContext::GetParameterCost("nope"), -1);
    int writes = 0, owner = 0;
    // The unknown key has no entry of its own to watch, so the write is seen on damage.
    Saves::Int["damage"].onChanged.Add(&owner, "w", [&] { ++writes; });
    GlobalParametersContext::UpgradeValue("nope");
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(l.got.empty());
}

TEST_F(GlobalParametersContextTest, SavedLevelsLoadWithoutNoticesAndOutOfRangeLevelsAreClamped) {
    struct Case {
        int saved;
        int level;
        bool error;
    };
    for (const auto& c :
         std::vector<Case>{{2, 2, false}, {3, 3, false}, {9, 3, true}, {-4, 0, true}}) {
        // Each case needs a context of its own, so what the previous one left in statics is
        // cleared first.
        ResetStatics();
        engine::LogCapture log;
        Start("damage: " + std::to_string(c.saved) + " | \n\n\n");
        auto* p = context->GetParameter("damage");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->level, c.level) << c.saved;
        EXPECT_FLOAT_EQ(p->currentValue, (*p->values)[size_t(c.level)]);
        EXPECT_EQ(Saves::Int["damage"].Value(), c.level) << "the level played is the one saved";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.error ? 1u : 0u);
    }
}

TEST_F(GlobalParametersContextTest, UpgradeAtTheLastLevelChangesNothing) {
    // Level 3 is the table's last row, so there is no next value to move to or announce.
    Start("damage: 3 | \n\n\n");
    Listener l;
    GlobalParametersContext::SubscribeOnUpgrade("damage", &l, &Listener::On);
    int writes = 0, owner = 0;
    Saves::Int["damage"].onChanged.Add(&owner, "w", [&] { ++writes; });
    GlobalParametersContext::UpgradeValue("damage");
    EXPECT_TRUE(l.got.empty());
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(Saves::Int["damage"].Value(), 3);
    EXPECT_FLOAT_EQ(GlobalParametersContext::GetValueDifference("damage", -1), 0);
}

TEST_F(GlobalParametersContextTest, SameCallbackTwiceRunsTwiceAndOneRemovalRemovesOne) {
    Start();
    Listener l;
    GlobalParametersContext::SubscribeOnUpgrade("hp", &l, &Listener::On);
    GlobalParametersContext::SubscribeOnUpgrade("hp", &l, &Listener::On);
    GlobalParametersContext::UpgradeValue("hp");
    // One upgrade gives 10 twice; after a single removal the next gives 25 once.
    EXPECT_EQ(l.got, (std::vector<float>{10, 10}));
    GlobalParametersContext::UnsubscribeOnUpgrade("hp", &l, &Listener::On);
    GlobalParametersContext::UpgradeValue("hp");
    EXPECT_EQ(l.got, (std::vector<float>{10, 10, 25}));
}

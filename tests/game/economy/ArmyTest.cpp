/*
 * Runs barracks, wave manager, portal and walkers together, frame by frame, to check how bought
 * orcs reach the battlefield. A count written to the saves becomes a barrack's amount in
 * Initialize; the barrack then puts walkers under one shared parent, one by one at half-second
 * steps or all the rest at once when a wave ends. While the portal is closed they stop at waiting
 * places, and once it is open they go in, report through the static onEndMove event and turn into
 * allies in the registry. The later tests cover prices, limits, saved counts and the free orcs.
 * Saved counts must be written before Initialize, while fields such as amountToSpawn are changed
 * after it.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonCache.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UiPath.h"
#include "game/economy/Barrack.h"
#include "game/economy/WaveManager.h"
#include "game/world/OrcMover.h"
#include "game/world/PortalController.h"
#include "game/world/StageSpawner.h"
#include "support/BattleFixture.h"

using game::Barrack;
using game::OrcMover;
using testing_support::BattleFixture;
using Vorn::Saves;

namespace {

// Gives the barracks a walker without the scene's prefab. Both anchors sit at the parent's centre,
// as the path's do, so walker positions and path points are in the same coordinates and can be
// compared directly. The high speed keeps the walks short enough for the frame counts used below.
engine::Template Walker() {
    return {"Walker", [](engine::SceneObject& o) {
                engine::RectTransform::Of(o).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                auto& art = o.AddComponent<engine::SkeletonGraphic>(
                    engine::SkeletonCache::Get("skeletons/orcs.json"));
                auto& mover = o.AddComponent<OrcMover>();
                mover.speed = 1000;
                mover.animator = &art;
            }};
}

}  // namespace

// A canvas with the walkers' parent, one path, a portal, the wave manager and two barracks.
class ArmyTest : public BattleFixture {
protected:
    ArmyTest() {
        engine.Build([&] {
            auto& canvasObject = Make("Canvas");
            canvasObject.AddComponent<engine::Canvas>();
            engine::RectTransform::Of(canvasObject);
            walkers = &Make("Walkers", &canvasObject);
            auto& rect = engine::RectTransform::Of(*walkers);
            rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            // The points are counted from 0 here: points 3 and 4 are {-100, 50} and {0, 500}. A
            // walker that has to wait leaves the path before them, which is what the tests tell
            // the two routes apart by.
            path = &Make("Path", walkers)
                        .AddComponent<engine::UiPath>(std::vector<engine::Vec2>{
                            {-400, -300}, {-300, -100}, {-200, 0}, {-100, 50}, {0, 500}});
            engine::RectTransform::Of(path->Object()).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            waves = &Make("Waves").AddComponent<game::WaveManager>();
            portal = &Make("Portal").AddComponent<game::PortalController>();
            portal->waveManager = waves;
            for (const char* key : {"orc_warrior", "orc_archer"}) {
                auto& b = Make(std::string("Barrack_") + key).AddComponent<Barrack>();
                b.key = key;
                b.enemies = &enemies;
                b.path = path;
                b.orc = Walker();
                b.parent = walkers;
                b.portalController = portal;
                barracks.push_back(&b);
            }
            waves->barracks = barracks;
        });
        // Both events are static and outlive a test. Clearing them after the Build also removes
        // handlers added during it, so what a test sees comes from subscriptions made later, by
        // Initialize, by spawned walkers or by the test itself.
        game::StageSpawner::onEndStage.Clear();
        game::OrcMover::onEndMove.Clear();
    }
    // Handlers added by the tests capture locals by reference, and those locals are gone once the
    // test body returns. Clearing here keeps a later Invoke from calling into a dead stack frame.
    ~ArmyTest() override {
        game::StageSpawner::onEndStage.Clear();
        game::OrcMover::onEndMove.Clear();
    }
    // The path is a child of the same parent, so children without an OrcMover are passed over.
    // Walkers already marked for destruction are left out too, because they can still be in the
    // child list at that moment.
    std::vector<OrcMover*> WalkersNow() {
        std::vector<OrcMover*> out;
        for (auto* c : walkers->Children())
            if (auto* m = c->GetComponent<OrcMover>(); m && !c->Destroying()) out.push_back(m);
        return out;
    }
    // Writes the saved count under the barrack's key. It has no effect on a barrack already
    // running: the count is read in Initialize, so call this first.
    void Level(const char* key, int level) { Saves::Int[key].Value(level); }

    engine::SceneObject* walkers = nullptr;
    engine::UiPath* path = nullptr;
    game::WaveManager* waves = nullptr;
    game::PortalController* portal = nullptr;
    std::vector<Barrack*> barracks;
};

TEST_F(ArmyTest, ClosedPortalSendsWalkersToWaitThenOpeningLetsEachInOnce) {
    Level("orc_warrior", 3);
    waves->Initialize();
    std::vector<std::string> entered;
    int owner = 0;
    // The address of a local serves as the subscriber's identity, and the list keeps one key per
    // report. A walker that entered twice would therefore show up as a fourth entry.
    OrcMover::onEndMove.Add(&owner, "e",
                            [&](const game::UnitData& d) { entered.push_back(d.key); });
    // Three walkers at half-second steps need little more than a second, so 120 frames at 60 a
    // second leave time for the last one to reach its waiting place too.
    Frames(120);
    auto waiting = WalkersNow();
    ASSERT_EQ(waiting.size(), 3u) << "one a half second, three bought";
    for (OrcMover* m : waiting) {
        EXPECT_GE(m->waitingPosition.y, 60);
        EXPECT_LE(m->waitingPosition.y, 370);
        EXPECT_LE(std::abs(m->waitingPosition.x), 230);
        // The comparison is exact, so a walker still on its way, or one stopped at a path point,
        // fails it.
        EXPECT_EQ(m->rect->anchoredPosition(), m->waitingPosition) << "points 3 and 4 are skipped";
    }
    EXPECT_TRUE(entered.empty());
    portal->Click();
    EXPECT_TRUE(portal->IsOpened());
    EXPECT_FALSE(waves->isTutorial);
    Frames(120);
    EXPECT_EQ(entered, (std::vector<std::string>{"orc_warrior", "orc_warrior", "orc_warrior"}));
    EXPECT_EQ(registry->GetAllies().size(), 3u) << "each entry is one battle orc";
    EXPECT_TRUE(WalkersNow().empty());
}

TEST_F(ArmyTest, OpenPortalLetsWalkersWalkThePathToItsEnd) {
    Level("orc_warrior", 1);
    waves->Initialize();
    // The portal is opened before the first frame, so the walker never has a reason to wait and
    // the whole path is tested.
    portal->Click();
    std::vector<engine::Vec2> seen;
    Frames(1);
    auto now = WalkersNow();
    ASSERT_EQ(now.size(), 1u);
    engine::RectTransform* rect = now[0]->rect;
    // The walker is destroyed when it enters, which would leave `rect` dangling. The handle turns
    // false at that point, and the loop tests it before it touches `rect` again.
    engine::Handle<engine::RectTransform> handle(rect);
    int entries = 0, owner = 0;
    OrcMover::onEndMove.Add(&owner, "e", [&](const game::UnitData&) { ++entries; });
    bool passedPoint3 = false;
    for (int f = 0; f < 120 && handle; ++f) {
        // The position is compared exactly and once a frame, so this relies on the mover stopping
        // a frame on the point itself and not stepping across it.
        if (rect->anchoredPosition() == engine::Vec2{-100, 50}) passedPoint3 = true;
        Frames(1);
    }
    EXPECT_TRUE(passedPoint3);
    EXPECT_EQ(entries, 1);
}

TEST_F(ArmyTest, WorldEndDropsWalkersAndNoneBecomesAnOrc) {
    Level("orc_archer", 2);
    waves->Initialize();
    Frames(60);
    ASSERT_EQ(WalkersNow().size(), 2u);
    int entries = 0, owner = 0;
    OrcMover::onEndMove.Add(&owner, "e", [&](const game::UnitData&) { ++entries; });
    // The stage ends while both walkers are still outside. Opening the portal afterwards is the
    // real test: a walker that had survived, or was still listening to the portal, would now go in
    // and be counted.
    game::StageSpawner::onEndStage.Invoke();
    portal->OpenPortal();
    Frames(60);
    EXPECT_EQ(walkers->ChildCount(), 1u) << "only the path is left";
    EXPECT_EQ(entries, 0);
}

TEST_F(ArmyTest, PortalOpensOnlyWithOrcsAndWhileClickable) {
    waves->Initialize();
    EXPECT_FALSE(waves->CanOpen());
    portal->Click();
    EXPECT_FALSE(portal->IsOpened());
    // Set directly on the barrack, without a purchase or a save, so the first refused click can
    // only have been due to the missing orcs. The next click is then refused for the switched-off
    // clicking alone.
    barracks[0]->amountToSpawn = 1;
    portal->SetClick(false);
    portal->Click();
    EXPECT_FALSE(portal->IsOpened());
    portal->SetClick(true);
    portal->Click();
    EXPECT_TRUE(portal->IsOpened());
}

// The step of 0.25 s is exact in binary, so the sums have no rounding error and the boundary can
// be tested. With an interval of 2, eight frames give exactly 2.0 and nothing happens; the ninth
// gives 2.25 and the wave goes.
TEST_F(ArmyTest, WaveEndsWhenTheTimerStrictlyPassesTheInterval) {
    waves->maxWaveTimer = 2;
    waves->Initialize();
    barracks[0]->amountToSpawn = 5;
    barracks[0]->spawned = 2;
    // These 7.5 seconds are far more than the interval, yet the count stays at 5 and is not set
    // back to 0. That shows the wave timer does not finish a wave during the tutorial.
    Frames(30, 0.25);
    EXPECT_EQ(barracks[0]->spawned, 5)
        << "the trickle goes on while the timer waits for the portal";
    waves->isTutorial = false;
    // Puts the wave back to a known state: 2 of 5 sent, so 3 are left for the wave's end. Stopping
    // the trickle matters, because otherwise it would send some of those three before the timer
    // runs out.
    barracks[0]->spawned = 2;
    waves->waveTimer = 0;
    waves->canSpawn = false;
    Frames(1, 0.25);  // the trickle resumes, finds spawning stopped and ends
    const size_t before = WalkersNow().size();
    Frames(7, 0.25);
    EXPECT_EQ(WalkersNow().size(), before) << "2.0 s is not past the interval";
    Frames(1, 0.25);
    EXPECT_EQ(WalkersNow().size(), before + 3) << "the other three go at once";
    EXPECT_EQ(barracks[0]->spawned, 0);
    EXPECT_FLOAT_EQ(waves->waveTimer, 0);
}

// Two orcs already fill a field limited to two. Twelve frames of 0.25 s make 3 seconds, enough for
// several trickle steps and for one wave end past the 2 seconds, and both have to be held back.
TEST_F(ArmyTest, AFullFieldHoldsTheWaveBackUntilTheArmyThins) {
    waves->maxArmy = 2;
    waves->maxWaveTimer = 2;
    Level("orc_warrior", 3);
    game::Unit* first = Orc("orc_warrior", {0, 0});
    Orc("orc_warrior", {1, 0});
    ASSERT_EQ(registry->GetAllies().size(), 2u);
    waves->Initialize();
    waves->isTutorial = false;
    Frames(12, 0.25);
    EXPECT_TRUE(WalkersNow().empty()) << "neither the trickle nor the wave sends to a full field";
    EXPECT_EQ(barracks[0]->spawned, 0) << "the skipped wave starts its count anew";
    first->Object().Destroy();
    Frames(1, 0.25);
    Frames(1, 0.25);
    EXPECT_EQ(WalkersNow().size(), 1u) << "room on the field lets the trickle go on";
}

// The expected intervals fit a start of 20 seconds from which the value of each bought level is
// taken in turn: 20 - 2 = 18, then 18 - 3 = 15. Level 0 has the value 0 and changes nothing.
TEST_F(ArmyTest, SpawnRateUpgradesShortenTheIntervalAlsoAfterARestart) {
    testing_support::Tables t;
    t.Add("Parameters",
          "l,spawnRate,p,orc_warrior,p,orc_archer,p\n0,0,1,10,1,10,1\n1,2,1,20,1,20,1\n2,3,1,30,1,"
          "30,1");
    parameters.LoadData(t.Map());
    // The save items are created from the parameters, so a new table needs the store emptied,
    // loaded and filled again. The context is initialised after that, and the wave manager last,
    // as it depends on both.
    Saves::ResetForTests();
    Saves::Data::Load("");
    Vorn::SaveCreator::Create(nullptr, &parameters);
    context->Initialize();
    waves->Initialize();
    game::GlobalParametersContext::UpgradeValue("spawnRate");
    EXPECT_FLOAT_EQ(waves->maxWaveTimer, 18);
    game::GlobalParametersContext::UpgradeValue("spawnRate");
    EXPECT_FLOAT_EQ(waves->maxWaveTimer, 15);
    // A second manager made after the purchases stands for a restart. It has heard none of the
    // upgrade events, so it can reach 15 only by working the levels out from the saved state.
    auto& restarted = Make("Waves2").AddComponent<game::WaveManager>();
    restarted.Initialize();
    EXPECT_FLOAT_EQ(restarted.maxWaveTimer, 15) << "levels bought earlier still count";
}

// Follows the money through each refusal. 15 - 10 leaves 5, which does not cover the next price of
// 20; exactly 20 does and leaves 0. With 1000 the money is no obstacle, so the last refusal is due
// to maxAmount.
TEST_F(ArmyTest, BuyingStopsAtTheMaximumAndWithoutMoney) {
    waves->Initialize();
    Barrack& b = *barracks[0];
    b.maxAmount = 2;
    Saves::Int["money"].Value(15);
    b.TryAddUnit();
    EXPECT_EQ(b.amountToSpawn, 1);
    EXPECT_EQ(Saves::Int["money"].Value(), 5);
    EXPECT_EQ(b.cost, 20) << "the next orc's price follows the parameter";
    b.TryAddUnit();
    EXPECT_EQ(b.amountToSpawn, 1) << "not enough money";
    Saves::Int["money"].Value(20);
    b.TryAddUnit();
    EXPECT_EQ(b.amountToSpawn, 2);
    EXPECT_EQ(Saves::Int["money"].Value(), 0) << "exactly the price";
    Saves::Int["money"].Value(1000);
    b.TryAddUnit();
    EXPECT_EQ(b.amountToSpawn, 2) << "at the maximum";
    EXPECT_EQ(Saves::Int["orc_warrior"].Value(), 2);
}

// Two purchases at 10 and 20 bring the price to 30. After the reset one more purchase must save 1;
// if the saved count had been left alone, it would become 3.
TEST_F(ArmyTest, ResetAtANewWorldTakesTheCountAndItsPriceBackToTheStart) {
    waves->Initialize();
    Barrack& b = *barracks[0];
    Saves::Int["money"].Value(100);
    b.TryAddUnit();
    b.TryAddUnit();
    ASSERT_EQ(b.cost, 30);
    b.ResetSpawn();
    EXPECT_EQ(b.amountToSpawn, 0);
    EXPECT_EQ(b.cost, 10);
    b.TryAddUnit();
    EXPECT_EQ(Saves::Int["orc_warrior"].Value(), 1)
        << "the reset count stays reset after the next purchase";
}

// The allowed range is 0 to 15. The cases lie on both ends, one past the upper end and far
// outside, and exactly one error is expected when the count is changed and none when it is kept.
TEST_F(ArmyTest, SavedCountOutsideItsRangeIsClampedWithAnErrorAndAWaveStaysBounded) {
    struct Case {
        int32_t saved, kept;
        bool error;
    };
    for (const Case c : {Case{2147483647, 15, true}, Case{16, 15, true}, Case{-3, 0, true},
                         Case{15, 15, false}, Case{0, 0, false}, Case{2, 2, false}}) {
        SCOPED_TRACE(c.saved);
        Level("orc_warrior", c.saved);
        engine::LogCapture log;
        Barrack& b = *barracks[0];
        b.Initialize();
        EXPECT_EQ(b.amountToSpawn, c.kept);
        EXPECT_EQ(Saves::Int["orc_warrior"].Value(), c.kept) << "the kept count is saved";
        EXPECT_EQ(log.Contains("Barrack orc_warrior: the saved count"), c.error);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.error ? 1u : 0u);
    }
    Level("orc_warrior", 2147483647);
    barracks[0]->Initialize();
    // An assertion that ends the test, because SpawnAllOther makes one walker for each orc not yet
    // sent. With an unclamped count it would try to build about two billion of them.
    ASSERT_LE(barracks[0]->amountToSpawn, 15);
    barracks[0]->SpawnAllOther();
    EXPECT_EQ(WalkersNow().size(), 15u) << "one wave makes at most the maximum of walkers";
}

// The third purchase is refused although there is money and the count of 2 is below the barrack's
// limit: 1000 - 10 - 20 = 970 has to stay untouched, since the parameter has no level to move to.
TEST_F(ArmyTest, ParameterAtItsLastLevelSellsNoOrcAndTakesNoMoney) {
    waves->Initialize();
    Barrack& b = *barracks[0];  // its parameter has the levels 0..2
    Saves::Int["money"].Value(1000);
    b.TryAddUnit();
    b.TryAddUnit();
    ASSERT_EQ(Saves::Int["orc_warrior"].Value(), 2);
    ASSERT_EQ(Saves::Int["money"].Value(), 970);
    b.TryAddUnit();
    EXPECT_EQ(Saves::Int["money"].Value(), 970) << "no level left to buy";
    EXPECT_EQ(b.amountToSpawn, 2);
    EXPECT_EQ(Saves::Int["orc_warrior"].Value(), 2);
}

// The gift needs all three conditions: no orc bought, none on the field and less money than the
// cheapest price. The first case meets them all with 7 against 8, and each other case breaks just
// one.
TEST_F(ArmyTest, NoOrcsAndLessMoneyThanAnyOrcCostsGivesOneOfEachFree) {
    struct Case {
        const char* what;
        int32_t money, warriors;
        bool orcOnField, given;
    };
    for (const Case c :
         {Case{"stuck", 7, 0, false, true}, Case{"can pay the cheapest", 8, 0, false, false},
          Case{"has an orc bought", 0, 1, false, false},
          Case{"an orc still fights", 0, 0, true, false}}) {
        SCOPED_TRACE(c.what);
        Level("orc_warrior", c.warriors);
        Level("orc_archer", 0);
        context->Initialize();
        waves->Initialize();
        // Set after Initialize, which works out the price from the parameter. The warrior still
        // costs 10, so comparing the money with the first barrack's price alone would wrongly make
        // 8 count as stuck.
        barracks[1]->cost = 8;  // the archer is the cheaper orc
        Saves::Int["money"].Value(c.money);
        game::Unit* orc = c.orcOnField ? Orc("orc_warrior", {0, 0}) : nullptr;
        engine::LogCapture log;
        Frames(1);
        EXPECT_EQ(barracks[0]->amountToSpawn, c.given ? 1 : c.warriors);
        EXPECT_EQ(barracks[1]->amountToSpawn, c.given ? 1 : 0);
        EXPECT_EQ(Saves::Int["money"].Value(), c.money) << "given, not sold";
        EXPECT_EQ(log.Contains("one orc of each kind for free"), c.given);
        if (c.given) {
            EXPECT_EQ(Saves::Int["orc_archer"].Value(), 1) << "the count is saved";
            EXPECT_EQ(barracks[0]->cost, 20) << "the next orc costs what a bought one's would";
            EXPECT_TRUE(waves->CanOpen());
            Frames(5);
            EXPECT_EQ(barracks[1]->amountToSpawn, 1) << "a way out, not an income";
        }
        if (orc) orc->Object().Destroy();
        // Runs the frame that carries out the destruction, so the orc is no longer in the field
        // when a following case begins.
        Frames(1);
    }
}

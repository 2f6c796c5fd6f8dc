/*
 * Plays whole worlds through StageSpawner on a headless battlefield and checks what it builds,
 * saves and pays. The tests write the saves first, then call Initialize or Generate, which read
 * them to choose the world, the stage to resume at and the enemies' factors. Killing the current
 * stage's enemies moves the index on; after the boss, EndStage holds the world until NextWorld
 * pays the reward and builds the next one. The boss bar, the stage bar and the battle front are
 * checked against that same spawner, as they follow its current stage.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Body2D.h"
#include "engine/ui/Text.h"
#include "game/scenes/BattleTemplates.h"
#include "game/world/BattleField.h"
#include "game/world/BattleFront.h"
#include "game/world/BossHealthBar.h"
#include "game/world/Stage.h"
#include "game/world/StageBar.h"
#include "game/world/StageSpawner.h"
#include "support/BattleFixture.h"
#include "vorn/saves/SaveStore.h"

using game::StageSpawner;
using game::Unit;
using testing_support::BattleFixture;
using Vorn::Saves;

namespace {

// Levels for three worlds: stage j of each world holds j + 1 goblins in row 1 (stage 9: the boss).
std::string LevelsCsv() {
    std::string csv;
    // The 42 rows are three worlds of 14, and the 100 columns are ten stages of 10. Column 33 is
    // stage 3, x 3, and gets a goblin; column 34 is x 4, past the stage's number, and stays empty.
    for (int r = 0; r < 42; ++r) {
        if (r) csv += '\n';
        for (int c = 0; c < 100; ++c) {
            if (c) csv += ',';
            const int stage = c / 10, x = c % 10;
            // This skip comes after the comma is written, so an empty cell still keeps its column.
            if (r % 14 != 1) continue;
            if (stage == 9 && x == 0)
                csv += "boss_goblin_king";
            else if (stage < 9 && x <= stage)
                csv += "goblin";
        }
    }
    return csv;
}

}  // namespace

// The spawner is built but not initialised, so each test can still change the saves, the economy
// or the gate that Initialize will read. No economy is attached by default; tests about rewards or
// factors attach their own.
class StageSpawnerTest : public BattleFixture {
protected:
    StageSpawnerTest() {
        testing_support::Tables t;
        t.Add("Levels", LevelsCsv());
        levels.LoadData(t.Map());
        engine.Build([&] {
            window = &Make("Window");
            window->SetActive(false);
            world = &Make("World").AddComponent<StageSpawner>();
            world->stageTemplate = game::BattleTemplates::StageTemplate();
            world->levels = &levels;
            world->xOffset = 2.5f;
            world->parent = &Make("Stages");
            world->spawner = spawner;
            world->bossDefeatedWindow = window;
            world->stagesSprites = {{"a"}, {"b"}, {"c"}};
        });
        // The event is static and outlives each test's scene. Clearing it here and in the
        // destructor keeps a handler that captured one test's locals from being called in another.
        StageSpawner::onEndStage.Clear();
        Vorn::SaveStore::ItemInt::Create("worldCleared", 0);
    }
    ~StageSpawnerTest() override { StageSpawner::onEndStage.Clear(); }

    void ClearCurrentStage() {
        // The range is evaluated once, so the loop stays on the stage it began with even when the
        // last kill moves currentStageIndex on. A handle may be empty and a unit may already be
        // dead, hence both checks. The damage exceeds the hit points of any enemy in these tables.
        for (const auto& h : world->currentStages[size_t(world->currentStageIndex)]->GetEnemies())
            if (Unit* u = h.Get(); u && u->IsAlive) u->TakeDamage(1e9f);
    }
    int Saved(const char* key) { return Saves::Int[key].Value(); }

    game::LevelsSO levels;
    game::EconomySO economy;
    StageSpawner* world = nullptr;
    engine::SceneObject* window = nullptr;
};

TEST_F(StageSpawnerTest, GridCellsAndOutOfGridRequests) {
    world->Initialize();
    game::Stage* stage = world->currentStages[0];
    stage->Object().Position({5, 2.76f});
    // The cells depend on where the stage stands, so the grid is generated again after the move.
    // Columns are 0.4 apart and centred: 5 - 1.8 = 3.2 for the first, 5 + 1.8 = 6.8 for the tenth.
    // Rows are 0.3 apart, from 0.96 up to 0.96 + 13 * 0.3 = 4.86.
    stage->GenerateGrid();
    EXPECT_NEAR(stage->GetSpawnPosition(0, 0).x, 3.2f, 1e-5f);
    EXPECT_NEAR(stage->GetSpawnPosition(0, 0).y, 0.96f, 1e-5f);
    EXPECT_NEAR(stage->GetSpawnPosition(13, 9).x, 6.8f, 1e-5f);
    EXPECT_NEAR(stage->GetSpawnPosition(13, 9).y, 4.86f, 1e-5f);
    engine::LogCapture log;
    // Row comes first, then column. Column 10 is still accepted without an error, while row 14 and
    // column -1 are refused with the zero vector.
    stage->GetSpawnPosition(13, 10);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(stage->GetSpawnPosition(14, 0), (engine::Vec2{0, 0}));
    EXPECT_EQ(stage->GetSpawnPosition(0, -1), (engine::Vec2{0, 0}));
    EXPECT_TRUE(log.Contains("Invalid grid position requested. Requested x:14 y:0"));
}

TEST_F(StageSpawnerTest, ClearingAStageSavesTheNextIndexAndWakesIt) {
    world->Initialize();
    ASSERT_EQ(world->currentStages.size(), 10u);
    // Stages 0 to 8 hold 1 + 2 + ... + 9 = 45 goblins, and the last stage adds the boss.
    EXPECT_EQ(registry->GetEnemies().size(), 45u + 1u)
        << "every stage's enemies are registered at once";
    const auto& next = world->currentStages[1]->GetEnemies();
    ASSERT_EQ(next.size(), 2u);
    EXPECT_FALSE(next[0]->Enabled()) << "later stages stand inert";
    int owner = 0;
    int savedWhenWoken = -1;
    // The first stage has a single goblin, so this fires once, as that goblin leaves the registry.
    // The start value -1 would show that it never fired.
    registry->OnUnitDeregistered.Add(&owner, "watch",
                                     [&] { savedWhenWoken = Saved("currentStageIndex"); });
    ClearCurrentStage();
    // No frame has been stepped since the kill: the index, the save and the waking of the next
    // stage all change within the call that deals the damage.
    EXPECT_EQ(world->currentStageIndex, 1);
    EXPECT_EQ(Saved("currentStageIndex"), 1);
    EXPECT_TRUE(next[0]->Enabled());
    EXPECT_EQ(savedWhenWoken, 0) << "the save moves only once the stage is clear";
}

// The ended world stays the world played until the player moves on: the window shows over an
// empty field, and the save still holds the cleared world, marked as ended.
TEST_F(StageSpawnerTest, ClearingTheTenthStageEndsTheWorldAndHoldsItUntilThePlayerMovesOn) {
    // "stage" is the save for the world, and "currentStageIndex" the one for the stage within it.
    // Both are zero-based, so 9 resumes at the boss.
    Saves::Int["currentStageIndex"].Value(9);
    economy.worldRewards = {500};
    world->economy = &economy;
    world->Initialize();
    // An ally that is still alive when the boss falls, to show that the end of the world clears
    // both sides of the field.
    Orc("orc_warrior", {-2, 3});
    int ends = 0, owner = 0;
    StageSpawner::onEndStage.Add(&owner, "count", [&] { ++ends; });
    const int before = Balance();
    ClearCurrentStage();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Balance(), before + 100) << "the boss's loot; the reward waits for the window";
    EXPECT_EQ(Saved("stage"), 0);
    EXPECT_EQ(Saved("currentStageIndex"), 9);
    EXPECT_EQ(Saved("worldCleared"), 1);
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_TRUE(registry->GetEnemies().empty());
    EXPECT_TRUE(registry->GetAllies().empty());
    // The boss's death has already ended the world, so this second call must not fire the event
    // again.
    world->EndStage();
    EXPECT_EQ(ends, 1) << "a world ends once";

    world->NextWorld({});
    // The balance grows in two steps: 100 when the boss dies, then 500 when the player moves on.
    EXPECT_EQ(Balance(), before + 100 + 500);
    EXPECT_EQ(Saved("stage"), 1);
    EXPECT_EQ(Saved("currentStageIndex"), 0);
    EXPECT_EQ(Saved("worldCleared"), 0);
    EXPECT_FALSE(registry->GetEnemies().empty()) << "the next world is built";
    std::vector<int> worlds;
    // Starting from world 1, three more ends lead to 2, wrap round to 0 and reach 1. EndStage
    // works again each time because NextWorld has opened a new world.
    for (int i = 0; i < 3; ++i) {
        world->EndStage();
        world->NextWorld({});
        worlds.push_back(Saved("stage"));
    }
    EXPECT_EQ(worlds, (std::vector<int>{2, 0, 1}));
}

TEST_F(StageSpawnerTest, ResumingAtASavedStageBuildsOnlyWhatIsLeft) {
    Saves::Int["currentStageIndex"].Value(4);
    world->Initialize();
    // The cleared stages still exist with empty enemy lists, so a saved index keeps pointing at
    // the same stage.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(world->currentStages[size_t(i)]->GetEnemies().empty());
    for (const auto& h : world->currentStages[4]->GetEnemies()) EXPECT_TRUE(h->Enabled());
    for (int i = 5; i < 10; ++i)
        for (const auto& h : world->currentStages[size_t(i)]->GetEnemies()) {
            EXPECT_FALSE(h->Enabled());
            EXPECT_EQ(h->stateName, "IdleState");
        }
}

// Coming back to a world at stage 5, the orcs come in at that stage's left end, so the fight
// starts at once instead of after a march through four cleared stages; a new world lets them
// in at the first stage again.
TEST_F(StageSpawnerTest, AResumedWorldLetsItsOrcsInAtTheStageItResumesAt) {
    auto& gate = Make("Gate");
    gate.Position({-1.5f, 2.76f});
    world->gate = &gate;
    spawner->X = {-2.4f, 0};
    Saves::Int["currentStageIndex"].Value(4);
    world->Initialize();
    // Resuming at stage 4 moves the gate by four stages of 5 units: -1.5 + 20 = 18.5.
    EXPECT_FLOAT_EQ(gate.Position().x, 18.5f);
    const game::Stage* fight = world->currentStages[4];
    float nearest = 1e9f;
    for (const auto& h : fight->GetEnemies()) nearest = std::min(nearest, h->WorldPosition().x);
    const float stage3 = world->currentStages[3]->Object().Position().x;
    // Twenty orcs are spawned because the spawner places them within a range of x, and every one
    // has to land between the cleared stage and the nearest enemy.
    for (int i = 0; i < 20; ++i) {
        Unit* orc = spawner->SpawnUnit(*enemies.GetEnemy("orc_warrior"));
        EXPECT_GT(orc->WorldPosition().x, stage3) << "past the cleared stages";
        EXPECT_LT(orc->WorldPosition().x, nearest) << "still left of the enemies";
    }
    Frames(5 * 60);
    int hurt = 0;
    // A unit that died may already be gone, so an empty handle counts as hurt too.
    for (const auto& h : fight->GetEnemies())
        if (Unit* u = h.Get(); !u || !u->IsAlive || u->CurrentHP < u->MaxHP) ++hurt;
    EXPECT_GT(hurt, 0) << "the fight is on within five seconds";

    ClearCurrentStage();
    while (world->currentStageIndex < 9) ClearCurrentStage();
    ClearCurrentStage();  // the boss: the world ends
    Frames(1);
    world->NextWorld({});
    // The new world begins at its first stage, so the gate and the spawn range return to the
    // values set at the top of the test. A shift added to the moved values would leave the orcs
    // four stages too far on.
    EXPECT_FLOAT_EQ(gate.Position().x, -1.5f);
    EXPECT_EQ(spawner->X, (engine::Vec2{-2.4f, 0}));
}

TEST_F(StageSpawnerTest, NextBuildReusesTheTenStagesWithTheNewBackground) {
    world->Initialize();
    std::vector<game::Stage*> first = world->currentStages;
    world->EndStage();
    Frames(1);
    world->NextWorld({});
    // The stage objects are kept and filled again, so the pointers stay the same. World 1 takes
    // the second sprite, "b", and the first stage is back at xOffset.
    EXPECT_EQ(world->currentStages, first);
    EXPECT_EQ(world->currentStages[3]->spriteRenderer->sprite.name, "b");
    EXPECT_EQ(world->currentStages[0]->Object().Position().x, 2.5f);
}

TEST_F(StageSpawnerTest, BadSavedWorldStartsWorldZero) {
    Saves::Int["stage"].Value(7);
    engine::LogCapture log;
    world->Initialize();
    // Only worlds 0 to 2 exist. The out-of-range 7 is also corrected in the save, with a single
    // error logged.
    EXPECT_EQ(Saved("stage"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// Worlds after a cycle: the saved count of cycles picks the enemies' factors.
class CycleTest : public StageSpawnerTest {
protected:
    // Each row holds the factors for hit points, damage and loot. Row 0 leaves the enemies as the
    // table has them, so the first cycle plays with plain values.
    CycleTest() {
        Vorn::SaveStore::ItemInt::Create("cycle", 0);
        economy.cycles = {{1, 1, 1}, {2, 1.5f, 3}, {4, 2, 5}};
        world->economy = &economy;
    }
    // Needs a current stage with at least one enemy in its list; the result is null if that unit
    // is already gone.
    const Unit* FirstEnemy() {
        return world->currentStages[size_t(world->currentStageIndex)]->GetEnemies()[0].Get();
    }
};

TEST_F(CycleTest, EveryThirdWorldEndAddsACycle) {
    world->Initialize();
    std::vector<int> cycles;
    // The ends lead to worlds 1, 2, 0, 1, 2, 0, 1, and the count rises on each return to world 0:
    // at the third end and the sixth.
    for (int i = 0; i < 7; ++i) {
        world->EndStage();
        world->NextWorld({});
        cycles.push_back(Saved("cycle"));
    }
    EXPECT_EQ(cycles, (std::vector<int>{0, 0, 1, 1, 1, 2, 2})) << "worlds 1, 2, 3, 1, ...";
}

TEST_F(CycleTest, EnemiesTakeTheFactorsOfTheSavedCycleAndTheLastOneHoldsBeyond) {
    struct Case {
        int cycle;
        float hp, dmg;
        int loot;
    };
    // A goblin: 25 hp, 5 attack, 7 loot.
    for (const Case c :
         {Case{0, 25, 5, 7}, Case{1, 50, 7.5f, 21}, Case{2, 100, 10, 35}, Case{9, 100, 10, 35}}) {
        SCOPED_TRACE(c.cycle);
        Saves::Int["cycle"].Value(c.cycle);
        // Generate reads the saved cycle again, so one spawner can serve all the cases. Cycle 9
        // lies past the three rows and takes the last: 25 * 4 = 100 hp, 5 * 2 = 10 attack, 7 * 5 =
        // 35 loot.
        world->Generate();
        const Unit* goblin = FirstEnemy();
        ASSERT_NE(goblin, nullptr);
        EXPECT_FLOAT_EQ(goblin->MaxHP, c.hp);
        EXPECT_FLOAT_EQ(goblin->CurrentHP, c.hp);
        EXPECT_FLOAT_EQ(goblin->AttackPower, c.dmg);
        EXPECT_EQ(goblin->MoneyOnDeath, c.loot);
        // The field is emptied and a frame stepped, so the next case does not build on top of this
        // one's units.
        registry->DestroyAll();
        Frames(1);
    }
}

TEST_F(CycleTest, FromTheSecondCycleOnEachWorldTakesItsOwnShareOfTheFactors) {
    economy.worlds = {{1, 1, 1}, {1, 1, 1}, {0.5f, 2, 1}};
    struct Case {
        int cycle, world;
        float hp, dmg;
    };
    // A world's share multiplies the cycle's factor: in cycle 1, world 2 has 25 * 2 * 0.5 = 25 hp
    // and 5 * 1.5 * 2 = 15 attack. In cycle 0 the same world ignores its shares and keeps 25 and
    // 5.
    for (const Case c : {Case{0, 2, 25, 5}, Case{1, 2, 25, 15}, Case{1, 0, 50, 7.5f}}) {
        SCOPED_TRACE(testing::Message() << "cycle " << c.cycle << " world " << c.world);
        Saves::Int["cycle"].Value(c.cycle);
        Saves::Int["stage"].Value(c.world);
        world->Generate();
        EXPECT_FLOAT_EQ(FirstEnemy()->MaxHP, c.hp);
        EXPECT_FLOAT_EQ(FirstEnemy()->AttackPower, c.dmg);
        registry->DestroyAll();
        Frames(1);
    }
}

TEST_F(CycleTest, EachStageOfTheWorldTakesItsOwnWeightOfTheFactors) {
    economy.worlds = {{1, 1, 1}, {2, 1, 1}};
    economy.stageWeights = {{}, {1, 0, 2}};
    economy.bossHpShare = 0.5f;
    Saves::Int["cycle"].Value(1);
    Saves::Int["stage"].Value(1);
    Saves::Int["currentStageIndex"].Value(0);
    world->Initialize();
    struct Case {
        int stage;
        float hp, dmg;
        int loot;
    };
    // World 2, cycle 2: hp 4, dmg 1.5, loot 3; goblins 25 hp, 5 attack, 7 loot.
    for (const Case c : {Case{0, 100, 7.5f, 21}, Case{1, 25, 5, 21}, Case{2, 400, 11.25f, 21},
                         Case{3, 100, 7.5f, 21}}) {
        SCOPED_TRACE(c.stage);
        for (const auto& h : world->currentStages[size_t(c.stage)]->GetEnemies()) {
            EXPECT_FLOAT_EQ(h.Get()->MaxHP, c.hp);
            EXPECT_FLOAT_EQ(h.Get()->AttackPower, c.dmg);
            EXPECT_EQ(h.Get()->MoneyOnDeath, c.loot);
        }
    }
    const Unit* boss = world->currentStages[9]->GetEnemies()[0].Get();
    // The share applies to what the factor adds, not to the whole: 1 + (4 - 1) * 0.5 = 2.5.
    EXPECT_FLOAT_EQ(boss->MaxHP, 300 * 2.5f) << "a stage past the row weighs 1; half of +300%";
    // A world resumed at a later stage weighs its stages the same.
    registry->DestroyAll();
    Frames(1);
    Saves::Int["currentStageIndex"].Value(2);
    world->Generate();
    // The weight goes by the stage's own index. Taken by order of building, stage 2 would come
    // first here, weigh 1 and have 100 hp.
    EXPECT_FLOAT_EQ(FirstEnemy()->MaxHP, 400);
}

TEST_F(CycleTest, ABossTakesItsShareOfTheHitPointsAndPaysItsScaledLoot) {
    Saves::Int["cycle"].Value(1);
    Saves::Int["stage"].Value(2);
    Saves::Int["currentStageIndex"].Value(9);
    economy.bossHpShare = 0.25f;
    economy.worldRewards = {500, 800, 1100};
    world->Initialize();
    // The cycle's factor 2 adds 1, of which a quarter is kept, giving 1.25. Attack and loot take
    // their full factors, 1.5 and 3.
    EXPECT_FLOAT_EQ(FirstEnemy()->MaxHP, 300 * 1.25f) << "a quarter of the hit points added";
    EXPECT_FLOAT_EQ(FirstEnemy()->AttackPower, 30 * 1.5f);
    const int before = Balance();
    ClearCurrentStage();
    EXPECT_EQ(Balance(), before + 300) << "the boss's 100 times 3";
    world->NextWorld({});
    // Leaving the last world raises the cycle to 2, whose reward is 1100. The 800 shows that the
    // reward is chosen by the cycle as it was before the rise.
    EXPECT_EQ(Balance(), before + 300 + 800) << "the reward of the cycle the world was cleared in";
    EXPECT_EQ(Saved("cycle"), 2);
}

TEST_F(CycleTest, ASavedCycleBelowZeroPlaysTheFirstWithAnError) {
    Saves::Int["cycle"].Value(-4);
    engine::LogCapture log;
    world->Initialize();
    // The negative count is replaced in the save as well, so the next start reads a valid cycle.
    EXPECT_EQ(Saved("cycle"), 0);
    EXPECT_FLOAT_EQ(FirstEnemy()->MaxHP, 25);
    EXPECT_TRUE(log.Contains("saved cycle -4"));
}

TEST_F(StageSpawnerTest, TheFrontIsTheCurrentStageOrJustAheadOfTheMarchingArmy) {
    EXPECT_FALSE(game::BattleFrontX().has_value()) << "no stages yet";
    Saves::Int["currentStageIndex"].Value(3);
    world->Initialize();
    game::Stage* stage = world->currentStages[3];
    float stage3 = 0;  // where its four goblins stand
    for (const auto& h : stage->GetEnemies()) stage3 += h.Get()->WorldPosition().x / 4;
    EXPECT_NEAR(*game::BattleFrontX(), stage3, 1e-4f) << "no orcs: the stage that fights";
    // One orc alone leads its army.
    Orc("orc_warrior", {-2, 3});
    // The argument is how far ahead of the army's leading orcs the front lies: -2 + 1 = -1.
    EXPECT_NEAR(*game::BattleFrontX(1.0f), -1.0f, 1e-4f);
    // Sixteen at the gate, one run far ahead: the view keeps to the army.
    for (int i = 0; i < 15; ++i) Orc("orc_warrior", {-2.0f + 0.1f * float(i % 3), 3});
    Orc("orc_warrior", {12, 3});
    // Sixteen orcs stand between -2 and -1.8, and one at 12. The front is measured from -1.8, so a
    // single runner does not count as the army's head.
    EXPECT_NEAR(*game::BattleFrontX(1.0f), -1.8f + 1.0f, 1e-4f);
    // Six fight ahead of the gate: a new wave behind them does not pull the view back.
    for (int i = 0; i < 6; ++i) Orc("orc_warrior", {9, 3});
    for (int i = 0; i < 20; ++i) Orc("orc_warrior", {-1, 3});
    // Now one orc is at 12, six are at 9 and the other 36 are far behind. The result is 9 + 1, so
    // neither the foremost orc nor the army's average decides it.
    EXPECT_NEAR(*game::BattleFrontX(1.0f), 10.0f, 1e-4f);
    // Once the army is at the stage, the stage is the front.
    for (int i = 0; i < 8; ++i) Orc("orc_warrior", {stage3 - 1, 3});
    // The orcs' own positions give exactly stage3 here, the point at which the march hands over to
    // the stage.
    EXPECT_NEAR(*game::BattleFrontX(1.0f), stage3, 1e-4f);
    // Enemies pushed off their stage take the front with them; a cleared stage is its centre.
    for (const auto& h : stage->GetEnemies()) h.Get()->SetWorldPosition({40, 3});
    for (int i = 0; i < 8; ++i) Orc("orc_warrior", {39, 3});
    EXPECT_NEAR(*game::BattleFrontX(1.0f), 40, 1e-4f);
    ClearCurrentStage();
    world->currentStageIndex = 3;  // as it stood when its last enemy fell
    // No living enemy is left to average, so the stage's own position is used, although many orcs
    // remain on the field.
    EXPECT_NEAR(*game::BattleFrontX(1.0f), stage->Object().Position().x, 1e-4f);
}

// A boss that the horde gives way to, or that is pushed, stays on its own stage's ground.
TEST_F(StageSpawnerTest, TheBossStaysOnItsStagesGround) {
    Saves::Int["currentStageIndex"].Value(9);
    world->Initialize();
    Unit* boss = world->currentStages[9]->GetEnemies()[0].Get();
    ASSERT_NE(boss, nullptr);
    world->currentStages[9]->StopAllRoutines();  // its units' update loops: pushed, not walking
    const float centre = world->currentStages[9]->Object().Position().x;
    for (const engine::Vec2 v : {engine::Vec2{9, 0}, engine::Vec2{-9, -9}, engine::Vec2{0, 9}}) {
        // Sixty frames are one second, so a speed of 9 would carry the boss about 9 units, well
        // beyond half a stage. The velocity is set again each frame to keep the push going against
        // whatever slows or stops it.
        for (int frame = 0; frame < 60; ++frame) {
            boss->rb->Velocity(v);
            Frames(1);
        }
        const engine::Vec2 at = boss->WorldPosition();
        EXPECT_LE(std::abs(at.x - centre), StageSpawner::kStageSpacing / 2) << v.x;
        EXPECT_GE(at.y, game::BattleField::kUnitsBottom);
        EXPECT_LE(at.y, game::BattleField::kUnitsTop);
    }
    // A direct move bypasses velocity, so the limit has to act on the position itself, and within
    // one frame.
    boss->SetWorldPosition({centre + 30, 3});
    Frames(1);
    EXPECT_LE(boss->WorldPosition().x, centre + StageSpawner::kStageSpacing / 2)
        << "moved there directly, it is set back";
}

TEST_F(StageSpawnerTest, TheBossStageShowsTheBossHitPointsOverIt) {
    Saves::Int["currentStageIndex"].Value(9);
    world->Initialize();
    auto& bar = Make("Bar").AddComponent<game::BossHealthBar>();
    // The bar follows the boss frame by frame, so frames are stepped before reading it, here and
    // after each hit.
    Frames(2);
    Unit* boss = bar.Boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_FLOAT_EQ(bar.Shown(), 1);
    boss->TakeDamage(boss->MaxHP / 4);
    Frames(1);
    EXPECT_NEAR(bar.Shown(), 0.75f, 1e-4f);
    boss->TakeDamage(boss->MaxHP);
    Frames(1);
    EXPECT_EQ(bar.Shown(), 0) << "a dead boss has no bar";
}

// The bar learns once per enemy list where its bosses stand: another stage, or a new list on
// the same stage, is searched again.
TEST_F(StageSpawnerTest, TheBossBarFindsABossOnAnotherStageOrInANewList) {
    world->Initialize();
    auto& bar = Make("Bar").AddComponent<game::BossHealthBar>();
    Frames(2);
    EXPECT_EQ(bar.Boss(), nullptr) << "the first stage has no boss";

    game::Stage* first = world->currentStages[0];
    // The stage index stays 0 and only the list changes, so a bar that watched the index alone
    // would miss this boss.
    first->SetEnemies(world->currentStages[9]->GetEnemies());
    Frames(1);
    ASSERT_NE(bar.Boss(), nullptr) << "a new list on the same stage";
    bar.Boss()->TakeDamage(bar.Boss()->MaxHP * 2);
    Frames(1);
    EXPECT_EQ(bar.Boss(), nullptr) << "its boss died";

    // The index now points at the stage whose own list still names the dead boss. Finding the
    // place again must not bring the bar back.
    world->currentStageIndex = 9;
    first->SetEnemies({});
    Frames(1);
    EXPECT_EQ(bar.Boss(), nullptr) << "the boss stage's only boss is dead";
}

TEST_F(StageSpawnerTest, TheStageBarFollowsTheStagesAndShowsTheNextWorldOnceOneIsCleared) {
    world->Initialize();
    auto& barObject = Make("StageBar");
    auto& bar = barObject.AddComponent<game::StageBar>();
    bar.label = &Make("Caption", &barObject).AddComponent<engine::Text>("");
    // The caption is written on a frame, so every change of stage below needs one before the label
    // is read.
    Frames(1);
    EXPECT_EQ(bar.label->text(), "World 1 · Stage 1/10");
    ClearCurrentStage();
    Frames(1);
    EXPECT_EQ(bar.label->text(), "World 1 · Stage 2/10");
    while (world->currentStageIndex < 9) ClearCurrentStage();
    Frames(1);
    EXPECT_EQ(bar.label->text(), "World 1 · Boss!");
    ClearCurrentStage();
    Frames(1);
    // The world index is still 0 while the cleared mark is set, so the caption names the world
    // just finished. NextWorld moves both on.
    EXPECT_EQ(bar.label->text(), "World 1 cleared!") << "behind the boss-defeated window";
    world->NextWorld({});
    Frames(1);
    EXPECT_EQ(bar.label->text(), "World 2 · Stage 1/10");
}

// No fixture, scene or spawner is needed: the caption is worked out from the Place alone.
TEST(StageBarTest, CaptionCountsFromOneAndNamesTheBossStage) {
    EXPECT_EQ(game::StageBar::Caption({0, 0, 2, 10}), "World 1 · Stage 3/10");
    EXPECT_EQ(game::StageBar::Caption({0, 2, 0, 10}), "World 3 · Stage 1/10");
    EXPECT_EQ(game::StageBar::Caption({0, 1, 9, 10}), "World 2 · Boss!");
}

/*
 * Stages small fights with the fixture's Orc and Foe helpers, steps them with Frames at 60 to the
 * second, and checks health, state, target, position and money. Some tests let a whole fight run,
 * while others call FindTarget, TakeDamage or PerformAttack directly to pin down one rule. Units
 * are destroyed during a run, so a test that outlives one keeps an engine::Handle beside the raw
 * pointer and asks the handle first. Upgrades and the enemy death event are reached through static
 * members rather than through a unit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Body2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "game/battle/UnitAnimationController.h"
#include "support/BattleFixture.h"

using game::Unit;
using testing_support::BattleFixture;

class UnitCombatTest : public BattleFixture {};

// The loop ends once the goblin is destroyed, some time after its death, or after 600 frames. The
// raw goblin pointer is read only while the handle still answers, because Frames may have just
// removed the unit.
TEST_F(UnitCombatTest, OneOnOneFightToTheDeathLandsHitsMidSwing) {
    Unit* orc = Orc("orc_warrior", {0, 3});
    Unit* goblin = Foe("goblin", {0.3f, 3});
    engine::Handle<Unit> goblinHandle(goblin);
    const int before = Balance();
    std::vector<int> hitFrames;
    int attackStart = -1, deathFrame = -1;
    float hp = goblin->CurrentHP;
    for (int f = 1; f <= 600 && goblinHandle; ++f) {
        Frames(1);
        if (attackStart < 0 && orc->stateName == "AttackState") attackStart = f;
        if (goblinHandle && goblin->CurrentHP < hp) {
            // The killing blow must take the full 10 as well: health goes 25, 15, 5, -5, so it is
            // not clamped at zero.
            EXPECT_FLOAT_EQ(hp - goblin->CurrentHP, 10) << "one hit of the orc's power";
            hp = goblin->CurrentHP;
            hitFrames.push_back(f);
        }
        if (deathFrame < 0 && goblinHandle && !goblin->IsAlive) deathFrame = f;
    }
    ASSERT_EQ(hitFrames.size(), 3u) << "25 hit points take three hits of 10";
    ASSERT_GE(attackStart, 0);
    // The first hit lands half a swing in; swings follow each other at 0.9..1.1 s.
    const double dt = 1.0 / 60;
    // Start and hit are both seen only at whole frames, so each bound is widened by one frame:
    // about 26 to 34 frames for the first hit, and about 53 to 67 between later ones.
    EXPECT_GE((hitFrames[0] - attackStart) * dt, 0.45 - dt);
    EXPECT_LE((hitFrames[0] - attackStart) * dt, 0.55 + dt);
    for (size_t i = 1; i < hitFrames.size(); ++i) {
        EXPECT_GE((hitFrames[i] - hitFrames[i - 1]) * dt, 0.9 - dt);
        EXPECT_LE((hitFrames[i] - hitFrames[i - 1]) * dt, 1.1 + dt);
    }
    // Death comes in the same frame as the last hit, not at a later update.
    EXPECT_EQ(deathFrame, hitFrames.back());
    EXPECT_EQ(Balance(), before + 7) << "the goblin's loot, once";
    EXPECT_TRUE(orc->IsAlive);
    EXPECT_LT(orc->CurrentHP, orc->MaxHP) << "the goblin fought back";
}

TEST_F(UnitCombatTest, DeadUnitIsFrozenDrawnBehindAndRemovedTwoSecondsLater) {
    Unit* goblin = Foe("goblin", {4, 3});
    engine::Handle<Unit> handle(goblin);
    EXPECT_TRUE(goblin->TakeDamage(25)) << "damage equal to the hit points kills";
    EXPECT_FALSE(goblin->IsAlive);
    // No frame has run since the damage, so leaving the registry, freezing the body and changing
    // state all happen inside TakeDamage.
    EXPECT_TRUE(registry->GetEnemies().empty());
    EXPECT_EQ(goblin->sortingGroup->sortingOrder(), -999);
    EXPECT_FALSE(goblin->ColliderEnabled());
    EXPECT_EQ(goblin->rb->Type(), engine::BodyType::Static);
    EXPECT_EQ(goblin->stateName, "DeathState");
    EXPECT_EQ(goblin->animationController->CurrentAnimation(), "death");
    // Two seconds are 120 frames: the unit must still exist after 119 and be gone after one more.
    // The drawing order is read again on the last frame to show that no update in between has
    // overwritten it.
    Frames(119);
    ASSERT_TRUE(handle.Alive());
    EXPECT_EQ(goblin->sortingGroup->sortingOrder(), -999);
    Frames(1);
    EXPECT_FALSE(handle.Alive());
}

// The second change of health comes three frames after the first. A flash that remembered the
// colour it found at its start as the one to restore could leave the goblin tinted for good.
TEST_F(UnitCombatTest, HitFlashEndsWhiteAfterOverlappingHits) {
    Unit* goblin = Foe("goblin", {4, 3}, Wake::Still);
    goblin->TakeDamage(1);
    Frames(3);
    goblin->TakeDamage(-5);
    EXPECT_FLOAT_EQ(goblin->CurrentHP, 29) << "negative damage heals past the maximum";
    Frames(30);
    for (auto* r : goblin->renderers) EXPECT_EQ(r->color(), engine::Color::White());
}

TEST_F(UnitCombatTest, IdleEnemyWithItsColliderOffIsNeverHit) {
    Unit* goblin = Foe("goblin", {0.3f, 3}, Wake::Still);
    Unit* orc = Orc("orc_warrior", {0, 3});
    // Three seconds leave time for several swings, since a first hit takes about half a second, so
    // unchanged health means that swings were made and missed.
    Frames(180);
    EXPECT_EQ(orc->stateName, "AttackState") << "a woken enemy is a target, idle or not";
    EXPECT_FLOAT_EQ(goblin->CurrentHP, 25);
}

TEST_F(UnitCombatTest, OrcsLeaveTheEnemiesOfAStageAheadAloneUntilItWakes) {
    Unit* ahead = Foe("goblin", {1, 3}, Wake::Asleep);
    Unit* current = Foe("goblin", {6, 3}, Wake::Still);
    Unit* orc = Orc("orc_warrior", {0, 3});
    spawner->StopAllRoutines();
    ASSERT_TRUE(orc->FindTarget(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(orc->CurrentTarget.Get(), current) << "the nearer one sleeps";
    // Marked dead through its fields rather than by TakeDamage, so the search has to turn it down
    // by its state.
    current->CurrentHP = 0;
    current->IsAlive = false;
    EXPECT_FALSE(orc->FindTarget(std::numeric_limits<float>::infinity()))
        << "a sleeping enemy is no target, however near";
    ahead->Enabled(true);
    ASSERT_TRUE(orc->FindTarget(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(orc->CurrentTarget.Get(), ahead);
}

TEST_F(UnitCombatTest, EnemiesOfAStageAheadDoNotDrawTheArmyFromItsFight) {
    // A crowd at a stage's last enemy, the next stage's enemies asleep just beyond it, nearer to
    // most orcs than the fight they are in: none of them walks off to stand among the sleepers.
    Unit* last = Foe("boss_goblin_king", {3, 3});
    std::vector<Unit*> sleepers;
    for (float y : {1.5f, 3.0f, 4.5f}) sleepers.push_back(Foe("goblin", {5.5f, y}, Wake::Asleep));
    std::vector<Unit*> orcs;
    // The orcs fill x 3.5 to 5.0 and y 1.0 to 5.0. One at (5.0, 2.6) is about 0.64 from the middle
    // sleeper but about 2.04 from the boss, so a search by distance alone would pick the sleeper.
    for (int i = 0; i < 24; ++i)
        orcs.push_back(
            Orc("orc_warrior", {3.5f + float(i % 4) * 0.5f, 1.0f + float(i / 4) * 0.8f}));
    Frames(300);
    for (Unit* orc : orcs) {
        if (!orc->IsAlive) continue;
        Unit* target = orc->CurrentTarget.Get();
        // No target is accepted too, as an orc has none left once the boss has fallen.
        EXPECT_TRUE(target == nullptr || target == last) << "an orc chose a sleeping enemy";
        // The rightmost orcs start at exactly 5.0, so the strict bound also requires them to have
        // moved back towards the boss.
        EXPECT_LT(orc->WorldPosition().x, 5.0f) << "an orc walked off to the stage ahead";
    }
    for (Unit* s : sleepers) EXPECT_FLOAT_EQ(s->CurrentHP, s->MaxHP);
}

// Only the orc's state changes between the two searches. The rule is one-sided: orcs do pick idle
// enemies, as long as these are awake.
TEST_F(UnitCombatTest, EnemiesIgnoreIdleOrcs) {
    Unit* orc = Orc("orc_warrior", {0, 3});
    spawner->StopAllRoutines();
    Unit* goblin = Foe("goblin", {0.5f, 3}, Wake::Still);
    orc->ChangeState(orc->idleState.get());
    EXPECT_FALSE(goblin->FindTarget(std::numeric_limits<float>::infinity()));
    orc->ChangeState(orc->moveState.get());
    EXPECT_TRUE(goblin->FindTarget(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(goblin->CurrentTarget.Get(), orc);
}

// The first three goblins all stand exactly 1 from the orc and the fourth 2.5 away, so distance
// cannot decide among the three.
TEST_F(UnitCombatTest, TiesGoToFewerHitPointsThenToRegistrationOrder) {
    Unit* orc = Orc("orc_warrior", {0, 3});
    spawner->StopAllRoutines();
    Unit* a = Foe("goblin", {1, 3}, Wake::Still);
    Unit* b = Foe("goblin", {-1, 3}, Wake::Still);
    Unit* c = Foe("goblin", {0, 4}, Wake::Still);
    Unit* far = Foe("goblin", {0, 5.5f}, Wake::Still);
    struct Case {
        float hpA, hpB, hpC;
        Unit* expected;
    };
    // Equal health gives a, registered first; 10 against 25 gives b; 3 against 25 gives c,
    // although it was registered last; equal health again, now 1 each, returns to a.
    for (const auto& k :
         std::vector<Case>{{25, 25, 25, a}, {25, 10, 25, b}, {25, 25, 3, c}, {1, 1, 1, a}}) {
        a->CurrentHP = k.hpA;
        b->CurrentHP = k.hpB;
        c->CurrentHP = k.hpC;
        ASSERT_TRUE(orc->FindTarget(std::numeric_limits<float>::infinity()));
        EXPECT_EQ(orc->CurrentTarget.Get(), k.expected);
    }
    EXPECT_TRUE(orc->FindTarget(1.0f)) << "the boundary counts as inside";
    EXPECT_FALSE(orc->FindTarget(0.99f));
    // The target is still the one from the last case, so a caller must go by the returned value
    // and not by whether CurrentTarget is set.
    EXPECT_EQ(orc->CurrentTarget.Get(), a) << "a failed search keeps the old target";
    far->CurrentHP = 0;
}

TEST_F(UnitCombatTest, BossSwingHitsAndPushesEveryOrcInReach) {
    Unit* boss = Foe("boss_goblin_king", {0, 3}, Wake::Still);
    Unit* first = Orc("orc_warrior", {0.5f, 3});
    Unit* second = Orc("orc_warrior", {-0.5f, 3});
    Unit* third = Orc("orc_archer", {0, 3.5f});
    Unit* outside = Orc("orc_warrior", {2, 3});
    spawner->StopAllRoutines();
    // With their own walking stopped, any later change of position comes from the push.
    for (Unit* u : {first, second, third, outside}) u->StopMovement();
    EXPECT_FLOAT_EQ(boss->AttackRange, 0.7f);
    EXPECT_FLOAT_EQ(boss->AttackSpeed, 2);
    first->CurrentHP = 20;  // dies to the swing
    boss->ChangeState(boss->attackState.get());
    // Stopping the routines before the direct call leaves exactly one swing, at a known moment.
    boss->StopAllRoutines();
    boss->PerformAttack();
    EXPECT_FALSE(first->IsAlive);
    // The swing takes 30, the same from each orc in reach, which is why 20 hit points were too few
    // for the first.
    EXPECT_FLOAT_EQ(second->CurrentHP, 70);
    EXPECT_FLOAT_EQ(third->CurrentHP, 30);
    EXPECT_FLOAT_EQ(outside->CurrentHP, 100);
    EXPECT_EQ(boss->stateName, "IdleState") << "a kill sends the boss idle";
    Frames(15);
    // The push is 0.3 straight away from the boss at (0, 3): x goes from -0.5 to -0.8, and the
    // archer's y from 3.5 to 3.8. Fifteen frames are enough for it to finish.
    EXPECT_NEAR(second->WorldPosition().x, -0.8f, 0.02f);
    EXPECT_NEAR(third->WorldPosition().y, 3.8f, 0.02f);
    EXPECT_NEAR(outside->WorldPosition().x, 2, 1e-4f);
}

TEST_F(UnitCombatTest, UpgradesFollowLivingOrcsAndStopAtTheirEnd) {
    Unit* orc = Orc("orc_warrior", {0, 3});
    engine::Handle<Unit> handle(orc);
    game::GlobalParametersContext::UpgradeValue("damage");
    game::GlobalParametersContext::UpgradeValue("damage");
    // The upgrade is worth 5 at its first level and 9 at its second. A living orc adds both and
    // reaches 24, while one spawned afterwards takes only the current value and starts at 10 + 9 =
    // 19.
    EXPECT_FLOAT_EQ(orc->AttackPower, 10 + 5 + 9) << "each notice adds the new value";
    game::GlobalParametersContext::UpgradeValue("hp");
    EXPECT_FLOAT_EQ(orc->MaxHP, 150);
    EXPECT_FLOAT_EQ(orc->CurrentHP, 100) << "a later upgrade raises the maximum only";
    Unit* later = Orc("orc_warrior", {0, 4});
    EXPECT_FLOAT_EQ(later->AttackPower, 19);
    EXPECT_FLOAT_EQ(later->CurrentHP, 150);
    registry->DestroyAll();
    Frames(1);
    EXPECT_FALSE(handle.Alive());
    EXPECT_TRUE(context->GetParameter("damage")->OnUpgrade.Empty())
        << "destroyed orcs hear no more upgrades";
    // Raised once more with the orcs gone: a subscription left behind would call into a destroyed
    // unit here.
    game::GlobalParametersContext::UpgradeValue("hp");
}

TEST_F(UnitCombatTest, LootUpgradeAddsItsWholePart) {
    game::GlobalParametersContext::UpgradeValue("lootAdded");  // 2.9
    Unit* goblin = Foe("goblin", {4, 3}, Wake::Still);
    // The goblin's usual 7 plus the whole part of 2.9, which is 2.
    EXPECT_EQ(goblin->MoneyOnDeath, 9);
    const int before = Balance();
    int deregistered = 0, deaths = 0, owner = 0;
    // The two callbacks fix the order of a death: the registry lets go of the unit first, then the
    // money is paid, then onEnemyDeath is raised.
    registry->OnUnitDeregistered.Add(&owner, "d", [&] {
        ++deregistered;
        EXPECT_EQ(Balance(), before) << "deregistration comes before the pay";
    });
    game::EnemyUnit::onEnemyDeath.Add(&owner, "e", [&] {
        ++deaths;
        EXPECT_EQ(Balance(), before + 9);
    });
    goblin->TakeDamage(100);
    // No frame has passed, so the dead goblin still exists; hitting it again must neither pay nor
    // notify a second time.
    goblin->TakeDamage(100);
    EXPECT_EQ(Balance(), before + 9) << "paid once";
    EXPECT_EQ(deregistered, 1);
    EXPECT_EQ(deaths, 1);
    // The event is static and outlives this test, while the callback refers to its local
    // variables, so it has to be cleared before they go.
    game::EnemyUnit::onEnemyDeath.Clear();
}

TEST_F(UnitCombatTest, EnemyWithoutStatisticsIsSkipped) {
    engine::LogCapture log;
    EXPECT_EQ(spawner->SpawnEnemy({1, 1}, "nobody"), nullptr);
    EXPECT_TRUE(registry->GetEnemies().empty());
    // The failed spawn must leave no half-built object in the scene either.
    EXPECT_EQ(units->ChildCount(), 0u);
    EXPECT_TRUE(log.Contains("No such enemy! nobody"));
}

TEST_F(UnitCombatTest, SpawnedUnitsStartAsTheirSideDoes) {
    Unit* goblin = Foe("goblin", {9, 3}, Wake::Asleep);
    EXPECT_FALSE(registry->IsAlly(goblin));
    EXPECT_EQ(goblin->stateName, "IdleState");
    EXPECT_FALSE(goblin->ColliderEnabled());
    EXPECT_FALSE(goblin->Enabled());
    EXPECT_EQ(goblin->sortingGroup->sortingOrder(), -300);
    goblin->Enabled(true);  // its stage wakes
    Unit* orc = Orc("orc_warrior", {-1, 3});
    EXPECT_TRUE(registry->IsAlly(orc));
    EXPECT_TRUE(orc->IsAlive);
    EXPECT_EQ(orc->stateName, "MoveState");
    // The key alone decides the class: the same spawning call yields a BossUnit for this one.
    EXPECT_NE(dynamic_cast<game::BossUnit*>(Foe("boss_goblin_king", {9, 4}, Wake::Asleep)),
              nullptr);
}

TEST_F(UnitCombatTest, OrcWithNothingLeftWalksHomeAndFacesLeft) {
    Unit* orc = Orc("orc_warrior", {0, 3});
    Frames(1);
    EXPECT_EQ(orc->stateName, "IdleState");
    orc->SetWorldPosition({1, 3});
    // Home is where the orc was spawned. With the flag cleared, the idle state has to notice the
    // distance by itself and begin a walk.
    orc->idleState->moving = false;
    Frames(120);
    // The comparison is exact, with no tolerance, so stopping merely near home would fail.
    EXPECT_EQ(orc->WorldPosition(), (engine::Vec2{0, 3})) << "snapped home";
    EXPECT_GT(orc->Object().LocalScale().x, 0) << "faces left";
    EXPECT_EQ(orc->animationController->CurrentAnimation(), "idle");
}

TEST_F(UnitCombatTest, UnitWalkingHomeAlwaysArrives) {
    struct Case {
        const char* what;
        engine::Vec2 from;
        bool alreadyMoving;  // came back to idle from a walk cut short
        engine::Vec2 push;   // velocity forced on it a second into the walk
    };
    for (const Case& c : std::vector<Case>{
             {"close enough to pass home before the first check", {0.2f, 3}, false, {}},
             {"pushed off its straight line", {3, 3}, false, {0.3f, 0.7f}},
             {"came back idle from a walk cut short", {2, 2.5f}, true, {}},
         }) {
        SCOPED_TRACE(c.what);
        Unit* orc = Orc("orc_warrior", {0, 3});
        Frames(1);
        ASSERT_EQ(orc->stateName, "IdleState");
        orc->SetWorldPosition(c.from);
        orc->idleState->moving = c.alreadyMoving;
        Frames(60);
        // A walk that set its velocity only once, at the start, would keep the pushed heading and
        // miss home. Ten more seconds are given to recover.
        if (c.push != engine::Vec2{}) orc->rb->Velocity(c.push);
        Frames(600);
        EXPECT_EQ(orc->WorldPosition(), (engine::Vec2{0, 3}));
        EXPECT_FALSE(orc->idleState->moving);
        EXPECT_EQ(orc->animationController->CurrentAnimation(), "idle");
        // Each case needs the field to itself; the frame after Destroy lets the removal take
        // effect before the next orc is spawned.
        orc->Object().Destroy();
        Frames(1);
    }
}

/*
 * Checks that the unit registry keeps its allies and enemies right when units are removed through
 * it or destroyed behind its back. Each test sets up both sides, takes a unit out, and then
 * compares the lists, the sizes of the spatial indexes and the targets units find, since a list
 * and its index could fall out of step.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/BattleFixture.h"

using game::Unit;
using testing_support::BattleFixture;

class BattleManagerTest : public BattleFixture {};

// Removing a unit that is not listed changes nothing, whichever side it is asked to leave,
// and the units left behind are still found where they stand.
TEST_F(BattleManagerTest, RemovalFromTheOtherSideChangesNothing) {
    struct Case {
        const char* what;
        bool removeOrc;  // else the enemy
        bool asAlly;
    };
    for (const Case& c : std::vector<Case>{{"an orc from the enemies", true, false},
                                           {"an enemy from the allies", false, true}}) {
        SCOPED_TRACE(c.what);
        Unit* orc = Orc("orc_warrior", {0, 3});
        // The lists are compared exactly below, so the spawner's routines must not interfere with
        // them.
        spawner->StopAllRoutines();
        Unit* goblin = Foe("goblin", {2, 3}, Wake::Still);
        int deregistered = 0;
        registry->OnUnitDeregistered.Add(this, "count", [&] { ++deregistered; });
        registry->DeregisterUnit(c.removeOrc ? orc : goblin, c.asAlly);
        // The listener refers to a counter local to this pass, and DestroyAll below may deregister
        // units, so it is taken off first.
        registry->OnUnitDeregistered.Remove(this, "count");
        // The event is raised for the orc that was never among the enemies, but not for the goblin
        // asked to leave the allies.
        EXPECT_EQ(deregistered, c.asAlly ? 0 : 1) << "an enemy removal always tells";
        EXPECT_EQ(registry->GetAllies(), std::vector<Unit*>{orc});
        EXPECT_EQ(registry->GetEnemies(), std::vector<Unit*>{goblin});
        EXPECT_TRUE(registry->IsAlly(orc));
        EXPECT_EQ(registry->AllyIndex().Size(), 1u);
        EXPECT_EQ(registry->EnemyIndex().Size(), 1u);
        // With an unlimited range, a failed search cannot be blamed on distance.
        const float inf = std::numeric_limits<float>::infinity();
        ASSERT_TRUE(orc->FindTarget(inf));
        EXPECT_EQ(orc->CurrentTarget.Get(), goblin);
        orc->ChangeState(orc->moveState.get());
        ASSERT_TRUE(goblin->FindTarget(inf));
        EXPECT_EQ(goblin->CurrentTarget.Get(), orc);
        registry->DestroyAll();
        // Lets the destruction finish before the next case builds its units.
        Frames(1);
    }
}

TEST_F(BattleManagerTest, DestroyingAListedUnitsObjectTakesItOutOfItsSideOnly) {
    Unit* orc = Orc("orc_warrior", {0, 3});
    spawner->StopAllRoutines();
    Unit* goblin = Foe("goblin", {2, 3}, Wake::Still);
    Unit* wolf = Foe("wolf", {3, 3}, Wake::Still);
    // Destroys the object without calling DeregisterUnit, so the registry has to drop the unit by
    // itself.
    goblin->Object().Destroy();
    Frames(1);
    EXPECT_EQ(registry->GetEnemies(), std::vector<Unit*>{wolf});
    EXPECT_EQ(registry->GetAllies(), std::vector<Unit*>{orc});
    EXPECT_EQ(registry->EnemyIndex().Size(), 1u);
    EXPECT_EQ(registry->AllyIndex().Size(), 1u);
    // With the goblin gone the wolf is the one enemy left, so a stale index entry would show up as
    // a wrong target.
    ASSERT_TRUE(orc->FindTarget(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(orc->CurrentTarget.Get(), wolf);
    orc->Object().Destroy();
    Frames(1);
    EXPECT_TRUE(registry->GetAllies().empty());
    EXPECT_EQ(registry->EnemyIndex().Size(), 1u);
    EXPECT_EQ(registry->AllyIndex().Size(), 0u);
}

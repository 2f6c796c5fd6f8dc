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

// A unit moved directly again after its body caught up, then destroyed before the look-ahead
// lets go of caught-up bodies: the registry must keep no trace of it. (The list of lagging
// units once held such a unit twice and forgot one copy; the sanitizer build saw the other
// read after the unit was freed.)
TEST_F(BattleManagerTest, AUnitMovedAgainAfterItsBodyCaughtUpIsForgottenWhole) {
    Unit* orc = Orc("orc_warrior", {0, 3});
    Unit* other = Orc("orc_warrior", {0.3f, 3});
    spawner->StopAllRoutines();
    Frames(1);
    orc->SetWorldPosition({0.05f, 3});
    Frames(1);  // the step carries the move to the body
    orc->SetWorldPosition({0.1f, 3});
    orc->Object().Destroy();
    Frames(1);
    EXPECT_EQ(registry->GetAllies(), std::vector<Unit*>{other});
    EXPECT_FALSE(other->FriendAhead({-1, 0})) << "the look-ahead walks only live units";
    other->SetWorldPosition({0.35f, 3});
    registry->DestroyAll();
    Frames(1);
    EXPECT_TRUE(registry->GetAllies().empty());
}

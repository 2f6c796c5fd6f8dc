#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "game/battle/LiteralTargetSearch.h"
#include "support/BattleFixture.h"

using game::Unit;
using testing_support::BattleFixture;

class LookAheadTest : public BattleFixture {};

// The look-ahead through the index answers as the physics ray does, frame by frame through a
// crowded fight: marching, pushing, dying, swings that shake units directly (their bodies
// lagging until the next step), headings towards targets and all round.
TEST_F(LookAheadTest, IndexedLookAheadAgreesWithThePhysicsRay) {
    std::vector<Unit*> all;
    // On the field's ground (within its band), so no two start on the same spot.
    for (int i = 0; i < 40; ++i)
        all.push_back(Foe(i % 3 ? "goblin" : "wolf",
                          {1.0f + 0.3f * float(i % 8), 1.0f + 0.3f * float(i / 8)},
                          i % 5 != 0 ? Wake::Awake : Wake::Still));
    all.push_back(Foe("boss_goblin_king", {3, 1.6f}));
    for (int i = 0; i < 36; ++i)
        all.push_back(Orc(i % 3 ? "orc_warrior" : "orc_archer",
                          {-2.0f + 0.2f * float(i % 6), 1.0f + 0.25f * float(i / 6)}));
    std::vector<engine::Handle<Unit>> handles(all.begin(), all.end());
    int compared = 0, ahead = 0;
    for (int frame = 0; frame < 900; ++frame) {
        Frames(1);
        if (frame % 5 == 0) {
            // A few direct moves, as swings make: the indexes follow at once, bodies later.
            for (size_t i = size_t(frame) % 7; i < all.size(); i += 7)
                if (handles[i])
                    all[i]->SetWorldPosition(all[i]->WorldPosition() +
                                             engine::Vec2{engine::Random::Range(-0.1f, 0.1f),
                                                          engine::Random::Range(-0.1f, 0.1f)});
        }
        for (size_t i = 0; i < all.size(); ++i) {
            if (!handles[i]) continue;
            Unit* u = all[i];
            std::vector<engine::Vec2> headings;
            if (Unit* target = u->CurrentTarget.Get())
                headings.push_back(target->WorldPosition() - u->WorldPosition());
            for (int k = 0; k < 8; ++k) {
                const float a = float(k) * 0.785398f + 0.1f * float(frame % 3);
                headings.push_back({std::cos(a), std::sin(a)});
            }
            headings.push_back({0, 0});
            for (engine::Vec2 heading : headings) {
                const bool expected = game::FriendAheadByRay(*u, heading);
                ASSERT_EQ(u->FriendAhead(heading), expected)
                    << "frame " << frame << " unit " << i << " heading " << heading.x << ","
                    << heading.y;
                ++compared;
                ahead += expected;
            }
        }
    }
    EXPECT_GT(compared, 200000);
    EXPECT_GT(ahead, compared / 50) << "friends were often ahead";
    EXPECT_LT(ahead, compared / 2);
}

// A unit the registry no longer lists still has its own collider in the way of a ray cast
// back through itself: the physics ray meets it first, so a friend behind it is not ahead.
TEST_F(LookAheadTest, AnUnlistedUnitsOwnColliderStillComesFirst) {
    Unit* self = Orc("orc_warrior", {0, 0});
    Unit* behind = Orc("orc_warrior", {-0.1f, 0});
    Unit* beyond = Orc("orc_warrior", {0.45f, 0.0f});
    spawner->StopAllRoutines();
    Frames(1);
    for (Unit* u : {self, behind, beyond}) u->SetColliderEnabled(true);
    registry->DeregisterUnit(self, true);
    Frames(1);
    ASSERT_FALSE(self->indexSlots[0].Listed());
    struct Case {
        engine::Vec2 heading;
        bool ahead;  // by the physics ray
    } cases[] = {{{-1, 0}, false}, {{1, 0}, true}, {{0, 1}, false}};
    for (const Case& c : cases) {
        ASSERT_EQ(game::FriendAheadByRay(*self, c.heading), c.ahead)
            << "heading " << c.heading.x << "," << c.heading.y;
        EXPECT_EQ(self->FriendAhead(c.heading), c.ahead)
            << "heading " << c.heading.x << "," << c.heading.y;
    }
}

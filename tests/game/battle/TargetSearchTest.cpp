#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>

#include "engine/physics/PhysicsWorld.h"
#include "game/battle/LiteralTargetSearch.h"
#include "game/battle/TargetIndexSearch.h"
#include "support/BattleFixture.h"

using game::Unit;
using testing_support::BattleFixture;

class TargetSearchTest : public BattleFixture {};

// The index's answer worked out over the whole list: the best listed entry within the radius,
// ties broken by hit points, then by the order of insertion.
template <typename Listed>
Unit* BestOfAll(const std::vector<std::unique_ptr<Unit>>& units,
                const std::vector<engine::Vec2>& at, engine::Vec2 from, float radius,
                Listed&& listed) {
    Unit* expected = nullptr;
    game::TargetScore best{0, 0, 0};
    for (size_t i = 0; i < units.size(); ++i) {
        if (!listed(i)) continue;
        const game::TargetScore score{game::TargetDistanceSqr(from, at[i]), units[i]->CurrentHP,
                                      i + 1};
        if (!(score.distanceSqr <= radius * radius)) continue;
        if (!expected || score < best) expected = units[i].get(), best = score;
    }
    return expected;
}

// Random battle states, many of them built to tie: positions on a coarse lattice, few hit
// point values, dead, idle and sleeping units, radii that fall exactly on candidates' distances.
TEST_F(TargetSearchTest, IndexedSearchAgreesWithTheWholeListSearch) {
    std::mt19937 rng(12345);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Unit*> orcs, foes;
    for (int i = 0; i < 60; ++i) orcs.push_back(Orc(i % 3 ? "orc_warrior" : "orc_archer", {0, 0}));
    spawner->StopAllRoutines();
    for (int i = 0; i < 140; ++i)
        foes.push_back(Foe(i % 2 ? "goblin" : "wolf", {0, 0}, Wake::Still));
    const float inf = std::numeric_limits<float>::infinity();
    int checks = 0, found = 0;
    for (int state = 0; state < 400; ++state) {
        const int spread = uniform(2, 60);  // sometimes crowded, sometimes spread over stages
        for (Unit* u : orcs) {
            u->SetWorldPosition({uniform(-spread, spread) * 0.1f, uniform(-20, 20) * 0.1f});
            u->CurrentHP = float(uniform(1, 4) * 10);
            u->IsAlive = uniform(0, 9) != 0;
            u->currentState = uniform(0, 3) == 0
                                  ? static_cast<game::IUnitState*>(u->idleState.get())
                                  : u->moveState.get();
        }
        for (Unit* u : foes) {
            u->SetWorldPosition({uniform(-spread, spread * 4) * 0.1f, uniform(-20, 20) * 0.1f});
            u->CurrentHP = float(uniform(1, 3) * 10);
            u->IsAlive = uniform(0, 9) != 0;
            u->Enabled(uniform(0, 5) != 0);  // some of a stage ahead, still asleep
        }
        for (int q = 0; q < 12; ++q) {
            Unit* searcher = uniform(0, 1) ? orcs[size_t(uniform(0, int(orcs.size()) - 1))]
                                           : foes[size_t(uniform(0, int(foes.size()) - 1))];
            float radius;
            switch (uniform(0, 3)) {
                case 0:
                    radius = inf;
                    break;
                case 1:
                    radius = uniform(0, 40) * 0.1f;
                    break;
                case 2:
                    radius = searcher->AttackRange * 2;
                    break;
                default: {
                    // Exactly the distance to some unit of the other side: the boundary case.
                    const auto& other = registry->IsAlly(searcher) ? foes : orcs;
                    Unit* o = other[size_t(uniform(0, int(other.size()) - 1))];
                    radius = std::sqrt(game::TargetDistanceSqr(searcher->WorldPosition(), *o));
                }
            }
            Unit* expected = FindTargetLiteral(*searcher, radius, *registry);
            searcher->CurrentTarget.Reset();
            const bool ok = searcher->FindTarget(radius);
            ASSERT_EQ(ok, expected != nullptr) << "state " << state << " query " << q;
            if (ok) {
                ASSERT_EQ(searcher->CurrentTarget.Get(), expected)
                    << "state " << state << " query " << q;
            }
            ++checks;
            found += ok;
        }
    }
    EXPECT_EQ(checks, 4800);
    EXPECT_GT(found, 2000) << "most queries should find someone";
    for (Unit* u : orcs) u->IsAlive = true;
    for (Unit* u : foes) u->IsAlive = true;
}

// The index follows the units however they move: marching, pushed by the crowd, knocked back,
// jittered by their swings, walking home. Each frame of a real fight, every unit's answer is
// the whole-list search's.
TEST_F(TargetSearchTest, IndexKeepsUpWithAFightFrameByFrame) {
    std::vector<Unit*> all;
    for (int i = 0; i < 30; ++i)
        all.push_back(Foe(i % 2 ? "goblin" : "wolf",
                          {1.0f + 0.35f * float(i % 6), 0.4f * float(i / 6)},
                          i % 4 != 0 ? Wake::Awake : Wake::Still));
    all.push_back(Foe("boss_goblin_king", {4, 1}));
    for (int i = 0; i < 24; ++i)
        all.push_back(Orc(i % 3 ? "orc_warrior" : "orc_archer",
                          {-3.0f + 0.1f * float(i % 5), 0.2f * float(i % 7)}));
    const float inf = std::numeric_limits<float>::infinity();
    int compared = 0;
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        for (Unit* u : all) {
            if (!registry->IsAlly(u) &&
                std::find(registry->GetEnemies().begin(), registry->GetEnemies().end(), u) ==
                    registry->GetEnemies().end())
                continue;  // dead and gone from the registry
            Unit* expected = FindTargetLiteral(*u, inf, *registry);
            const engine::Handle<Unit> kept = u->CurrentTarget;
            const bool ok = u->FindTarget(inf);
            ASSERT_EQ(ok, expected != nullptr) << "frame " << frame;
            if (ok) {
                ASSERT_EQ(u->CurrentTarget.Get(), expected) << "frame " << frame;
            }
            u->CurrentTarget = kept;
            ++compared;
        }
    }
    EXPECT_GT(compared, 10000);
}

// A long field with a few far-apart crowds and gaps of hundreds of empty columns, crossing
// many of the search's column words: searches from inside, between and outside the crowds,
// after units left some columns empty again, find what the whole-list search finds.
TEST_F(TargetSearchTest, SearchesAcrossLongEmptyStretchesAgreeWithTheWholeListSearch) {
    std::mt19937 rng(99);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Unit*> orcs, foes;
    for (int i = 0; i < 20; ++i) orcs.push_back(Orc("orc_warrior", {0, 0}));
    spawner->StopAllRoutines();
    for (int i = 0; i < 30; ++i) foes.push_back(Foe("goblin", {0, 0}, Wake::Still));
    const float crowds[] = {-330.5f, -64.0f, 0.0f, 63.5f, 64.5f, 128.0f, 410.0f};
    const float inf = std::numeric_limits<float>::infinity();
    int found = 0;
    for (int state = 0; state < 100; ++state) {
        for (Unit* u : orcs)
            u->SetWorldPosition(
                {crowds[uniform(0, 6)] + uniform(-10, 10) * 0.1f, uniform(-10, 10) * 0.1f});
        for (Unit* u : foes) {
            u->SetWorldPosition(
                {crowds[uniform(0, 6)] + uniform(-10, 10) * 0.1f, uniform(-10, 10) * 0.1f});
            u->IsAlive = uniform(0, 5) != 0;
        }
        for (int q = 0; q < 20; ++q) {
            Unit* searcher = q % 2 ? orcs[size_t(uniform(0, 19))] : foes[size_t(uniform(0, 29))];
            // Searchers between the crowds and beyond both ends of the field too.
            if (q % 4 == 0) searcher->SetWorldPosition({float(uniform(-500, 600)), 0.25f});
            if (q % 4 == 2)
                searcher->SetWorldPosition(
                    {crowds[uniform(0, 6)] + float(uniform(-150, 150)), 0.25f});
            const float radius = q % 3 ? inf : float(uniform(1, 300));
            Unit* expected = FindTargetLiteral(*searcher, radius, *registry);
            const bool ok = searcher->FindTarget(radius);
            ASSERT_EQ(ok, expected != nullptr) << "state " << state << " query " << q;
            if (ok) {
                ASSERT_EQ(searcher->CurrentTarget.Get(), expected) << "state " << state;
            }
            found += ok;
        }
    }
    EXPECT_GT(found, 400);
    for (Unit* u : foes) u->IsAlive = true;
}

// The search skips empty columns in words of 64: entries on both sides of word edges, in the
// first and the last word, moved away again (their columns empty once more), each searched
// for from every column around, give the nearest by distance, hit points and order.
TEST(TargetIndexColumns, SearchFromEveryColumnFindsTheBestEntryAcrossColumnWords) {
    game::TargetIndex index(0);
    std::vector<std::unique_ptr<Unit>> units;
    std::vector<engine::Vec2> at;
    // The first entry fixes the grid's left edge at column 0; the grid grows to the right.
    const float xs[] = {0.5f, 62.5f, 63.5f, 64.5f, 127.9f, 128.1f, 191.0f, 255.5f, 256.5f, 300.5f};
    for (float x : xs) {
        units.push_back(std::make_unique<Unit>());
        units.back()->CurrentHP = float(units.size() % 3);
        at.push_back({x, float(units.size() % 4) * 0.7f});
        index.Insert(units.back().get(), units.size(), at.back());
    }
    // Moved off, then back: without them the nearest lies a word or more away.
    const uint64_t gone = (1u << 2) | (1u << 3) | (1u << 5) | (1u << 7) | (1u << 9);
    auto check = [&](uint64_t present, const char* when) {
        for (int x = -20; x <= 330; ++x) {
            for (float radius : {3.0f, 70.0f, std::numeric_limits<float>::infinity()}) {
                const engine::Vec2 from{float(x) + 0.25f, 1.0f};
                Unit* expected = BestOfAll(units, at, from, radius,
                                           [&](size_t i) { return (present >> i & 1) != 0; });
                ASSERT_EQ(
                    index.FindNearest(from, radius * radius, [](const Unit&) { return true; }),
                    expected)
                    << when << " from x " << x << " radius " << radius;
            }
        }
    };
    check(~uint64_t(0), "all in place");
    for (size_t i = 0; i < units.size(); ++i)
        if (gone >> i & 1) index.Move(units[i].get(), {at[i].x, at[i].y + 40});
    for (size_t i = 0; i < units.size(); ++i)
        if (gone >> i & 1) index.Remove(units[i].get());
    check(~gone, "some removed");
    for (size_t i = 0; i < units.size(); ++i)
        if (gone >> i & 1) index.Insert(units[i].get(), i + 1, at[i]);
    check(~uint64_t(0), "back again");
}

// Rows are skipped like columns while the grid is at most 64 rows high, and all looked at in
// a taller one: entries on both sides of row 63, a row emptied again, searched for from every
// row and a few columns around, before and after the grid grows past 64 rows.
TEST(TargetIndexColumns, SearchFromEveryRowFindsTheBestEntryInShortAndTallGrids) {
    game::TargetIndex index(0);
    std::vector<std::unique_ptr<Unit>> units;
    std::vector<engine::Vec2> at;
    auto add = [&](engine::Vec2 p) {
        units.push_back(std::make_unique<Unit>());
        units.back()->CurrentHP = float(units.size() % 2);
        at.push_back(p);
        index.Insert(units.back().get(), units.size(), p);
    };
    auto check = [&](int rows, const char* when) {
        for (int y = -5; y <= rows + 5; ++y) {
            for (int x = -3; x <= 8; x += 1) {
                for (float radius : {2.0f, std::numeric_limits<float>::infinity()}) {
                    const engine::Vec2 from{float(x) + 0.5f, float(y) + 0.3f};
                    Unit* expected = BestOfAll(units, at, from, radius, [&](size_t i) {
                        return units[i]->indexSlots[0].Listed();
                    });
                    ASSERT_EQ(
                        index.FindNearest(from, radius * radius, [](const Unit&) { return true; }),
                        expected)
                        << when << " from " << from.x << "," << from.y << " radius " << radius;
                }
            }
        }
    };
    // Rows 0 to 63 exactly: the first entry in row 63, the grid grown down to row 0 (two
    // rows of room below row 2).
    for (float y : {63.5f, 2.5f, 3.5f, 30.2f, 61.9f, 62.5f}) add({2.5f, y});
    add({5.5f, 20.0f});
    check(64, "64 rows");
    index.Remove(units[2].get());  // row 30 empty again
    check(64, "a row emptied");
    for (float y : {64.5f, 90.0f, 120.5f}) add({3.5f, y});
    check(124, "over 64 rows");
}

// The grid follows where units are, and only that: one orc walking far along the strip leaves
// a grid a few cells long, not one as long as its walk; one that strays far off the strip and
// comes back leaves no tall grid behind once the grid next grows. A grid that kept all the
// ground crossed since the field began made memory climb for hours with the same units alive
// (a crowd spreading over a world grew it to 145,000 cells).
TEST_F(TargetSearchTest, TheIndexGridFollowsWhereUnitsAreAndIsDroppedWithTheField) {
    // The index, not the field: this strip runs far past the field's ground.
    auto& band = engine::PhysicsWorld::Of(engine).Settings();
    band.bandLeft = band.bandBottom = -std::numeric_limits<float>::infinity();
    band.bandRight = band.bandTop = std::numeric_limits<float>::infinity();
    Unit* orc = Orc("orc_warrior", {0, 0});
    spawner->StopAllRoutines();
    const game::TargetIndex& index = registry->AllyIndex();
    for (int x = 0; x <= 600; ++x) {
        orc->SetWorldPosition({float(x) + 0.5f, 0.5f});
        Frames(1);
    }
    EXPECT_EQ(index.Size(), 1u);
    // The orc's cell with the room left ahead and behind.
    EXPECT_LE(index.CoveredCells(), size_t(1 + 2 * 4) * 5);

    // A second orc stays behind: the grid spans both, and the search finds the far one.
    Unit* stay = Orc("orc_warrior", {0.5f, 0.5f});
    Frames(1);
    EXPECT_GE(index.CoveredCells(), size_t(601));
    EXPECT_EQ(index.FindNearest({0.5f, 0.5f}, std::numeric_limits<float>::infinity(),
                                [&](const Unit& u) { return &u != stay; }),
              orc);

    // Far off the strip and back, then on along it: the grid is a few rows high again.
    orc->SetWorldPosition({600.5f, 300.5f});
    Frames(1);
    EXPECT_GE(index.CoveredCells(), size_t(601) * 300);
    orc->SetWorldPosition({600.5f, 0.5f});
    Frames(1);
    orc->SetWorldPosition({610.5f, 0.5f});
    Frames(1);
    EXPECT_LE(index.CoveredCells(), size_t(611 + 2 * 4) * 5);

    registry->DestroyAll();
    EXPECT_EQ(index.CoveredCells(), 0u);
}

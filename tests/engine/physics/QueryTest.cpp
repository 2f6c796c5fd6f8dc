/*
 * Checks what the physics world answers when asked which colliders a circle overlaps or a ray
 * meets first, and how layer names become masks. Tests place colliders, often query without
 * running a frame, and compare the results in order, so changes to a collider must reach the
 * queries at once. One test holds the world's ray cast against a probe run on each collider
 * singly. Layer names are set through static calls, with no world involved, so the test that adds
 * names clears them again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsTestSupport.h"

using engine::Collider2D;
using engine::PhysicsLayers;
using engine::Vec2;
using testing_support::kAllyLayer;
using testing_support::kEnemyLayer;
using testing_support::PhysicsFixture;

namespace {

// Circle overlap against one collider, touching and true-shape cases included.
struct OverlapCase {
    // Printed on failure and turned into the test's name by the generator below, so it has to
    // differ from case to case.
    const char* what;
    bool box;      // else a circle of radius 0.5
    Vec2 at;       // where the collider's object stands (box: 1 x 1)
    Vec2 center;   // of the query
    float radius;  // of the query
    bool found;
};

class CircleOverlap : public PhysicsFixture, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(CircleOverlap, FindsTrueShapeOverlapsOnly) {
    const auto& c = GetParam();
    auto& o = Make("target");
    // The object is placed before its body is added, so the body starts there and no frame is
    // needed to carry it over.
    o.Position(c.at);
    o.AddComponent<engine::Body2D>();
    if (c.box)
        o.AddComponent<engine::BoxCollider2D>(Vec2{1, 1});
    else
        o.AddComponent<engine::CircleCollider2D>(0.5f);
    EXPECT_EQ(World().OverlapCircleAll(c.center, c.radius).size(), c.found ? 1u : 0u) << c.what;
}

// Touching counts as a hit: radii 0.5 + 0.5 reach a distance of 1 but not 1.01. The box's corner
// is at (0.5, 0.5), so a query at 0.9 is 0.4√2 ≈ 0.57 away and misses with radius 0.5, while one
// at 0.8 is 0.3√2 ≈ 0.42 away and hits. A negative radius finds nothing, even on the centre.
INSTANTIATE_TEST_SUITE_P(
    Cases, CircleOverlap,
    ::testing::Values(OverlapCase{"circles apart", false, {2, 0}, {0, 0}, 1, false},
                      OverlapCase{"circles touching", false, {1, 0}, {0, 0}, 0.5f, true},
                      OverlapCase{"circles just apart", false, {1.01f, 0}, {0, 0}, 0.5f, false},
                      // Bounding boxes overlap, shapes do not (0.6√2 ≈ 0.85 > 0.5 + 0.3).
                      OverlapCase{"circles diagonal", false, {0, 0}, {0.6f, 0.6f}, 0.3f, false},
                      OverlapCase{"query inside circle", false, {0, 0}, {0.1f, 0}, 0.01f, true},
                      OverlapCase{"zero radius on the centre", false, {3, 3}, {3, 3}, 0, true},
                      OverlapCase{"box side touching", true, {0, 0}, {1, 0}, 0.5f, true},
                      OverlapCase{"box side just apart", true, {0, 0}, {1.01f, 0}, 0.5f, false},
                      // Near a corner: in the box's bounding box, out of its rounded reach.
                      OverlapCase{"box corner", true, {0, 0}, {0.9f, 0.9f}, 0.5f, false},
                      OverlapCase{"box corner reached", true, {0, 0}, {0.8f, 0.8f}, 0.5f, true},
                      OverlapCase{"query inside box", true, {0, 0}, {0.2f, -0.2f}, 0.05f, true},
                      OverlapCase{"negative radius", false, {0, 0}, {0, 0}, -1, false}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest allows only letters, digits and underscores here. The cast is needed because
        // isalnum is undefined for negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(PhysicsFixture, OverlapHonoursTheLayerMask) {
    auto& ally = Unit({0, 0}, 0.15f, kAllyLayer);
    auto& enemy = Unit({0.2f, 0}, 0.15f, kEnemyLayer);
    auto& other = Unit({-0.2f, 0}, 0.15f, 3);
    EXPECT_EQ(World().OverlapCircleAll({0, 0}, 1, PhysicsLayers::Mask({"Enemy"})),
              std::vector<Collider2D*>{enemy.GetCollider()});
    EXPECT_EQ(World().OverlapCircleAll({0, 0}, 1, PhysicsLayers::Mask({"Ally"})),
              std::vector<Collider2D*>{ally.GetCollider()});
    EXPECT_EQ(World().OverlapCircleAll({0, 0}, 1, PhysicsLayers::Mask({"Ally", "Enemy"})).size(),
              2u);
    EXPECT_EQ(World().OverlapCircleAll({0, 0}, 1).size(), 3u);
    // An empty mask matches no layer, whereas leaving the mask out searches them all, layer 3
    // included.
    EXPECT_TRUE(World().OverlapCircleAll({0, 0}, 1, 0).empty());
    // A collider moved to another layer is found there at once.
    other.GetCollider()->Layer(kEnemyLayer);
    EXPECT_EQ(World().OverlapCircleAll({0, 0}, 1, PhysicsLayers::Mask({"Enemy"})).size(), 2u);
}

TEST_F(PhysicsFixture, OverlapSkipsDisabledAndInactiveButFindsTriggers) {
    auto& disabled = Unit({0, 0});
    auto& inactive = Unit({0.1f, 0});
    auto& trigger = Unit({-0.1f, 0});
    auto& plain = Unit({0, 0.1f});
    disabled.GetCollider()->Enabled(false);
    inactive.Object().SetActive(false);
    trigger.GetCollider()->IsTrigger(true);
    auto found = World().OverlapCircleAll({0, 0}, 1);
    // Both are 0.1 from the centre, so the trigger comes first because it was created first.
    EXPECT_EQ(found, (std::vector<Collider2D*>{trigger.GetCollider(), plain.GetCollider()}));
}

TEST_F(PhysicsFixture, OverlapOrderIsByDistanceThenCreation) {
    // Created out of distance order; b and d tie on distance, so creation breaks the tie.
    auto& a = Unit({0.6f, 0}, 0.15f, kEnemyLayer, engine::BodyType::Static);
    auto& b = Unit({0, 0.3f}, 0.15f, kEnemyLayer, engine::BodyType::Static);
    auto& c = Unit({0.1f, 0}, 0.15f, kEnemyLayer, engine::BodyType::Static);
    auto& d = Unit({0, -0.3f}, 0.15f, kEnemyLayer, engine::BodyType::Static);
    // Distances from the centre are 0.1, 0.3, 0.3 and 0.6.
    std::vector<Collider2D*> expected{c.GetCollider(), b.GetCollider(), d.GetCollider(),
                                      a.GetCollider()};
    EXPECT_EQ(World().OverlapCircleAll({0, 0}, 1), expected);
    // The order is the distance to the collider's centre, offset included.
    a.GetCollider()->Offset({-0.6f, 0.05f});
    // The offset puts its centre at (0, 0.05), nearer than the 0.1 of the previous first, though
    // its object has not moved.
    EXPECT_EQ(World().OverlapCircleAll({0, 0}, 1).front(), a.GetCollider());
}

TEST_F(PhysicsFixture, RaycastGivesTheClosestHitOnTheMask) {
    auto& nearEnemy = Unit({1, 0}, 0.15f, kEnemyLayer, engine::BodyType::Static);
    auto& farAlly = Unit({2, 0}, 0.15f, kAllyLayer, engine::BodyType::Static);
    // Created after the farther ally, so an answer by order of creation instead of distance would
    // be wrong.
    auto& nearAlly = Unit({1.5f, 0}, 0.15f, kAllyLayer, engine::BodyType::Static);

    // The length is 5 units whatever the direction's size. The circle's near side is at 1 - 0.15 =
    // 0.85, and the fraction is that over 5.
    auto hit = World().Raycast({0, 0}, {2, 0}, 5);  // the direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, nearEnemy.GetCollider());
    EXPECT_NEAR(hit->point.x, 0.85f, 1e-4f);
    EXPECT_NEAR(hit->distance, 0.85f, 1e-4f);
    EXPECT_NEAR(hit->fraction, 0.85f / 5, 1e-5f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4f);

    hit = World().Raycast({0, 0}, {1, 0}, 5, PhysicsLayers::Mask({"Ally"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, nearAlly.GetCollider());

    // Too short to reach; or reaching only with an infinite length.
    EXPECT_FALSE(World().Raycast({0, 0}, {1, 0}, 0.8f));
    // An infinite length needs care: infinity times the direction's zero y would be NaN, so it
    // cannot simply be multiplied out to an end point.
    hit = World().Raycast({-10, 0}, {1, 0}, std::numeric_limits<float>::infinity(),
                          PhysicsLayers::Mask({"Ally"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, nearAlly.GetCollider());

    farAlly.GetCollider()->Enabled(false);
    // The ray starts past the nearer ally's edge at 1.65 and would meet the disabled one at 1.85.
    EXPECT_FALSE(World().Raycast({1.8f, 0}, {1, 0}, 1));  // a disabled collider is not hit
    // A ray without direction or length is answered with no hit, not an error.
    EXPECT_FALSE(World().Raycast({0, 0}, {0, 0}, 5));
    EXPECT_FALSE(World().Raycast({0, 0}, {1, 0}, 0));
}

TEST_F(PhysicsFixture, RaycastStartingInsideAColliderReportsTheNextOne) {
    // A unit's own collider around the ray's start is skipped; the friend ahead is hit.
    auto& self = Unit({0, 0}, 0.15f);
    auto& ahead = Unit({0.4f, 0}, 0.15f);
    auto hit = World().Raycast({0.05f, 0}, {1, 0}, 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ahead.GetCollider());
    // Inside a box likewise.
    auto& box = Make("box");
    box.Position({5, 0});
    box.AddComponent<engine::Body2D>().Type(engine::BodyType::Static);
    box.AddComponent<engine::BoxCollider2D>(Vec2{1, 1});
    // The ray only leaves the box, which is no hit; the same box is hit from outside, at x = 4.5.
    EXPECT_FALSE(World().Raycast({5, 0}, {1, 0}, 2));
    EXPECT_TRUE(World().Raycast({3, 0}, {1, 0}, 2));
    (void)self;
}

TEST_F(PhysicsFixture, QueriesSeeBodiesWhereTheStepLeftThem) {
    auto& runner = Unit({0, 0}, 0.15f, kEnemyLayer);
    runner.Velocity({2, 0});
    Frames(30);
    EXPECT_TRUE(World().OverlapCircleAll({0, 0}, 0.5f).empty());
    // This call names no world, yet has to reach the one the fixture uses. Thirty frames at speed
    // 2 put the runner at x = 1.
    EXPECT_EQ(engine::Physics2D::OverlapCircleAll({1, 0}, 0.2f, PhysicsLayers::Mask({"Enemy"})),
              std::vector<Collider2D*>{runner.GetCollider()});
    auto hit = engine::Physics2D::Raycast({0, 0}, {1, 0}, 2);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 0.85f, 1e-3f);
}

// A probe tried on each collider by itself finds what the world's ray cast finds: the same
// collider first, at the same fraction, for circles off their object's centre, on turned
// bodies, crowded together, and for a box.
TEST_F(PhysicsFixture, AProbeMeetsCollidersWhereTheWorldsRayDoes) {
    std::vector<Collider2D*> colliders;
    for (int i = 0; i < 24; ++i) {
        auto& o = Make("c");
        o.Position({float(i % 6) * 0.3f, float(i / 6) * 0.25f});
        o.LocalRotation(float(i * 37 % 360));
        engine::BodySettings settings;
        // Bodies that may turn and bodies that may not alternate, so the probe is tried on both.
        settings.fixedRotation = i % 2 == 0;
        o.AddComponent<engine::Body2D>(settings);
        if (i % 7 == 3)
            colliders.push_back(&o.AddComponent<engine::BoxCollider2D>(Vec2{0.3f, 0.2f}));
        else
            colliders.push_back(&o.AddComponent<engine::CircleCollider2D>(
                0.1f + 0.01f * float(i % 5), Vec2{0.02f * float(i % 3), -0.03f * float(i % 2)}));
    }
    Frames(1);
    int hits = 0;
    // The origin and length cycles of 41, 23 and 9 share no factor, so no combination repeats
    // within 2000 rays. Origins cover the crowd and a margin around it; lengths run from 0.2 to
    // 1.4.
    for (int k = 0; k < 2000; ++k) {
        const Vec2 origin{-0.5f + float(k % 41) * 0.06f, -0.4f + float(k % 23) * 0.07f};
        const float angle = float(k) * 0.618f;
        const Vec2 direction{std::cos(angle), std::sin(angle)};
        const float distance = 0.2f + float(k % 9) * 0.15f;
        const auto hit = World().Raycast(origin, direction, distance);
        const engine::RayProbe probe(origin, direction, distance);
        const Collider2D* first = nullptr;
        float fraction = 0;
        for (const Collider2D* c : colliders) {
            const auto f = probe.Enters(*c);
            // Keeps the smallest fraction and, on a tie, the lower Order(), so the loop's result
            // does not depend on the order of the vector.
            if (f && (!first || *f < fraction || (*f == fraction && c->Order() < first->Order())))
                first = c, fraction = *f;
        }
        ASSERT_EQ(first, hit ? hit->collider : nullptr) << "ray " << k;
        if (hit) {
            // Compared exactly: probe and world must agree to the last bit, or near ties could
            // pick different colliders.
            ASSERT_EQ(fraction, hit->fraction) << "ray " << k;
            ++hits;
        }
    }
    // Guards against an empty success, since rays that all miss would agree as well.
    EXPECT_GT(hits, 500);
}

TEST(PhysicsLayersTest, NamesMasksAndTheirErrors) {
    PhysicsLayers::SetName(20, "Projectile");
    EXPECT_EQ(PhysicsLayers::NameToLayer("Projectile"), 20);
    EXPECT_EQ(PhysicsLayers::LayerToName(20), "Projectile");
    EXPECT_EQ(PhysicsLayers::NameToLayer("Default"), 0);
    EXPECT_EQ(PhysicsLayers::NameToLayer("Nothing"), -1);
    EXPECT_EQ(PhysicsLayers::NameToLayer(""), -1);
    PhysicsLayers::SetName(31, "Last");
    // Layers 0 and 31 give bits 1 and 0x80000000, the lowest and highest of the 32.
    EXPECT_EQ(PhysicsLayers::Mask({"Default", "Last"}), 0x80000001u);
    EXPECT_EQ(PhysicsLayers::Mask(std::vector<std::string>{"Projectile"}), 1u << 20);
    EXPECT_EQ(PhysicsLayers::Mask({}), 0u);
    // Mask throws on an unknown name even beside a valid one, where NameToLayer returns -1.
    EXPECT_THROW(PhysicsLayers::Mask({"Default", "Typo"}), engine::KeyNotFoundError);
    EXPECT_THROW(PhysicsLayers::SetName(21, "Projectile"), engine::DuplicateKeyError);
    EXPECT_THROW(PhysicsLayers::SetName(32, "Beyond"), engine::IndexOutOfRangeError);
    EXPECT_THROW(PhysicsLayers::LayerToName(-1), engine::IndexOutOfRangeError);
    PhysicsLayers::SetName(20, "");  // cleared names can be reused
    PhysicsLayers::SetName(31, "");
    EXPECT_EQ(PhysicsLayers::NameToLayer("Projectile"), -1);
}

TEST_F(PhysicsFixture, ColliderLayerOutOfRangeThrows) {
    auto& body = Unit({0, 0});
    EXPECT_THROW(body.GetCollider()->Layer(32), engine::IndexOutOfRangeError);
    EXPECT_THROW(body.GetCollider()->Layer(-1), engine::IndexOutOfRangeError);
    // A refused call leaves the layer as it was.
    EXPECT_EQ(body.GetCollider()->Layer(), kAllyLayer);
}

}  // namespace

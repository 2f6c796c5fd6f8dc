/*
 * Runs colour tweens against a live SpriteRenderer and looks up sorting groups through the scene
 * hierarchy. The first test steps frames by hand and then destroys the object in mid-tween; the
 * second changes a group after a sprite has found it.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

using RendererTest = testing_support::EngineFixture;

TEST_F(RendererTest, ColourTweenReachesTheRendererAndStopsWithIt) {
    SceneObject& o = Make("unit");
    auto& r = o.AddComponent<SpriteRenderer>(Sprite{"orc"});
    TweenColor([&r] { return r.color(); }, [&r](Color c) { r.color(c); }, Color::Red(), 0.05f,
               TweenTarget(&r))
        .SetEase(Ease::Linear);
    // Half of 0.05 s with a linear ease takes green and blue from 1 to 0.5 on the way to red.
    Frames(1, 0.025);
    EXPECT_EQ(r.color(), (Color{1, 0.5f, 0.5f, 1}));
    Frames(1, 0.025);
    EXPECT_EQ(r.color(), Color::Red());

    TweenColor([&r] { return r.color(); }, [&r](Color c) { r.color(c); }, Color::White(), 1,
               TweenTarget(&r));
    o.Destroy();
    Frames(3);  // the tween ends silently with its renderer gone
    EXPECT_EQ(Tweens::Of(engine).ActiveCount(), 0u);
}

TEST_F(RendererTest, GroupIsTheNearestSortingGroupUpTheHierarchy) {
    SceneObject& unit = Make("unit");
    auto& group = unit.AddComponent<SortingGroup>(-276);
    SceneObject& arm = Make("arm", &unit);
    auto& sprite = arm.AddComponent<SpriteRenderer>();
    EXPECT_EQ(sprite.Group(), &group);
    EXPECT_EQ(sprite.Group()->sortingOrder(), -276);
    // The lookup gives the group itself, so a later change of order shows through it.
    group.sortingOrder(-999);
    EXPECT_EQ(sprite.Group()->sortingOrder(), -999);

    auto& loose = Make("loose").AddComponent<SpriteRenderer>();
    EXPECT_EQ(loose.Group(), nullptr);
}

}  // namespace
}  // namespace engine

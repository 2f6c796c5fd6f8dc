#include "game/scenes/BattleTemplates.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonCache.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/UnitAnimationController.h"
#include "game/battle/UnitKinds.h"
#include "game/world/BattleField.h"
#include "game/world/Stage.h"

namespace game {
namespace {

using engine::PhysicsLayers;

// The parts every unit carries; `Kind` is the unit component of its side.
template <typename Kind>
void BuildUnit(engine::SceneObject& o, bool ally, const char* skeleton, float radius) {
    engine::BodySettings body;
    body.type = engine::BodyType::Dynamic;
    body.linearDamping = 0;
    body.density = 1;
    // Pushes in the melee cannot turn the body, which would tilt the art and effect hanging under
    // it.
    body.fixedRotation = true;
    body.layer = ally ? BattleTemplates::kAllyLayerIndex : BattleTemplates::kEnemyLayerIndex;
    // The limits of the band are bandBottom and bandTop, set in ConfigurePhysics.
    body.keepInBand = true;  // on the field's ground, however the melee pushes
    o.AddComponent<engine::Body2D>(body);
    o.AddComponent<engine::CircleCollider2D>(radius).Layer(body.layer);
    auto& group = o.AddComponent<engine::SortingGroup>();

    // The art is a child of its own so that its scale leaves the collider's radius alone.
    auto& art = o.GetEngine().CreateObject("Skeleton", &o);
    // Drawn a little larger than the body it stands on, to read well on a phone.
    art.LocalScale({BattleTemplates::kArtScale, BattleTemplates::kArtScale});
    auto& animator = art.AddComponent<engine::SkeletonAnimation>(
        engine::SkeletonCache::Get(std::string("skeletons/") + skeleton));

    auto& effect = o.GetEngine().CreateObject("Effect", &o);
    // Placed relative to the unit rather than the art, so kArtScale does not stretch this offset.
    effect.LocalPosition({-0.22f, 0.2f});
    effect.AddComponent<engine::SpriteRenderer>(engine::Sprite{"effect_slash"});
    effect.SetActive(false);

    auto& controller = o.AddComponent<UnitAnimationController>();
    controller.animator = &animator;
    controller.effect = &effect;

    // Added last, when the parts it points to exist. Its fields are filled only after AddComponent
    // returns, so its construction cannot rely on them.
    auto& unit = o.AddComponent<Kind>();
    unit.renderers = {&animator};
    unit.sortingGroup = &group;
    const uint32_t allies = PhysicsLayers::Bit(BattleTemplates::kAllyLayerIndex);
    const uint32_t enemies = PhysicsLayers::Bit(BattleTemplates::kEnemyLayerIndex);
    // For an orc the enemies are layer 9 and the allies layer 8; for an enemy or a boss the two
    // are swapped, so the same unit code can serve both sides.
    unit.enemiesLayerMask = ally ? enemies : allies;
    unit.alliesLayerMask = ally ? allies : enemies;
}

}  // namespace

void BattleTemplates::DefineLayers() {
    // A negative index means the name is not taken yet, so calling this again changes nothing.
    if (PhysicsLayers::NameToLayer(kAllyLayer) < 0)
        PhysicsLayers::SetName(kAllyLayerIndex, kAllyLayer);
    if (PhysicsLayers::NameToLayer(kEnemyLayer) < 0)
        PhysicsLayers::SetName(kEnemyLayerIndex, kEnemyLayer);
}

void BattleTemplates::ConfigurePhysics(engine::Engine& engine) {
    auto& settings = engine::PhysicsWorld::Of(engine).Settings();
    settings.continuous = false;
    // Thirty steps a second carry a crowd of walkers well; frames in between show each unit on
    // its way from one step to the next, so the battle moves as smoothly as the frames come.
    settings.fixedTimeStep = 1.0f / 30;
    settings.interpolate = true;
    settings.velocityIterations = 6;
    settings.positionIterations = 2;
    // A clamp after the step rather than walls: it holds against a crowd's push, knockback
    // tweens and direct moves alike, and costs a compare per unit.
    settings.bandBottom = BattleField::kUnitsBottom;
    settings.bandTop = BattleField::kUnitsTop;
    settings.bandLeft = BattleField::kUnitsLeft;
    settings.bandRight = BattleField::kUnitsRight;
}

engine::Template BattleTemplates::Ally() {
    return {"Orc",
            [](engine::SceneObject& o) { BuildUnit<AllyUnit>(o, true, "orcs.json", kUnitRadius); }};
}

engine::Template BattleTemplates::Enemy() {
    return {"Enemy", [](engine::SceneObject& o) {
                BuildUnit<EnemyUnit>(o, false, "forest.json", kUnitRadius);
            }};
}

engine::Template BattleTemplates::Boss() {
    return {"Boss", [](engine::SceneObject& o) {
                // The radius becomes 0.12 * 2.5 = 0.3. Only the collider grows here: the skeleton
                // and the art scale are those of a common enemy.
                BuildUnit<BossUnit>(o, false, "forest.json", kUnitRadius * 2.5f);
            }};
}

engine::Template BattleTemplates::StageTemplate() {
    return {"Stage", [](engine::SceneObject& o) {
                auto& stage = o.AddComponent<Stage>();
                stage.distanceBetweenCells = {0.4f, 0.3f};
                auto& background = o.GetEngine().CreateObject("Background", &o);
                stage.spriteRenderer = &background.AddComponent<engine::SpriteRenderer>(
                    engine::Sprite{"stage_forest"});
                // Far below the usual orders, so the background is drawn behind the units.
                stage.spriteRenderer->sortingOrder(-10000);
            }};
}

}  // namespace game

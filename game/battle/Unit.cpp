/*
 * Runs a single unit, from loading its stats to removing its object after death. Initialize has to
 * come first, since it caches the components and builds the four states that ChangeState switches
 * between. From then on UpdateLoop asks the current state to act, sleeps for the seconds it
 * returns and stops once the unit is dead or gone. Targeting and look-ahead go through the
 * BattleManager's indexes, which is why position and enabled changes made here are reported to it.
 * Damage that empties the hit points leads through Death to the death state.
 */
#include "game/battle/Unit.h"
#include "game/battle/TargetIndexSearch.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/Tweens.h"
#include "game/battle/BattleManager.h"
#include "game/battle/LiteralTargetSearch.h"
#include "game/battle/UnitAnimationController.h"
#include "game/settings/GameSounds.h"
#include "vorn/sound/Sound.h"

namespace game {
namespace {

engine::Vec2 DirectionTo(engine::Vec2 from, engine::Vec2 to) {
    // Points closer than 1e-5 give a zero vector instead of a division by almost nothing, so
    // callers end up with no velocity or push.
    const engine::Vec2 d = to - from;
    const float length = d.Length();
    return length > 1e-5f ? d / length : engine::Vec2{};
}

}  // namespace

Unit::Unit() = default;
Unit::~Unit() = default;

void Unit::OnDestroyed() {
    // The target indexes and body grids hold raw Unit pointers, so an entry left behind would
    // dangle.
    if (auto* registry = BattleManager::Instance()) registry->Forget(*this);
}

engine::Vec2 Unit::WorldPosition() const {
    return Object().Position();
}

void Unit::SetWorldPosition(engine::Vec2 p) {
    Object().Position(p);
    // The indexes search stored copies of positions; a move they don't hear of would give wrong
    // targets.
    if (auto* registry = BattleManager::Instance()) registry->OnUnitMoved(*this);
}

void Unit::Enabled(bool enabled) {
    if (enabled == Enabled()) return;
    engine::Component::Enabled(enabled);
    if (auto* registry = BattleManager::Instance()) registry->OnUnitSwitched(*this);
}

void Unit::SetColliderEnabled(bool enabled) {
    if (auto* collider = Object().GetComponent<engine::Collider2D>()) collider->Enabled(enabled);
}

bool Unit::ColliderEnabled() const {
    auto* collider = Object().GetComponent<engine::Collider2D>();
    return collider && collider->Enabled();
}

// ---- Life -----------------------------------------------------------------------------------

void Unit::Initialize(const UnitData& unitData) {
    rb = Object().GetComponent<engine::Body2D>();
    initialPosition = WorldPosition();
    animationController = Object().GetComponent<UnitAnimationController>();
    key = unitData.key;
    AttackPower = unitData.dmg;
    MaxHP = unitData.hp;
    MoneyOnDeath = unitData.loot;
    AttackSpeed = 1;
    MoveSpeed = UnitData::kBaseMoveSpeed;
    KnockbackForce = 0;
    CurrentHP = unitData.hp;
    AttackRange = unitData.radius;
    IsAlive = true;
    // The unit owns its states and currentState only points at one of them; AcceptsAsTarget
    // recognises an idle unit by comparing against idleState's address.
    idleState = std::make_unique<IdleState>();
    moveState = std::make_unique<MoveState>();
    attackState = std::make_unique<AttackState>();
    deathState = std::make_unique<DeathState>();
    if (animationController) animationController->Initialize(MoveSpeed, AttackSpeed, unitData.key);
    ChangeSortingOrder();
}

bool Unit::TakeDamage(float damage) {
    StartRoutine(ChangeColors({1, 0, 0, 1}, {1, 1, 1, 1}));
    Vorn::Sound::PlaySFX(GameSounds::hit);
    CurrentHP -= damage;
    // Death comes before the event, so listeners already see IsAlive false. Hit points aren't
    // clamped: 10 less a hit of 12 leaves -2, and the result is true.
    if (CurrentHP <= 0) Death();
    const bool dead = CurrentHP <= 0;
    onDamaged.Invoke(*this, damage, dead);
    return dead;
}

engine::Routine Unit::ChangeColors(engine::Color startColor, engine::Color endColor) {
    auto tint = [this](engine::Color to) {
        for (engine::Renderer* r : renderers)
            engine::TweenColor([r] { return r->color(); }, [r](engine::Color c) { r->color(c); },
                               to, 0.05f, engine::TweenTarget(r));
    };
    tint(startColor);
    // The tint takes 0.05 s, so the start colour is fully reached and held briefly before the fade
    // back begins.
    co_await engine::WaitSeconds(0.1);
    tint(endColor);
}

void Unit::Death() {
    // Further hits on a dead unit still reach this call; the guard keeps the sound and the state
    // change to one time.
    if (!IsAlive) return;
    IsAlive = false;
    Vorn::Sound::PlaySFX(GameSounds::death);
    if (sortingGroup) sortingGroup->sortingOrder(-999);
    ChangeState(deathState.get());
}

engine::Routine Unit::DisableAfterTime() {
    // During the two seconds before removal the body stays put and its collider no longer takes
    // part in physics.
    if (rb) rb->Type(engine::BodyType::Static);
    SetColliderEnabled(false);
    co_await engine::WaitSeconds(2);
    Object().Destroy();
}

// ---- Combat ---------------------------------------------------------------------------------

void Unit::PerformAttack() {
    const engine::Vec2 position = WorldPosition();
    auto hits = engine::PhysicsWorld::Of(GetEngine())
                    .OverlapCircleAll(position, AttackRange, enemiesLayerMask);
    if (hits.empty()) return;
    // One swing damages just the first collider returned, however many are in range. If that one
    // has no IDamageable, the swing ends without nudge or knockback.
    auto* damageable = hits.front()->Object().GetComponent<IDamageable>();
    if (!damageable) return;
    damageable->TakeDamage(AttackPower);
    SetWorldPosition(WorldPosition() + engine::Vec2{engine::Random::Range(-0.1f, 0.1f),
                                                    engine::Random::Range(-0.1f, 0.1f)});
    ApplyKnockback(CurrentTarget.Get(), *this);
}

void Unit::ApplyKnockback(Unit* target, Unit& unit) {
    // Initialize sets the force to 0, so nothing is pushed until something raises it.
    if (unit.KnockbackForce == 0 || !unit.IsAlive || !target) return;
    const engine::Vec2 from = target->WorldPosition();
    const engine::Vec2 direction = DirectionTo(unit.WorldPosition(), from);
    engine::Body2D* body = target->rb;
    if (!body) return;
    // Leftover walking velocity would work against the tween. With the attacker at x = 1, the
    // target at x = 2 and a force of 0.5, the target slides to x = 2.5.
    body->Velocity({0, 0});
    const engine::Vec2 to = from + direction * unit.KnockbackForce;
    engine::TweenVec2([body] { return body->Position(); },
                      [body](engine::Vec2 p) { body->MovePosition(p); }, to, 0.2f,
                      engine::TweenTarget(body))
        .SetEase(engine::Ease::OutQuad);
}

// ---- Animation forwarding -------------------------------------------------------------------

void Unit::PlayAttackAnimation() {
    if (!animationController) return;
    if (AttackRange <= 0.5f)
        animationController->PlayAttack();
    else
        animationController->PlayDistantAttack();
}

void Unit::PlayEffect() {
    if (animationController) animationController->PlayEffect();
}
void Unit::StopEffect() {
    if (animationController) animationController->StopEffect();
}
void Unit::PlayIdleAnimation() {
    if (animationController) animationController->PlayIdle();
}
void Unit::PlayWalkAnimation() {
    if (animationController) animationController->PlayWalk();
}
void Unit::PlayDeathAnimation() {
    if (animationController) animationController->PlayDeath();
    // Started even without an animation controller, so the object is removed either way.
    StartRoutine(DisableAfterTime());
}

// ---- State machine --------------------------------------------------------------------------

void Unit::ChangeState(IUnitState* newState) {
    if (currentState) currentState->ExitState(*this);
    // Set before EnterState, so code run on entering already sees the new state as current.
    currentState = newState;
    newState->EnterState(*this);
    stateName = newState->Name();
}

engine::Routine Unit::UpdateState() {
    return UpdateLoop(engine::Handle<Unit>(this));
}

engine::Routine Unit::UpdateLoop(engine::Handle<Unit> handle) {
    for (;;) {
        // Fetched anew after each wait, because the unit may have been destroyed meanwhile. A
        // state change doesn't shorten a wait already running; the new state gets its first update
        // when that wait ends.
        Unit* unit = handle.Get();
        if (!unit || !unit->IsAlive || !unit->currentState) co_return;
        const float seconds = unit->currentState->UpdateState(*unit);
        co_await engine::WaitSeconds(seconds);
    }
}

// ---- Targeting and movement -----------------------------------------------------------------

bool Unit::FindTarget(float radius) {
    return FindTarget(radius, WorldPosition());
}

bool Unit::FindTarget(float radius, engine::Vec2 position) {
    if (!IsAlive) return false;
    BattleManager* registry = BattleManager::Instance();
    if (!registry) return false;
    registry->SyncIndexes();
    const float radiusSqr = radius * radius;
    const bool searcherIsAlly = registry->IsRegisteredAlly(*this);
    // A searcher not registered as an ally is treated as an enemy and looks among the allies.
    const TargetIndex& index = searcherIsAlly ? registry->EnemyIndex() : registry->AllyIndex();
    Unit* found = index.FindNearest(position, radiusSqr, [searcherIsAlly](const Unit& c) {
        return AcceptsAsTarget(searcherIsAlly, c);
    });
    // A failed search leaves the previous CurrentTarget in place, so callers must go by the return
    // value.
    if (!found) return false;
    CurrentTarget = engine::Handle<Unit>(found);
    return true;
}

void Unit::MoveTowards(engine::Vec2 targetPosition) {
    MoveTowards(targetPosition, WorldPosition());
}

void Unit::MoveTowards(engine::Vec2 targetPosition, engine::Vec2 position) {
    const engine::Vec2 direction = DirectionTo(position, targetPosition);
    float speed = MoveSpeed;
    // Someone of its own side ahead halves the pace, so a speed of 2 becomes 1, which lets a queue
    // spread out rather than push.
    if (FriendAhead(direction, position)) speed *= 0.5f;
    if (rb) rb->Velocity(direction * speed);
    Flip(direction);
    ChangeSortingOrder(position);  // the flip changes the unit's scale, not its position
}

engine::Vec2 Unit::LookAheadOrigin() const {
    const engine::Vec2 position = WorldPosition();
    // FriendAhead repeats this offset for a position handed to it; change both together.
    return {position.x + 0.15f, position.y};
}

bool Unit::FriendAhead(engine::Vec2 direction) const {
    return FriendAhead(direction, WorldPosition());
}

bool Unit::FriendAhead(engine::Vec2 direction, engine::Vec2 position) const {
    const BattleManager* registry = BattleManager::Instance();
    // The fallback takes no position, so the one passed in here plays no part in it.
    if (!registry) return FriendAheadByRay(*this, direction);
    const engine::RayProbe ray({position.x + 0.15f, position.y}, direction, LookAheadReach());
    return registry->SomeoneElseFirstOnRay(ray, alliesLayerMask, *this);
}

void Unit::StopMovement() {
    if (rb) rb->Velocity({0, 0});
}

void Unit::Flip(engine::Vec2 direction) {
    // The magnitude is taken first so that repeated flips don't alternate the sign. A scale of 1.2
    // becomes (-1.2, 1.2) when heading right; straight up or down counts as left.
    const float s = std::abs(Object().LocalScale().x);
    Object().LocalScale({direction.x > 0 ? -s : s, s});
}

void Unit::ChangeSortingOrder() {
    if (sortingGroup) ChangeSortingOrder(WorldPosition());
}

void Unit::ChangeSortingOrder(engine::Vec2 position) {
    // Units lower on the field get higher orders: y = -1.5 gives 150 and y = 2 gives -200.
    if (sortingGroup) sortingGroup->sortingOrder(int(std::nearbyint(position.y * -100.0f)));
}

}  // namespace game

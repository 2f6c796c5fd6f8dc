/*
 * Turns play requests into changes on track 0 of the skeleton's animation state. A play method
 * first sets the state's time scale, then goes through ChangeAnimationState, which empties the
 * track and starts the named animation. Initialize has to run before the first attack, since it
 * sets the skin and the pace of the attack animations. Without an animator the play calls do
 * nothing, and an engine error from a skin or animation name is logged, so the battle goes on.
 */
#include "game/battle/UnitAnimationController.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkinLibrary.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace game {

void UnitAnimationController::Initialize(float, float attackSpeed_, const std::string& skin) {
    if (animator) {
        // Each unit family has a skeleton of its own; take the one that holds this skin.
        if (!animator->skeleton().Data().FindSkin(skin))
            if (auto data = engine::SkinLibrary::Find(skin)) animator->SetData(data);
        try {
            animator->skeleton().SetSkin(skin);
        } catch (const engine::Error& e) {
            engine::Log::Error(std::string("UnitAnimationController: ") + e.what());
        }
        // Changing the skin alone can leave the slots with what they showed before; the setup pose
        // makes them take their attachments from the new skin.
        animator->skeleton().SetSlotsToSetupPose();
        animator->Invalidate();
    }
    // A value above 1 is inverted and others are kept: 2 gives 0.5 and 0.8 stays 0.8, so attacks
    // are not sped up past their authored rate.
    attackSpeed = attackSpeed_ > 1 ? 1 / attackSpeed_ : attackSpeed_;
    // The first parameter is ignored: walking plays at normal rate whatever the unit's speed.
    moveSpeed = 1;
}

void UnitAnimationController::ResetAllTriggers() {
    if (animator) animator->state().SetEmptyAnimation(0, 0);
}

void UnitAnimationController::ChangeAnimationState(const char* id, bool loop) {
    if (!animator) return;
    ResetAllTriggers();
    try {
        animator->state().SetAnimation(0, id, loop);
    } catch (const engine::Error& e) {
        engine::Log::Error(std::string("UnitAnimationController: ") + e.what());
    }
    animator->Invalidate();
}

void UnitAnimationController::PlayWalk() {
    if (animator) animator->state().TimeScale(moveSpeed);
    ChangeAnimationState(run, true);
}

void UnitAnimationController::PlayIdle() {
    // The time scale belongs to the whole state and outlasts an animation, so it is set again
    // here; otherwise idle would keep the pace of the last attack.
    if (animator) animator->state().TimeScale(1);
    ChangeAnimationState(idle, true);
}

void UnitAnimationController::PlayDeath() {
    if (animator) animator->state().TimeScale(1);
    ChangeAnimationState(death, false);
}

void UnitAnimationController::PlayAttack() {
    if (animator) animator->state().TimeScale(attackSpeed);
    ChangeAnimationState(engine::Random::Range(0, 10) < 5 ? attack : attack2, false);
}

void UnitAnimationController::PlayDistantAttack() {
    if (animator) animator->state().TimeScale(attackSpeed);
    ChangeAnimationState(distant, false);
}

void UnitAnimationController::PlayEffect() {
    if (effect) effect->SetActive(true);
}

void UnitAnimationController::StopEffect() {
    if (effect) effect->SetActive(false);
}

std::string UnitAnimationController::CurrentAnimation() const {
    return animator ? animator->state().CurrentName(0) : std::string();
}

}  // namespace game

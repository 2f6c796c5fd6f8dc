#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class SkeletonAnimation;
}  // namespace engine

namespace game {

// Drives a unit's skeleton: the skin named by the unit's key and the six animations, each
// started cleanly from its first frame; shows and hides the attack effect.
class UnitAnimationController : public engine::Component {
public:
    static constexpr const char* run = "run";
    static constexpr const char* attack = "attack1";
    static constexpr const char* attack2 = "attack2";
    static constexpr const char* distant = "attack_ARCH";
    static constexpr const char* idle = "idle";
    static constexpr const char* death = "death";

    engine::SkeletonAnimation* animator = nullptr;
    engine::SceneObject* effect = nullptr;
    float attackSpeed = 1;
    float moveSpeed = 1;

    void Initialize(float moveSpeed, float attackSpeed, const std::string& skin);
    void PlayWalk();
    void PlayDeath();
    void PlayAttack();
    void PlayIdle();
    void PlayDistantAttack();
    void ChangeAnimationState(const char* id, bool loop);
    void ResetAllTriggers();
    void PlayEffect();
    void StopEffect();

    // What track 0 plays now ("" for nothing), for tests and the bot.
    std::string CurrentAnimation() const;
};

}  // namespace game

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Unit;

// A bar over the boss of the current world showing its hit points, while it lives. A world
// object of its own, not a child of the boss, so it does not turn when the boss does.
class BossHealthBar : public engine::Component {
public:
    float width = 1.2f, height = 0.12f;
    float above = 1.15f;  // world units over the boss's feet

    // The boss followed now, if any.
    Unit* Boss() const { return boss_.Get(); }
    // The share of hit points the bar shows (0 when there is no boss).
    float Shown() const { return shown_; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Unit* FindBoss();

    engine::Handle<Unit> boss_;
    engine::SceneObject* back_ = nullptr;
    engine::SceneObject* fill_ = nullptr;
    engine::SpriteRenderer* fillArt_ = nullptr;
    float shown_ = 0;
    // Where the bosses stand in the current stage's list, learnt once per list: the bar looks
    // for a boss every frame its world has none alive.
    const void* scannedStage_ = nullptr;
    uint64_t scannedVersion_ = 0;
    std::vector<size_t> bossSlots_;
};

}  // namespace game

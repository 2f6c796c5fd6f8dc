/*
 * Draws two stretched sprites, a dark back and a red fill, at the position of a living boss. The
 * boss is held by a handle and followed until it dies or disappears; only then is the current
 * stage searched for another. With none found, both sprites are hidden.
 */
#include "game/world/BossHealthBar.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitKinds.h"
#include "game/world/Stage.h"
#include "game/world/StageSpawner.h"

namespace game {

void BossHealthBar::OnFirstFrame() {
    auto& engine = GetEngine();
    back_ = &engine.CreateObject("BossHealthBack", &Object());
    auto& backArt = back_->AddComponent<engine::SpriteRenderer>(engine::Sprite{"bar"});
    backArt.color({0.1f, 0.05f, 0.05f, 0.85f});
    backArt.sortingOrder(20000);
    fill_ = &engine.CreateObject("BossHealthFill", &Object());
    fillArt_ = &fill_->AddComponent<engine::SpriteRenderer>(engine::Sprite{"bar"});
    fillArt_->color({0.9f, 0.15f, 0.12f, 1});
    fillArt_->sortingOrder(20001);
    back_->SetActive(false);
    fill_->SetActive(false);
}

Unit* BossHealthBar::FindBoss() {
    const StageSpawner* world = StageSpawner::instance;
    if (!world || world->currentStages.empty()) return nullptr;
    const int32_t i = world->currentStageIndex;
    // An index outside the list, or an empty entry, means no boss.
    if (i < 0 || size_t(i) >= world->currentStages.size() || !world->currentStages[size_t(i)])
        return nullptr;
    const Stage& stage = *world->currentStages[size_t(i)];
    const auto& enemies = stage.GetEnemies();
    // Slots are valid for one stage and one version of its list, so a change in either starts a
    // new scan.
    if (scannedStage_ != &stage || scannedVersion_ != stage.EnemiesVersion()) {
        // A unit's kind never changes, so the list is searched for bosses once.
        scannedStage_ = &stage;
        scannedVersion_ = stage.EnemiesVersion();
        bossSlots_.clear();
        for (size_t slot = 0; slot < enemies.size(); ++slot)
            if (dynamic_cast<BossUnit*>(enemies[slot].Get())) bossSlots_.push_back(slot);
    }
    // Life is checked on each call, since the stored slots say nothing about it; the first living
    // boss in list order wins.
    for (size_t slot : bossSlots_)
        if (Unit* u = enemies[slot].Get(); u && u->IsAlive) return u;
    return nullptr;
}

void BossHealthBar::OnFrame() {
    if (!back_ || !fill_) return;
    Unit* boss = boss_.Get();
    if (!boss || !boss->IsAlive) {
        boss = FindBoss();
        boss_ = engine::Handle<Unit>(boss);
    }
    // Requiring a positive maximum also protects the division below.
    const bool show = boss && boss->IsAlive && boss->MaxHP > 0;
    back_->SetActive(show);
    fill_->SetActive(show);
    if (!show) {
        shown_ = 0;
        return;
    }
    shown_ = std::clamp(boss->CurrentHP / boss->MaxHP, 0.0f, 1.0f);
    const engine::Vec2 at = boss->WorldPosition() + engine::Vec2{0, above};
    back_->Position(at);
    // Larger by 0.06 in both directions, which leaves a rim of 0.03 around a full bar.
    back_->LocalScale({width + 0.06f, height + 0.06f});
    // The fill shrinks towards the left end.
    fill_->Position(at - engine::Vec2{width * (1 - shown_) / 2, 0});
    // At a quarter of 1.2 the fill is 0.3 wide and its centre sits 0.45 to the left, so its left
    // end stays at -0.6. The minimum keeps the scale above zero.
    fill_->LocalScale({std::max(0.001f, width * shown_), height});
}

}  // namespace game

/*
 * Walks a unit's skeleton along an interface path to the portal and hands its data to onEndMove on
 * arrival. Each tween's completion starts the next leg, so control runs through callbacks; only
 * the wait at a closed portal polls every frame. The portal's own switch is here too: a click
 * opens it, and walkers learn of it through IsOpened. The end of a stage destroys the walkers
 * still on their way.
 */
#include "game/world/OrcMover.h"

#include "engine/anim/SkinLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UiPath.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/WaveManager.h"
#include "game/settings/GameSounds.h"
#include "game/world/PortalController.h"
#include "game/world/StageSpawner.h"
#include "vorn/sound/Sound.h"

namespace game {

void OrcMover::Play(const char* animation) {
    if (!animator) return;
    try {
        animator->state().SetAnimation(0, animation, true);
    } catch (const engine::Error& e) {
        // The walk does not depend on the animation, so an error here is logged and the walker
        // keeps moving.
        engine::Log::Error(std::string("OrcMover: ") + e.what());
    }
    animator->Invalidate();
}

void OrcMover::StartMove(const engine::UiPath& path, const UnitData* unit, bool flipX) {
    if (animator && unit) {
        // The skeleton's data is swapped only when it has no skin under the unit's key.
        if (!animator->skeleton().Data().FindSkin(unit->key))
            if (auto data = engine::SkinLibrary::Find(unit->key)) animator->SetData(data);
        try {
            animator->skeleton().SetSkin(unit->key);
        } catch (const engine::Error& e) {
            engine::Log::Error(std::string("OrcMover: ") + e.what());
        }
        // Slots keep their old attachments after a skin change, so they are reset for the new
        // skin's to show.
        animator->skeleton().SetSlotsToSetupPose();
        animator->flipX = flipX;
        animator->Invalidate();
    }
    hasUnit_ = unit != nullptr;
    if (unit) unitData = *unit;
    Play("run");
    rect = &engine::RectTransform::Of(Object());
    points_ = path.PointsFor(*rect);
    MoveToNextPoint(1);
    if (!points_.empty()) portalPosition = points_.back();
    // Paired with the Remove in OnDestroyed; without that the event would call a destroyed walker.
    StageSpawner::onEndStage.Add(this, &OrcMover::OnEndStage);
}

void OrcMover::OnDestroyed() {
    StageSpawner::onEndStage.Remove(this, &OrcMover::OnEndStage);
}

// Points are walked from index 1. With four points and a closed portal, the check hits at i = 2:
// the walker leaves point 1 for a waiting spot and later goes straight to the last point.
void OrcMover::MoveToNextPoint(size_t i) {
    const size_t count = points_.size();
    if (count == i + 2 && !(portalController && portalController->IsOpened())) {
        SetWaitingPosition();
        return;
    }
    if (i >= count) {
        WentToPortal();
        return;
    }
    engine::TweenAnchoredPositionAtSpeed(*rect, points_[i], speed)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, i] { MoveToNextPoint(i + 1); });
}

void OrcMover::SetWaitingPosition() {
    waitingPosition = {engine::Random::Range(-waitingRadius, waitingRadius),
                       engine::Random::Range(60.0f, 370.0f)};
    engine::TweenAnchoredPositionAtSpeed(*rect, waitingPosition, speed)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([this] {
            Play("idle");
            StartRoutine(WaitForOpening());
        });
}

// A missing portalController counts as closed.
engine::Routine OrcMover::WaitForOpening() {
    while (!(portalController && portalController->IsOpened())) co_await engine::NextFrame();
    Play("run");
    MoveToPortal();
}

void OrcMover::MoveToPortal() {
    engine::TweenAnchoredPositionAtSpeed(*rect, portalPosition, speed)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([this] { WentToPortal(); });
}

void OrcMover::WentToPortal() {
    if (hasUnit_) onEndMove.Invoke(unitData);
    Object().Destroy();
}

void OrcMover::OnEndStage() {
    Object().Destroy();
}

// ---- Portal ---------------------------------------------------------------------------------

void PortalController::OpenPortal() {
    opened = true;
    if (portal) portal->SetActive(true);
}

void PortalController::ClosePortal() {
    opened = false;
    if (portal) portal->SetActive(false);
}

void PortalController::Click() {
    // Without a wave manager, or while it refuses, the click does nothing.
    if (canClick && waveManager && waveManager->CanOpen()) {
        OpenPortal();
        Vorn::Sound::PlaySFX(GameSounds::portal_open);
        waveManager->isTutorial = false;
    }
}

void PortalController::SetClick(bool cl) {
    canClick = cl;
    if (waveManager) waveManager->isTutorial = cl;
}

}  // namespace game

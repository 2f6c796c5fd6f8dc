#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/data/UnitData.h"

namespace engine {
class RectTransform;
class SkeletonGraphic;
class UiPath;
}  // namespace engine

namespace game {

class PortalController;

// A walker of the march: follows its barrack's path on the interface, waits in front of the
// closed portal, and becomes a battle orc when it enters the open one.
class OrcMover : public engine::Component {
public:
    float speed = 300;
    float waitingRadius = 230;
    engine::SkeletonGraphic* animator = nullptr;
    UnitData unitData;
    PortalController* portalController = nullptr;
    static inline engine::Event<const UnitData&> onEndMove;
    engine::RectTransform* rect = nullptr;
    engine::Vec2 waitingPosition;
    engine::Vec2 portalPosition;

    void StartMove(const engine::UiPath& path, const UnitData* unit, bool flipX);
    void OnEndStage();

protected:
    void OnDestroyed() override;

private:
    void MoveToNextPoint(size_t i);
    void SetWaitingPosition();
    engine::Routine WaitForOpening();
    void MoveToPortal();
    void WentToPortal();
    void Play(const char* animation);

    std::vector<engine::Vec2> points_;
    bool hasUnit_ = false;
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vorn {

// Reports every cleared world as "stage_clear" with its 1-based number. The scene hands it the
// game's world-cleared event.
class AnalyticsEventsHandler : public engine::Component {
public:
    static constexpr const char* kStageClear = "stage_clear";
    static constexpr const char* kStage = "stage";

    engine::Event<>* _onEndStage = nullptr;

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void OnLevelStartEvent();
    engine::Event<>* subscribed_ = nullptr;
};

}  // namespace Vorn

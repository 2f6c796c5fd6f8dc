#include "vorn/analytics/AnalyticsEventsHandler.h"

#include "vorn/analytics/Analytics.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace Vorn {

void AnalyticsEventsHandler::OnFirstFrame() {
    if (!_onEndStage) return;
    _onEndStage->Add(this, &AnalyticsEventsHandler::OnLevelStartEvent);
    subscribed_ = _onEndStage;
}

void AnalyticsEventsHandler::OnDestroyed() {
    if (subscribed_) subscribed_->Remove(this, &AnalyticsEventsHandler::OnLevelStartEvent);
    subscribed_ = nullptr;
}

void AnalyticsEventsHandler::OnLevelStartEvent() {
    // Raised before the saved world index moves on, so it still names the cleared world.
    EventParameters parameters;
    parameters.Add(kStage, Saves::Int[Key_Save::stage].Value() + 1);
    Analytics::SendEvent(kStageClear, &parameters);
}

}  // namespace Vorn

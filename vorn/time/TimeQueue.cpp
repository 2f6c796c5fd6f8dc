/*
 * Turns the outstanding time requests into a single engine time scale. Adding or removing a
 * request edits the shared list and then works out scale and sound pause afresh, so the result
 * depends on which requests are held. TimeChanger feeds the list with one entry while it is
 * enabled.
 */
#include "vorn/time/TimeQueue.h"

#include <algorithm>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"

namespace Vorn {

const std::vector<std::pair<TimeQueue::TimeType, float>>& TimeQueue::priorityTimeScales() {
    static const std::vector<std::pair<TimeType, float>> table{
        {TimeType::StopAll, 0.0f},  {TimeType::Pause, 0.0f}, {TimeType::PauseSlow, 0.3f},
        {TimeType::GameSlow, 0.5f}, {TimeType::Fast, 2.0f},
    };
    return table;
}

void TimeQueue::AddChange(TimeType timeType) {
    changes_.push_back(timeType);
    UpdateTime();
}

void TimeQueue::RemoveChange(TimeType timeType) {
    auto it = std::find(changes_.begin(), changes_.end(), timeType);
    // Erases a single entry: with Pause held twice, the first removal leaves the game paused.
    if (it != changes_.end()) changes_.erase(it);
    UpdateTime();
}

void TimeQueue::UpdateTime() {
    // Lifted first, since only StopAll sets it again below.
    engine::AudioOutput::GlobalPause(false);
    for (const auto& [type, scale] : priorityTimeScales()) {
        if (std::find(changes_.begin(), changes_.end(), type) == changes_.end()) continue;
        engine::Time::timeScale(scale);
        if (type == TimeType::StopAll) engine::AudioOutput::GlobalPause(true);
        return;
    }
    engine::Time::timeScale(1);
}

void TimeChanger::OnEnabled() {
    if (_enabled) return;
    _enabled = true;
    TimeQueue::AddChange(_timeType);
}

void TimeChanger::OnDisabled() {
    if (!_enabled) return;
    _enabled = false;
    TimeQueue::RemoveChange(_timeType);
}

}  // namespace Vorn

#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace Vorn {

// Every outstanding request to change the speed of game time; the one of highest priority
// decides the engine's time scale, whatever order requests come and go in.
struct TimeQueue {
    enum class TimeType { Fast = 0, PauseSlow = 1, Pause = 2, StopAll = 3, GameSlow = 4 };

    // Highest priority first. StopAll also pauses all sound output.
    static const std::vector<std::pair<TimeType, float>>& priorityTimeScales();
    static const std::vector<TimeType>& timeChanges() { return changes_; }

    static void AddChange(TimeType timeType);
    static void RemoveChange(TimeType timeType);
    static void ResetForTests() { changes_.clear(); }

private:
    static void UpdateTime();
    static inline std::vector<TimeType> changes_;
};

// Holds one time request while enabled.
class TimeChanger : public engine::Component {
public:
    TimeQueue::TimeType _timeType = TimeQueue::TimeType::Pause;
    bool holding() const { return _enabled; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool _enabled = false;
};

}  // namespace Vorn

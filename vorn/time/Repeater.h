#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "vorn/core/Initializable.h"

namespace Vorn {

struct Key_Repeat {
    static constexpr const char* one_second = "one_second";
};

// Named periodic timers on real time. A timer ticks at most once a frame; after a long frame
// ticks are dropped rather than caught up.
class Repeater : public Initializable {
public:
    class RepeatInfo {
    public:
        RepeatInfo(std::string key, float timeInterval, float timeLeft)
            : _key(std::move(key)), _timeInterval(timeInterval), _timeLeft(timeLeft) {}

        const std::string& key() const { return _key; }
        float timeLeft() const { return _timeLeft; }
        engine::Event<> onUpdate;

        void SpendTime(float time);

    private:
        std::string _key;
        float _timeInterval;
        float _timeLeft;
    };

    std::vector<RepeatInfo> _handlers;
    static std::map<std::string, RepeatInfo*> handlers;

    void Initialize() override;

protected:
    void OnFrame() override;
    void OnDestroyed() override;
};

// Announces how long the game was closed at the end of the boot, and one second of passed
// time at every tick of the one-second repeater, keeping the saved "lt" current.
class RealTime : public engine::Component {
public:
    static engine::Event<float> onTimePassed;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void BootEnd();
    void OneSecond() { PassTime(1); }
    static void PassTime(double time);

    Repeater::RepeatInfo* subscribed_ = nullptr;
};

}  // namespace Vorn

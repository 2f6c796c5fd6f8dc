/*
 * Counts down named timers each frame and turns the one-second timer into a stream of passed time.
 * Repeater::Initialize publishes pointers to its timers in the static map, and RealTime looks its
 * timer up there once the boot has ended, so the timers must be registered by then. The pointers
 * lead into the _handlers vector, which must not grow or be reassigned afterwards.
 */
#include "vorn/time/Repeater.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "vorn/core/Startup.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace Vorn {

std::map<std::string, Repeater::RepeatInfo*> Repeater::handlers;
engine::Event<float> RealTime::onTimePassed;

void Repeater::RepeatInfo::SpendTime(float time) {
    _timeLeft -= time;
    // Reaching exactly 0 does not tick yet. The overshoot is discarded: with interval 1 and 0.25
    // left, a 3.5 s frame gives -3.25, one tick and a full 1 s to wait.
    if (_timeLeft < 0) {
        _timeLeft = _timeInterval;
        onUpdate.Invoke();
    }
}

void Repeater::Initialize() {
    for (auto& info : _handlers) {
        if (handlers.count(info.key()))
            throw engine::DuplicateKeyError("Repeater: the key \"" + info.key() +
                                            "\" is used twice");
        handlers[info.key()] = &info;
    }
    InitCompleted();
}

void Repeater::OnFrame() {
    const float dt = engine::Time::unscaledDeltaTime();
    for (auto& info : _handlers) info.SpendTime(dt);
}

void Repeater::OnDestroyed() {
    for (auto& info : _handlers) {
        auto it = handlers.find(info.key());
        // A repeater refused for a duplicate key must not remove the entry of the one that holds
        // it.
        if (it != handlers.end() && it->second == &info) handlers.erase(it);
    }
}

void RealTime::OnCreated() {
    if (Startup::loaded())
        BootEnd();
    else
        Startup::onLoaded.Add(this, &RealTime::BootEnd);
}

void RealTime::OnDestroyed() {
    Startup::onLoaded.Remove(this, &RealTime::BootEnd);
    if (subscribed_) {
        // Searched by address because the repeater may be destroyed first, which drops its entries
        // and leaves subscribed_ dangling.
        for (auto& [key, info] : Repeater::handlers)
            if (info == subscribed_) info->onUpdate.Remove(this, &RealTime::OneSecond);
        subscribed_ = nullptr;
    }
}

void RealTime::BootEnd() {
    Startup::onLoaded.Remove(this, &RealTime::BootEnd);
    // Read before PassTime, which overwrites the stored time.
    const std::string stored = Saves::String[Key_Save::last_time].Value();
    double elapsed = 0;
    if (auto then = engine::ParseDateTimeInvariant(stored)) {
        const engine::DateTime now = engine::GetClock().UtcNow();
        elapsed = engine::SecondsBetween(*then, now);
        // A clock that was ahead once (or a save from one) says nothing about the absence.
        if (elapsed < 0)
            engine::Log::Info("RealTime: the stored time \"" + stored +
                              "\" is ahead of the clock (" + engine::FormatDateTimeInvariant(now) +
                              " UTC); counting it as now.");
    } else {
        // A time we cannot read says nothing about the absence: count none, keep going.
        engine::Log::Error("RealTime: the stored time \"" + stored +
                           "\" does not parse; offline time counts as 0.");
    }
    // Announced before subscribing, so listeners hear the absence ahead of the first one-second
    // tick.
    PassTime(elapsed);
    auto it = Repeater::handlers.find(Key_Repeat::one_second);
    if (it == Repeater::handlers.end())
        throw engine::KeyNotFoundError("RealTime: no repeater with the key \"" +
                                       std::string(Key_Repeat::one_second) + "\"");
    subscribed_ = it->second;
    subscribed_->onUpdate.Add(this, &RealTime::OneSecond);
}

void RealTime::PassTime(double time) {
    Saves::String[Key_Save::last_time].Value(
        engine::FormatDateTimeInvariant(engine::GetClock().UtcNow()));
    onTimePassed.Invoke(time < 0 ? 0.0f : float(time));
}

}  // namespace Vorn

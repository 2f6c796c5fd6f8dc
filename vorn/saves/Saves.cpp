#include "vorn/saves/Saves.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/PrefsStore.h"
#include "engine/record/Journal.h"
#include "engine/record/StateHash.h"
#include "vorn/core/Core.h"
#include "vorn/core/Startup.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/SaveCreator.h"

namespace Vorn {

namespace {

const engine::journal::Kind kSteadyAutosave("autosave-steady", "b",
                                            [](const engine::journal::Fields& f) {
                                                Autosave::CountOnSteadyClock(f[0] == "1");
                                            });

// The save text as it would be committed now.
const engine::StatePart kSave("save", [](engine::StateHasher& h) {
    if (Saves::Initialized()) h.Text(SaveStore::Data::Get());
});

}  // namespace

engine::Event<> Saves::onDeleted;
engine::Event<bool> Saves::onCommited;
Saves* Saves::instance = nullptr;

bool Saves::Initialized() {
    return instance && instance->supportedService() && instance->supportedService()->initialized();
}

SaveService* Saves::service() {
    // Null without a manager or when its service is not a SaveService; Commit turns that null into
    // an exception.
    return instance ? dynamic_cast<SaveService*>(instance->supportedService()) : nullptr;
}

void Saves::OnInitialized() {
    instance = this;
    std::string text = service()->GetData();
    Log(Core::Message::Initialized(managerName()) + " Data: \n" + text);
    // Each entry that reads is kept; the items of those that do not start from their
    // defaults, and the whole text stays where no commit writes, so nothing the player had
    // is lost.
    const std::vector<std::string> leftOut = Data::Salvage(text);
    if (!leftOut.empty()) {
        const std::string prefix = Core::Prefix(managerName());
        // A text of garbage could be millions of entries: the first ones tell the story.
        for (size_t i = 0; i < leftOut.size() && i < kMaxLoggedLeftOut; ++i)
            engine::Log::Error(prefix + "The stored save does not load whole: " + leftOut[i] +
                               "; what it held starts from the defaults.");
        std::optional<std::string> key = KeepRejected(text);
        engine::Log::Error(
            prefix + std::to_string(leftOut.size()) + " part(s) of the stored save left out. " +
            (key ? "The whole text is kept under the preferences key \"" + *key + "\"."
                 : "The whole text (" + std::to_string(text.size()) +
                       " bytes) is too long to keep."));
    }
    if (!text.empty() && !Data::Bool.Contains(Key_Save::utc_times)) MoveTimesToUtc();
    SaveCreator::Create(_startValues, _globalParameters);
}

// Every text in the date form is a moment the game saw. Written in local wall time, it is
// read with the zone's rules of today: a save made in another zone is off by the difference,
// once.
void Saves::MoveTimesToUtc() {
    const engine::TimeZone& zone = engine::GetTimeZone();
    std::vector<std::pair<std::string, std::string>> moved;
    for (const auto& [key, value] : Data::String) {
        const auto local = engine::ParseDateTimeInvariant(value);
        if (!local) continue;
        try {
            moved.emplace_back(key, engine::FormatDateTimeInvariant(engine::ToUtc(*local, zone)));
        } catch (const engine::OverflowError&) {
            // A time at the end of the calendar stays as it is; no offset makes it sensible.
        }
    }
    for (const auto& [key, utc] : moved) {
        engine::Log::Info(Core::Prefix("Vorn Saves") + "the saved time " + key + " \"" +
                          *Data::String.Find(key) + "\" was local; in UTC it is \"" + utc + "\".");
        Data::String.Set(key, utc);
    }
}

std::optional<std::string> Saves::KeepRejected(const std::string& text) {
    if (text.size() > kMaxRejectedBytes) return std::nullopt;
    auto& prefs = engine::Prefs();
    std::string key = kRejectedKey;
    // Takes the first free key so that earlier rejected texts survive: data_rejected, then
    // data_rejected_2, then data_rejected_3.
    for (int n = 2; prefs.HasKey(key); ++n)
        key = std::string(kRejectedKey) + "_" + std::to_string(n);
    prefs.SetString(key, text);
    prefs.Flush();
    return key;
}

void Saves::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void Saves::Commit(OnCommited callback) {
    SaveService* s = service();
    if (!s)
        throw engine::InvalidOperationError(Core::Prefix("Vorn Saves") +
                                            "Commit before the saves are initialised.");
    Saves* manager = instance;
    // The text is built here, so later changes wait for the next commit. The manager may be gone
    // when the result arrives, so its pointer is compared with `instance` before it is used.
    s->Commit(Data::Get(), [manager, callback](bool success) {
        if (callback) callback(success);
        onCommited.Invoke(success);
        if (instance == manager && manager)
            manager->Log(success ? "Saves commited." : "Saves not commited.");
    });
}

void Saves::Delete() {
    if (!instance)
        throw engine::InvalidOperationError(Core::Prefix("Vorn Saves") +
                                            "Delete before the saves are initialised.");
    reseting = true;
    try {
        SaveCreator::Create(instance->_startValues, instance->_globalParameters);
    } catch (...) {
        // A flag left set would make later Create calls overwrite loaded values.
        reseting = false;
        throw;
    }
    reseting = false;
    Saves* manager = instance;
    Commit([manager](bool success) {
        if (success && instance == manager) manager->Log("Saves deleted.");
    });
    // The reset raises no item's onChanged, so this event tells listeners that the values were
    // replaced, whatever the commit reports.
    onDeleted.Invoke();
}

void Saves::ResetForTests() {
    instance = nullptr;
    onDeleted.Clear();
    onCommited.Clear();
    SaveStore::ResetForTests();
}

void Autosave::CountOnSteadyClock(bool on) {
    if (!engine::journal::Take(kSteadyAutosave.name(),
                               [&] { return engine::journal::Fields{on ? "1" : "0"}; }))
        return;
    wallClock = on ? std::function<double()>(engine::FrameSteadySeconds) : nullptr;
}

void Autosave::OnFrame() {
    if (!Startup::loaded()) return;
    if (wallClock) {
        const double now = wallClock();
        if (!lastWallCommit_) lastWallCommit_ = now;  // counted from the boot's end
        if (now - *lastWallCommit_ < _autosaveTimeInterval) return;
        lastWallCommit_ = now;
        Saves::Commit();
        return;
    }
    _timeToAutosave -= engine::Time::unscaledDeltaTime();
    if (_timeToAutosave < 0) {
        // Restarts from the full interval and drops the overshoot: 0.01 left minus a 0.03 frame
        // gives -0.02, then 1 again.
        _timeToAutosave = _autosaveTimeInterval;
        Saves::Commit();
    }
}

void Autosave::OnFocus(bool hasFocus) {
    if (!hasFocus) CommitIfBooted();
}

void Autosave::OnPause(bool paused) {
    if (paused) CommitIfBooted();
}

void Autosave::CommitIfBooted() {
    if (Startup::loaded()) Saves::Commit();
}

}  // namespace Vorn

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "vorn/core/Manager.h"
#include "vorn/saves/SaveService.h"
#include "vorn/saves/SaveStore.h"
#include "vorn/saves/StartSaveValues.h"

namespace Vorn {

// The saves manager: loads the save text at boot, creates every item with its default, and
// commits the store's text to the chosen back-end on request.
class Saves : public Manager, public SaveStore {
public:
    using OnCommited = std::function<void(bool success)>;
    // The preferences key prefix under which a save text that did not load is kept.
    static constexpr const char* kRejectedKey = "data_rejected";
    // A rejected text longer than this is not kept: no save of ours comes near it, and a copy
    // that size would push the preferences past what they may hold, so no commit could land.
    static constexpr size_t kMaxRejectedBytes = 1 << 20;
    // The parts of a stored save left out that the boot names one by one in the log.
    static constexpr size_t kMaxLoggedLeftOut = 20;

    static engine::Event<> onDeleted;
    static engine::Event<bool> onCommited;

    const StartSaveValues* _startValues = nullptr;
    const SavedParameterKeys* _globalParameters = nullptr;

    static Saves* instance;
    static bool Initialized();
    static void Commit(OnCommited onCommited = nullptr);
    static void Delete();

    std::string managerName() const override { return "Vorn Saves"; }

    // Forgets the manager and every saved value (tests boot many times in one process).
    static void ResetForTests();

protected:
    void OnInitialized() override;
    void OnDestroyed() override;

private:
    static SaveService* service();
    // Moves the times of a save written in local wall time to UTC.
    static void MoveTimesToUtc();
    // The key the text is kept under, or none when it is too long to keep.
    static std::optional<std::string> KeepRejected(const std::string& text);
};

// Commits the saves every few seconds of real time and when the application loses focus,
// pauses or quits, once the boot has ended.
class Autosave : public engine::Component {
public:
    float _autosaveTimeInterval = 1;
    float _timeToAutosave = 0;

    // Where set, the interval is counted on this clock (seconds) instead of the frames' real
    // time: a headless run steps simulated seconds far faster than they pass, and would
    // commit (write, flush, rename) thousands of times a minute.
    static inline std::function<double()> wallClock;
    // Counts the interval on the steady seconds of the frames (engine::FrameSteadySeconds), or
    // again on the frames' real time; a record keeps the choice, which the driver makes.
    static void CountOnSteadyClock(bool on);

protected:
    void OnFirstFrame() override { _timeToAutosave = _autosaveTimeInterval; }
    void OnFrame() override;
    void OnFocus(bool hasFocus) override;
    void OnPause(bool paused) override;
    void OnQuit() override { CommitIfBooted(); }

private:
    static void CommitIfBooted();
    std::optional<double> lastWallCommit_;
};

}  // namespace Vorn

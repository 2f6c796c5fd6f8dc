/*
 * Runs a refresh of the sheets from request to hand-over. LoadData stores the two callbacks,
 * RequestData indexes the sheets by key and starts one fetch routine for each plus a waiting one,
 * and WaitData passes the arrived tables to the loadables and reports the outcome. The callbacks
 * are static, so a further LoadData call replaces those of the call before it.
 */
#include "vorn/tables/GoogleTables.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"

namespace Vorn {

GoogleTables* GoogleTables::instance = nullptr;
std::function<void(bool)> GoogleTables::onSuccess;

void GoogleTables::Initialize() {
    instance = this;
    InitCompleted();
}

void GoogleTables::OnDestroyed() {
    // The test keeps a manager that is destroyed late from clearing a newer one's registration.
    if (instance == this) instance = nullptr;
}

void GoogleTables::ResetForTests() {
    instance = nullptr;
    onSuccess = nullptr;
    onFailure_ = nullptr;
}

void GoogleTables::LoadData(std::function<void(bool)> success,
                            std::function<void(const std::string&)> onFailure) {
    if (!instance)
        throw engine::InvalidOperationError(
            "GoogleTables: refresh before the table manager is initialised");
    onSuccess = std::move(success);
    onFailure_ = std::move(onFailure);
    instance->RequestData();
}

void GoogleTables::RequestData() {
    // Every sheet is checked before any is asked for: a bad setting fetches nothing.
    tables.clear();
    for (auto& table : _tables) {
        if (tables.count(table.key()))
            throw engine::DuplicateKeyError("GoogleTables: the sheet key \"" + table.key() +
                                            "\" is used twice");
        table.CheckIdentifiers();
        // The map points into _tables, so that vector must not grow or be reordered while the map
        // is in use.
        tables[table.key()] = &table;
    }
    // The fetches start ahead of the waiting routine: each clears its table's accepted flag as it
    // begins, and WaitData would take a flag left by an earlier refresh for an arrival.
    for (auto& table : _tables) StartRoutine(table.RequestData());
    StartRoutine(WaitData());
}

engine::Routine GoogleTables::WaitData() {
    bool ready = false, dataError = false;
    while (!ready) {
        ready = true;
        dataError = false;
        for (const auto& table : _tables) {
            if (!table.dataAccepted())
                ready = false;
            else if (table.error())
                dataError = true;
        }
        co_await engine::NextFrame();
    }
    // This lambda ends by throwing, so nothing after a call to it runs; the caller's callback
    // hears the message first.
    auto fail = [](const std::string& message) {
        if (onFailure_) onFailure_(message);
        throw engine::Error(message);
    };
    // One failed sheet keeps every loadable from running, even those that do not read it.
    if (dataError) fail("Table data error!");
    for (auto* loadable : _loadables) {
        try {
            if (loadable) loadable->LoadData(tables);
        } catch (const std::exception& e) {
            // Any loader failure, not only ours, must reach the caller or it waits forever.
            fail(e.what());
        }
    }
    if (onSuccess) onSuccess(true);
    // Completion is reported again, so whatever waits on the tables hears of the new data.
    if (initialized()) {
        OnInitialized();
        onInitialized.Invoke();
    } else {
        InitCompleted();
    }
}

int32_t GoogleTables::GetTableIndex(const std::string& tableKey) const {
    // The first match wins; -1 stands for no match, which OpenTableURL turns into an exception.
    for (size_t i = 0; i < _tables.size(); ++i)
        if (_tables[i].key() == tableKey) return int32_t(i);
    return -1;
}

std::vector<std::string> GoogleTables::GetTableNames() const {
    std::vector<std::string> names;
    for (const auto& t : _tables) names.push_back(t.key());
    return names;
}

bool GoogleTables::OpenTableURL() const {
    int32_t index = GetTableIndex(_openTable);
    if (index < 0)
        throw engine::IndexOutOfRangeError("GoogleTables: no sheet \"" + _openTable + "\"");
    return engine::OpenUrl(_tables[size_t(index)].checkUrl());
}

}  // namespace Vorn

#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vorn/core/Initializable.h"
#include "vorn/tables/LoadableFromTable.h"

namespace Vorn {

// The table manager. At boot it completes at once and fetches nothing: the data assets keep
// what the last refresh gave them. A refresh (a developer action) fetches every sheet at once,
// waits for all of them and hands the tables to the loadables in order.
class GoogleTables : public Initializable {
public:
    bool _requestDataBeforeStart = false;
    std::vector<Table> _tables;
    std::vector<LoadableFromTable*> _loadables;
    std::string _openTable;

    std::map<std::string, Table*> tables;
    static GoogleTables* instance;
    static std::function<void(bool)> onSuccess;

    void Initialize() override;
    // The refresh. A failure (a sheet that did not arrive, a loadable that does not accept its
    // table) ends it with an error logged and onSuccess not called; onFailure, when given,
    // hears the message (the developer tool uses it).
    static void LoadData(std::function<void(bool)> success,
                         std::function<void(const std::string&)> onFailure = nullptr);

    int32_t GetTableIndex(const std::string& tableKey) const;
    std::vector<std::string> GetTableNames() const;
    // Opens the sheet named by _openTable in the browser; engine::IndexOutOfRangeError when
    // no sheet has that key.
    bool OpenTableURL() const;

    static void ResetForTests();

protected:
    void OnDestroyed() override;

private:
    void RequestData();
    engine::Routine WaitData();
    static inline std::function<void(const std::string&)> onFailure_;
};

}  // namespace Vorn

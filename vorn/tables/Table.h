#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace Vorn {

// One sheet of the spreadsheet service: its key, document and sheet identifiers, the two
// addresses built from them, the fetch routine and the cells the last good fetch produced.
class Table {
public:
    static constexpr const char* editorName = "Vorn-Table";

    Table() = default;
    Table(std::string key, std::string webId, std::string gid)
        : _key(std::move(key)), _webId(std::move(webId)), _gid(std::move(gid)) {}

    // The service's base address (scheme and host); a setting, the same for every sheet.
    static const std::string& BaseUrl();
    static void BaseUrl(std::string url);
    // Limits of every fetch, the same for every sheet.
    struct FetchLimits {
        double timeoutSeconds = 30;
        size_t maxBytes = 16u << 20;
        int maxRedirects = 10;
    };
    static FetchLimits& Limits();
    static std::string checkUrlTemplate();
    static std::string loadUrlTemplate();

    const std::string& key() const { return _key; }
    const std::string& webId() const { return _webId; }
    const std::string& gid() const { return _gid; }
    bool dataAccepted() const { return dataAccepted_; }
    bool error() const { return error_; }
    // The HTTP client's text for the last failed fetch.
    const std::string& errorText() const { return errorText_; }

    std::string checkUrl() const;
    std::string loadUrl() const;
    // Throws engine::FormatError naming the sheet when the key or an identifier is empty or
    // holds anything but ASCII letters, digits, '-' and '_', so no setting can change which
    // address is asked (or, for the key, which file a tool writes).
    void CheckIdentifiers() const;

    bool HasCells() const { return cells_.has_value(); }
    // Sets the cells from CSV text, as a fetch does (for tables kept as files). One final line
    // feed ends the last row; Csv() keeps the text as given.
    void SetCsv(std::string_view csv);
    const std::string& Csv() const { return csv_; }

    // The cell at (row, column); engine::IndexOutOfRangeError outside the grid.
    const std::string& Get(int32_t row, int32_t column) const;
    // Whether the cell exists (rows may be shorter than the header).
    bool Has(int32_t row, int32_t column) const;
    int32_t rows() const;     // the index of the last row
    int32_t columns() const;  // the cells of row 0
    int32_t RowLength(int32_t row) const;

    // Parses a cell by the one number convention; engine::FormatError names the table, row,
    // column and cell when it does not parse.
    float ParseFloat(int32_t row, int32_t column) const;
    int32_t ParseInt(int32_t row, int32_t column) const;

    // The fetch routine: the caller runs it (on a component) and it ends a frame after the
    // transfer has finished.
    engine::Routine RequestData();

private:
    const std::vector<std::vector<std::string>>& Cells() const;

    std::string _key, _webId, _gid;
    bool dataAccepted_ = false;
    bool error_ = false;
    std::string errorText_;
    std::string csv_;
    std::optional<std::vector<std::vector<std::string>>> cells_;
};

// Tables by key, as loaders receive them.
using TableMap = std::map<std::string, Table*>;

// The table of that key; engine::KeyNotFoundError when there is none.
const Table& GetTable(const TableMap& allTables, const std::string& key);

// Tolerant cell readers: -1 for an empty or negative cell, 0 (and an error line) for a cell
// that does not parse.
struct Table_Extensions {
    static float GetFloat(const Table& table, int32_t row, int32_t column);
    static int32_t GetInt(const Table& table, int32_t row, int32_t column);
};

}  // namespace Vorn

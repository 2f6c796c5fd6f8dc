// CSV text and the tables made of it: any text parses; the rows and cells keep what the
// parser promises; every reader of a table either answers or fails with an engine::Error.
#include <string>

#include "engine/core/Errors.h"
#include "fuzz/FuzzSupport.h"
#include "vorn/tables/CsvParcer.h"
#include "vorn/tables/Table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view csv(reinterpret_cast<const char*>(data), size);
    const auto rows = Vorn::CsvParcer::Parce(csv);

    // One row per line feed outside quotes, plus the last; quotes never reach a cell; nothing
    // else is lost or added: the cells hold every byte that is not a quote or a separator.
    size_t feeds = 0, commas = 0, quotes = 0;
    bool quoted = false;
    for (char c : csv) {
        if (c == '"') {
            quoted = !quoted;
            ++quotes;
        } else if (c == '\n' && !quoted) {
            ++feeds;
        }
    }
    if (rows.size() != feeds + 1) fuzz::Fail("row count", std::string(csv));
    size_t cellBytes = 0, cells = 0;
    for (const auto& row : rows) {
        if (row.empty()) fuzz::Fail("a row without cells", std::string(csv));
        cells += row.size();
        for (const auto& cell : row) {
            if (cell.find('"') != std::string::npos) fuzz::Fail("a quote in a cell", cell);
            cellBytes += cell.size();
        }
    }
    commas = cells - rows.size();
    if (cellBytes + quotes + commas + feeds != csv.size())
        fuzz::Fail("cells do not account for the text", std::string(csv));

    // A table drops one final line feed, as the game's loader does for files.
    Vorn::Table table("Fuzz", "doc", "0");
    table.SetCsv(csv);
    std::string_view sheet = csv;
    if (!sheet.empty() && sheet.back() == '\n') sheet.remove_suffix(1);
    const auto tableRows = Vorn::CsvParcer::Parce(sheet);
    const int32_t last = table.rows();
    if (last != int32_t(tableRows.size()) - 1) fuzz::Fail("rows()", std::string(csv));
    if (table.columns() != int32_t(tableRows[0].size())) fuzz::Fail("columns()", std::string(csv));
    // The tolerant readers on a bounded number of cells, and just outside every row.
    int budget = 2000;
    for (int32_t r = 0; r <= last && budget > 0; ++r) {
        const int32_t n = table.RowLength(r);
        for (int32_t c = -1; c <= n && budget > 0; ++c, --budget) {
            const bool inside = c >= 0 && c < n;
            if (table.Has(r, c) != inside)
                fuzz::Fail("Has() disagrees with the row", std::string(csv));
            try {
                if (table.Get(r, c) != tableRows[size_t(r)][size_t(c)]) fuzz::Fail("Get()", "");
                (void)Vorn::Table_Extensions::GetFloat(table, r, c);
                (void)Vorn::Table_Extensions::GetInt(table, r, c);
                try {
                    (void)table.ParseFloat(r, c);
                } catch (const engine::FormatError&) {
                }
                try {
                    (void)table.ParseInt(r, c);
                } catch (const engine::FormatError&) {
                }
                if (!inside) fuzz::Fail("a cell outside the row was read", "");
            } catch (const engine::IndexOutOfRangeError&) {
                if (inside) fuzz::Fail("a cell inside the row failed", "");
            }
        }
    }
    return 0;
}

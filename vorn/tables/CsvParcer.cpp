/*
 * Splits CSV text in two passes: first into rows at the line feeds outside quotes, then each row
 * into cells at the commas outside quotes. The first pass leaves the quote characters in the row
 * text because the second needs them to tell which commas are grouped.
 */
#include "vorn/tables/CsvParcer.h"

namespace Vorn {

std::vector<std::string> CsvParcer::SplitToRows(std::string_view csvData) {
    std::vector<std::string> rows;
    std::string current;
    bool quoted = false;
    for (char c : csvData) {
        if (c == '\n' && !quoted) {
            rows.push_back(std::move(current));
            current.clear();
            continue;
        }
        current.push_back(c);
        if (c == '"') quoted = !quoted;
    }
    // Pushed even when empty, so empty text gives one row, which SplitToWords turns into one empty
    // cell.
    rows.push_back(std::move(current));
    return rows;
}

CsvParcer::Row CsvParcer::SplitToWords(std::string_view csvRowData) {
    Row cells;
    std::string current;
    bool quoted = false;
    for (char c : csvRowData) {
        if (c == '"') {
            // A doubled quote just toggles twice, so "a""b" gives ab.
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells.push_back(std::move(current));
            current.clear();
            quoted = false;
        } else {
            current.push_back(c);
        }
    }
    cells.push_back(std::move(current));
    return cells;
}

std::vector<CsvParcer::Row> CsvParcer::Parce(std::string_view csvData) {
    std::vector<Row> out;
    for (const auto& row : SplitToRows(csvData)) out.push_back(SplitToWords(row));
    return out;
}

}  // namespace Vorn

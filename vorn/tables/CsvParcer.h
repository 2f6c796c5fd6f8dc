#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vorn {

// Turns the CSV export of a sheet into rows of cells. Quotes group commas and line feeds into
// one cell and are dropped; nothing is trimmed; a carriage return is an ordinary character.
struct CsvParcer {
    using Row = std::vector<std::string>;

    static std::vector<Row> Parce(std::string_view csvData);

private:
    static std::vector<std::string> SplitToRows(std::string_view csvData);
    static Row SplitToWords(std::string_view csvRowData);
};

}  // namespace Vorn

/*
 * Feeds sheet texts to CsvParcer::Parce and compares the complete grid, including empty cells and
 * rows of uneven length.
 */
#include "vorn/tables/CsvParcer.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct CsvCase {
    const char* name;
    std::string csv;
    Rows rows;
};

TEST(CsvParcerTest, ParcesEveryShapeOfSheetText) {
    // A quote flips between inside and outside wherever it stands and is dropped: in a"b,c"d,e the
    // first comma is inside and stays, the second splits, giving "ab,cd" and "e". The empty last
    // row after a final line feed belongs to this parser alone; Table removes it.
    const std::vector<CsvCase> cases = {
        {"two rows", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"trailing line feed gives an empty last row", "a,b\n", {{"a", "b"}, {""}}},
        {"empty text is one empty cell", "", {{""}}},
        {"quoted comma stays in the cell", "\"x,y\",z", {{"x,y", "z"}}},
        {"quoted line feed stays in the cell", "\"line1\nline2\",z", {{"line1\nline2", "z"}}},
        {"doubled quotes vanish", "\"say \"\"hi\"\"\"", {{"say hi"}}},
        {"carriage return stays at the row's end", "a,b\r\nc,d", {{"a", "b\r"}, {"c", "d"}}},
        {"only commas", ",,", {{"", "", ""}}},
        {"blank line in the middle", "a\n\nb", {{"a"}, {""}, {"b"}}},
        {"no trimming", " a , b ", {{" a ", " b "}}},
        {"quote inside a cell flips too", "a\"b,c\"d,e", {{"ab,cd", "e"}}},
        {"unclosed quote swallows the rest", "\"a,b\nc", {{"a,b\nc"}}},
        {"rows keep their own lengths", "a,b,c\nd\n,e", {{"a", "b", "c"}, {"d"}, {"", "e"}}},
        {"utf-8 passes through", "ключ,değer", {{"ключ", "değer"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Vorn::CsvParcer::Parce(c.csv), c.rows) << c.name;
}

}  // namespace

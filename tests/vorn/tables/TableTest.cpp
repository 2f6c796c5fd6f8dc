/*
 * Checks a Table in three parts: the grid made from CSV text, the addresses and identifiers of its
 * sheet, and the fetch that fills it. The grid tests hand the text over with SetCsv and need no
 * network. The fetch tests start RequestData as a routine on a component and step frames until
 * dataAccepted, after which error tells whether the cells were replaced. Base address and size
 * limit are process-wide, so tests that change them put them back.
 */
#include "vorn/tables/Table.h"

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

using testing_support::LoopbackHttpServer;

namespace {

// Goes through SetCsv, so the document "D" and sheet "7" merely fill the constructor and nothing
// is requested.
Vorn::Table MakeTable(const std::string& csv, const std::string& key = "K") {
    Vorn::Table table(key, "D", "7");
    table.SetCsv(csv);
    return table;
}

// The base address is process-wide; every test leaves it as it found it.
class BaseUrlGuard {
public:
    BaseUrlGuard() : saved_(Vorn::Table::BaseUrl()) {}
    // Restoring in the destructor also covers a test that an ASSERT ends early.
    ~BaseUrlGuard() { Vorn::Table::BaseUrl(saved_); }

private:
    std::string saved_;
};

}  // namespace

TEST(TableTest, RowsIsTheLastRowIndexAndColumnsTheHeaderLength) {
    const auto table = MakeTable("a,b,c,d\ne\nf,g");
    // Three lines give 2, because rows is the index of the last row and not a count. A loop over
    // the data rows runs from 1 up to and including rows.
    EXPECT_EQ(table.rows(), 2);
    // The width is taken from the header alone, so a column below it may still lie outside a
    // shorter row; RowLength or Has tells.
    EXPECT_EQ(table.columns(), 4);
    EXPECT_EQ(table.RowLength(1), 1) << "short rows are not padded";
    EXPECT_EQ(table.Get(2, 1), "g");
}

TEST(TableTest, CellsOutsideTheGridAreIndexErrorsNamingTheTable) {
    const auto table = MakeTable("a,b,c,d\ne,f");
    // The last three are the upper edges: column 4 is past the header, column 2 is within the
    // header but past the two cells of row 1, and row 2 is past the last row.
    const std::vector<std::pair<int, int>> outside = {{-1, 0}, {0, -1}, {0, 4}, {1, 2}, {2, 0}};
    for (auto [row, column] : outside) {
        try {
            table.Get(row, column);
            ADD_FAILURE() << row << "," << column << " did not fail";
        } catch (const engine::IndexOutOfRangeError& e) {
            EXPECT_NE(std::string(e.what()).find("Table K"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(table.Has(row, column));
    }
    EXPECT_TRUE(table.Has(1, 1));
}

TEST(TableTest, ATableNeverFetchedHasNoGrid) {
    const Vorn::Table table("K", "D", "7");
    EXPECT_FALSE(table.HasCells());
    // Having no grid differs from a grid with just a header row, for which rows returns 0 without
    // throwing.
    EXPECT_THROW(table.rows(), engine::Error);
    EXPECT_THROW(table.columns(), engine::Error);
    EXPECT_THROW(table.Get(0, 0), engine::Error);
}

TEST(TableTest, AddressesAreBuiltFromBaseDocumentAndSheet) {
    BaseUrlGuard guard;
    const Vorn::Table table("K", "D", "7");
    EXPECT_EQ(table.loadUrl(), "https://docs.google.com/spreadsheets/d/D/export?format=csv&gid=7");
    EXPECT_EQ(table.checkUrl(), "https://docs.google.com/spreadsheets/d/D/edit#gid=7");

    // The table was made before this change and still follows it, so addresses are put together on
    // each call. The final slash of the base is not doubled.
    Vorn::Table::BaseUrl("http://127.0.0.1:8080/");
    EXPECT_EQ(table.loadUrl(), "http://127.0.0.1:8080/spreadsheets/d/D/export?format=csv&gid=7");
    EXPECT_EQ(table.checkUrl(), "http://127.0.0.1:8080/spreadsheets/d/D/edit#gid=7");
}

TEST(TableTest, IdentifiersHoldOnlyLettersDigitsDashAndUnderscore) {
    struct Case {
        std::string key, webId, gid;
        bool ok;
    };
    // Document and sheet go into an address, where a slash, "?", "&" or "#" would change what is
    // requested. The key must also serve as a file name, which rules out "../K" and "K.csv".
    const std::vector<Case> cases = {
        {"localization_main", "1AbC-x_9", "0", true},
        {"Enemies", "D", "123456789", true},
        {"K", "", "7", false},
        {"K", "D", "", false},
        {"", "D", "7", false},
        {"K", "D/../x", "7", false},
        {"K", "D", "7&gid=8", false},
        {"K", "D?x", "7", false},
        {"K", "D", "7#", false},
        {"K", "a b", "7", false},
        {"K", "D", "7\n", false},
        {"K", "d\xc3\xa9", "7", false},  // é
        {"../K", "D", "7", false},
        {"K.csv", "D", "7", false},
    };
    for (const auto& c : cases) {
        // The constructor takes any text; it is CheckIdentifiers that throws.
        const Vorn::Table table(c.key, c.webId, c.gid);
        if (c.ok) {
            EXPECT_NO_THROW(table.CheckIdentifiers()) << c.key << " " << c.webId << " " << c.gid;
        } else {
            try {
                table.CheckIdentifiers();
                ADD_FAILURE() << c.key << " " << c.webId << " " << c.gid << " was accepted";
            } catch (const engine::FormatError& e) {
                EXPECT_NE(std::string(e.what()).find("Sheet"), std::string::npos) << e.what();
            }
        }
    }
}

TEST(TableTest, StrictParsersNameTableRowColumnAndCell) {
    // Numbers in the messages are zero-based and count the header as row 0, so "oops" on the third
    // line is reported as row 2, column 1.
    const auto table = MakeTable("h,h\nx,1.5\n3,oops");
    EXPECT_EQ(table.ParseFloat(1, 1), 1.5f);
    EXPECT_EQ(table.ParseInt(2, 0), 3);
    try {
        table.ParseInt(2, 1);
        ADD_FAILURE() << "oops parsed";
    } catch (const engine::FormatError& e) {
        const std::string m = e.what();
        for (const char* part : {"Table K", "row 2", "column 1", "'oops'"})
            EXPECT_NE(m.find(part), std::string::npos) << m;
    }
    EXPECT_THROW(table.ParseFloat(1, 0), engine::FormatError);
    // Whole-number parsing refuses a fraction rather than rounding it.
    EXPECT_THROW(table.ParseInt(1, 1), engine::FormatError) << "1.5 is not a whole number";
}

TEST(TableExtensionsTest, TolerantReadersOfEveryCellForm) {
    struct Case {
        std::string cell;
        double value;
        // Tells apart a 0 or -1 that was read quietly from a 0 that stands for an unreadable cell.
        bool errorLine;  // "Error parse" logged
    };
    // An empty cell and a cell whose first character is a minus both give -1 without an error, so
    // "-5" reads as -1 while " -5" reads as -5. Brackets or a minus at the end also make a number
    // negative, but two signs together are an error. An exponent is fine when the result is whole:
    // 1.5e1 is 15, whereas 15e-1 is 1.5 and gives 0. 2147483648 is one above the 32-bit maximum
    // and gives 0 too.
    const std::vector<Case> ints = {
        {" 42 ", 42, false},     {"-5", -1, false},  {"", -1, false},
        {"4.0", 4, false},       {"4.5", 0, true},   {"1,234", 1234, false},
        {"(7)", -7, false},      {"7-", -7, false},  {"+3", 3, false},
        {" -5", -5, false},      {"$12", 12, false}, {"1e3", 1000, false},
        {"1.5e1", 15, false},    {"15e-1", 0, true}, {"2147483647", 2147483647, false},
        {"2147483648", 0, true}, {"abc", 0, true},   {" --5", 0, true},
        {"+5-", 0, true},        {"+ 5", 0, true},   {"1x", 0, true},
    };
    // The same sign rules hold for fractions: "-0.5" starts with a minus and gives -1, while
    // "(2.5)" gives -2.5.
    const std::vector<Case> floats = {
        {"1,234.5", 1234.5, false}, {"-0.5", -1, false},    {"", -1, false}, {" 3.5 ", 3.5, false},
        {"2.5e2", 250, false},      {"(2.5)", -2.5, false}, {"x", 0, true},  {"+-2", 0, true},
        {"(3)-", 0, true},          {"1.2.3", 0, true},
    };
    auto sheet = [](const std::vector<Case>& cases) {
        std::string csv = "label,cell";
        // The cell is quoted so that "1,234" stays one cell and is not split at its comma.
        for (const auto& c : cases) csv += "\nrow,\"" + c.cell + "\"";
        return MakeTable(csv, "Levels");
    };
    const auto intTable = sheet(ints), floatTable = sheet(floats);
    for (size_t i = 0; i < ints.size(); ++i) {
        // A fresh capture for each case, so that an error line from one cell is not counted
        // against the next.
        engine::LogCapture log;
        // Row 0 is the header, so the first case sits in row 1.
        const int row = int(i) + 1;
        EXPECT_EQ(Vorn::Table_Extensions::GetInt(intTable, row, 1), int32_t(ints[i].value))
            << "'" << ints[i].cell << "'";
        if (ints[i].errorLine) {
            EXPECT_EQ(log.Texts(engine::LogLevel::Error),
                      std::vector<std::string>{"Table Levels: Error parse Int " + ints[i].cell +
                                               ", row - " + std::to_string(row) + ", column - 1."});
        } else {
            EXPECT_TRUE(log.Lines().empty()) << "'" << ints[i].cell << "'";
        }
    }
    for (size_t i = 0; i < floats.size(); ++i) {
        engine::LogCapture log;
        const int row = int(i) + 1;
        EXPECT_FLOAT_EQ(Vorn::Table_Extensions::GetFloat(floatTable, row, 1),
                        float(floats[i].value))
            << "'" << floats[i].cell << "'";
        if (floats[i].errorLine) {
            EXPECT_EQ(log.Texts(engine::LogLevel::Error),
                      std::vector<std::string>{"Table Levels: Error parse Float " + floats[i].cell +
                                               ", row - " + std::to_string(row) + ", column - 1."});
        } else {
            EXPECT_TRUE(log.Lines().empty()) << "'" << floats[i].cell << "'";
        }
    }
    // Tolerance covers what a cell holds, not where it is: a position outside the grid still
    // throws.
    EXPECT_THROW(Vorn::Table_Extensions::GetInt(intTable, 1, 2), engine::IndexOutOfRangeError);
}

// A fetch over loopback, run as a routine on a component.
class TableFetchTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        if (!testing_support::kLoopbackHttp) GTEST_SKIP() << testing_support::kNoLoopbackHttp;
    }

    TableFetchTest() {
        engine::SetHttp(&client);
        // Without this system no frame would poll the client, and the tables would wait for their
        // answers in vain.
        engine.AddSystem(engine::FramePhase::Input,
                         [this](const engine::FrameTime&) { client.Poll(); });
        Vorn::Table::BaseUrl(server.BaseUrl());
    }
    ~TableFetchTest() override { engine::SetHttp(nullptr); }

    // Steps frames until the table has its answer, waiting on the transfer between frames.
    int FramesUntilAccepted(const Vorn::Table& table) {
        int frames = 0;
        // The limit of 100 frames turns a lost answer into a failed check rather than an endless
        // loop.
        while (!table.dataAccepted() && frames < 100) {
            if (client.Pending() > 0) client.WaitForCompleted(5);
            Frames(1);
            ++frames;
        }
        return frames;
    }

    // Built before the constructor body sets the loopback address, so it is the earlier address
    // that gets restored.
    BaseUrlGuard guard;
    LoopbackHttpServer server;
    testing_support::LoopbackHttpClient client;
    engine::Component& host = Make("host").AddComponent<engine::Component>();
};

TEST_F(TableFetchTest, GoodFetchKeepsTheExactTextAndLogsSuccess) {
    const std::string csv = "key,hp\r\norc,\"1,5\"\r\n";
    // The first answer is a redirect, so the test also covers the client following it to the sheet
    // itself.
    server.Set("/spreadsheets/d/D/export?format=csv&gid=7", {302, "", "/moved"});
    server.Set("/moved", {200, csv, ""});
    Vorn::Table table("Enemies", "D", "7");
    engine::LogCapture log;
    host.StartRoutine(table.RequestData());
    // Starting the routine sends the request, but the answer can be taken in only once frames run.
    EXPECT_FALSE(table.dataAccepted());
    FramesUntilAccepted(table);
    ASSERT_TRUE(table.dataAccepted());
    EXPECT_FALSE(table.error());
    EXPECT_EQ(table.Csv(), csv);
    // Rows are split at line feeds alone, so the carriage return before one stays in the last
    // cell. The quoted comma does not split the cell.
    EXPECT_EQ(table.Get(1, 1), "1,5\r") << "the carriage return stays";
    EXPECT_EQ(table.Get(1, 0), "orc");
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              std::vector<std::string>{"Vorn-Table: Success: Enemies"});
    EXPECT_EQ(engine.RoutineCount(), 1u) << "the routine waits one more frame";
    Frames(1);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(TableFetchTest, FailedFetchFlagsTheErrorAndKeepsEarlierCells) {
    Vorn::Table table("Levels", "D", "7");
    // Filled beforehand to show that a failed fetch leaves the previous grid usable.
    table.SetCsv("old,cells");
    engine::LogCapture log;
    host.StartRoutine(table.RequestData());
    // The server has been given nothing for this target and replies with 404.
    FramesUntilAccepted(table);
    ASSERT_TRUE(table.dataAccepted());
    EXPECT_TRUE(table.error());
    EXPECT_EQ(table.Get(0, 1), "cells");
    const auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message.
    EXPECT_EQ(errors[0].rfind("Table error: Levels: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("404"), std::string::npos) << errors[0];

    // A new fetch starts by clearing both flags.
    server.Set("/spreadsheets/d/D/export?format=csv&gid=7", {200, "new", ""});
    host.StartRoutine(table.RequestData());
    // No frame has run since StartRoutine, so the flags are cleared in the routine's first step.
    // Code that waits on dataAccepted therefore cannot mistake the earlier answer for the new one.
    EXPECT_FALSE(table.dataAccepted());
    EXPECT_FALSE(table.error());
    FramesUntilAccepted(table);
    EXPECT_FALSE(table.error());
    EXPECT_EQ(table.Get(0, 0), "new");
}

TEST_F(TableFetchTest, BodyOverTheSizeLimitIsAFailedFetch) {
    auto& limits = Vorn::Table::Limits();
    // A copy, while limits itself refers to the shared settings that later tests would see.
    const auto saved = limits;
    // The body of 100 bytes is ten times the limit, so the fetch fails although the server answers
    // 200.
    limits.maxBytes = 10;
    server.Set("/spreadsheets/d/D/export?format=csv&gid=7", {200, std::string(100, 'x'), ""});
    Vorn::Table table("K", "D", "7");
    engine::LogCapture log;
    host.StartRoutine(table.RequestData());
    FramesUntilAccepted(table);
    limits = saved;
    EXPECT_TRUE(table.error());
    EXPECT_FALSE(table.HasCells());
}

TEST(TableTest, OneFinalLineFeedEndsTheLastRowAndMakesNoEmptyRow) {
    struct Case {
        std::string csv;
        int32_t rows;
        std::string lastCell;
    };
    // SetCsv drops a single final line feed before the rows are made. From "a,b\n1,2\n\n" one
    // remains, which opens an empty row 2. "\n" is reduced to the empty text, a grid of one empty
    // cell whose last row index is 0.
    for (const Case& c : {Case{"a,b\n1,2", 1, "2"}, Case{"a,b\n1,2\n", 1, "2"},
                          // Only one: a second line feed is an empty last row.
                          Case{"a,b\n1,2\n\n", 2, ""},
                          // A line feed inside quotes is part of the cell.
                          Case{"a,b\n1,\"2\n\"", 1, "2\n"}, Case{"\n", 0, ""}}) {
        const auto table = MakeTable(c.csv);
        EXPECT_EQ(table.rows(), c.rows) << c.csv;
        // Reads the last cell of the last row; RowLength is a count, unlike rows, hence the minus
        // one.
        EXPECT_EQ(table.Get(table.rows(), table.RowLength(table.rows()) - 1), c.lastCell) << c.csv;
        EXPECT_EQ(table.Csv(), c.csv) << "the text is kept as given";
    }
}

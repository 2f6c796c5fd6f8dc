/*
 * Runs the table tool as a child process against a loopback HTTP server that stands in for the
 * spreadsheet service, and checks exit codes, messages and the exact bytes in the output
 * directory. The fixture's sheet list feeds both the server's answers and the list file given to
 * the tool, so a test that changes a sheet has to serve it again before the next refresh. Where a
 * refresh succeeds, tests also load the directory with the game's own loader, so the tool and the
 * game are held to the same rules. Where nothing may be asked for, the server's list of requested
 * targets proves it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "engine/core/Errors.h"
#include "game/data/GameData.h"
#include "support/LoopbackHttpServer.h"
#include "support/Process.h"

using testing_support::LoopbackHttpServer;
using testing_support::ProcessResult;
using testing_support::ReadFile;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// The key names the output file, webId and gid make up the export address, and csv is the body the
// server sends.
struct Sheet {
    std::string key, webId, gid, csv;
};

std::string LevelsCsv() {
    // 3 worlds of 14 rows, 10 stages of 10 columns: one goblin per stage, in a different cell.
    std::string csv;
    for (int row = 0; row < 42; ++row) {
        for (int column = 0; column < 100; ++column) {
            if (column > 0) csv += ",";
            // The first row of each world holds the stage titles. In world w and stage s, both
            // from 0, the goblin stands in row 14w + 1 + s and column 10s + w: row 24, column 91
            // is world 1, stage 9, since 24 % 14 = 10 = 1 + 9 and 91 % 10 = 1.
            if (row % 14 == 0 && column % 10 == 0)
                csv += "World " + std::to_string(row / 14 + 1) + " Stage " +
                       std::to_string(column / 10 + 1);
            else if (row % 14 == 1 + column / 10 && column % 10 == row / 14)
                csv += "goblin";
        }
        // No line feed after the last row, so that a test can add one or two of its own and know
        // how many there are.
        if (row < 41) csv += "\n";
    }
    return csv;
}

// The order matters: tests reach Enemies as index 1, Levels as index 2 and Economy as the last.
// The sheets also fit together, as the goblin of Levels is a row of Enemies and the upgrades name
// columns of Parameters.
std::vector<Sheet> ValidSheets() {
    return {
        {"Parameters", "Doc-A_1", "0",
         "level,damage,price,hp,price,orc_warrior,price\n0,0,100,0,100,60,60\n1,2,150,10,150,75,"
         "75"},
        {"Enemies", "Doc-A_1", "1480356217",
         "key,hp,dmg,loot,radius\norc_warrior,40,8,0,0.4\ngoblin,20,3.5,5,0.3"},
        {"Levels", "Doc-A_1", "902716453", LevelsCsv()},
        {"Upgrades", "Doc-A_1", "1738264095",
         "name,parameter\nupgrade_damage,damage\nupgrade_hp, hp "},
        // Line ends as the service gives them: carriage return and line feed.
        {"localization_main", "OtherDoc", "517093628",
         "key,Russian,English,Turkish\r\n,ru,en,tr\r\nupgrades_title,\"Улучшения\",Upgrades,"
         "Geliştirmeler"},
        {"Economy", "Doc-A_1", "1093527461",
         "key,values\noffline_income_share,0.5\noffline_cap_hours,3\noffline_min_seconds,60\n"
         "income_window_seconds,300\ncycle_enemy_hp,1,2\ncycle_enemy_dmg,1\ncycle_loot,1,1.5\n"
         "world_enemy_hp,2,1,1\nworld_enemy_dmg,1\nworld_loot,1\nboss_hp_share,0.5\nworld_reward,"
         "500"},
    };
}

// Path and query as the server sees them. The same string sets an answer and is looked for among
// the requests, so both have to be built here.
std::string Target(const Sheet& s) {
    return "/spreadsheets/d/" + s.webId + "/export?format=csv&gid=" + s.gid;
}

class VornTablesTest : public ::testing::Test {
protected:
    VornTablesTest() : sheets(ValidSheets()) {
        // Sheets with an even index answer through a redirect and the others directly, so one
        // refresh goes both ways.
        for (size_t i = 0; i < sheets.size(); ++i) Serve(sheets[i], i % 2 == 0);
        fs::create_directories(out);
    }

    // Answers a sheet as the service does: the export address redirects to the content.
    void Serve(const Sheet& s, bool redirect) {
        if (redirect) {
            const std::string content = "/content/" + s.key + "?gid=" + s.gid;
            server.Set(Target(s), {307, "", server.Url(content)});
            server.Set(content, {200, s.csv, ""});
        } else {
            server.Set(Target(s), {200, s.csv, ""});
        }
    }

    // The extra lines follow the fixture's sheets and need their own line feeds. The file name
    // changes only when Tool has run, so two calls without a run between them write the same file.
    fs::path WriteSheetsFile(const std::string& extraLines = "") {
        std::string text = "key,webId,gid\n";
        for (const auto& s : sheets) text += s.key + "," + s.webId + "," + s.gid + "\n";
        text += extraLines;
        const fs::path file = dir.path() / ("sheets" + std::to_string(runs) + ".csv");
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    ProcessResult Tool(std::vector<std::string> args) {
        return testing_support::RunProcess(PH_TABLES_BINARY, args,
                                           dir.path() / ("run" + std::to_string(runs++)));
    }
    // Always passes the loopback address, which keeps the tool off the real service whatever the
    // list says.
    ProcessResult Refresh(const fs::path& sheetsFile) {
        return Tool({"refresh", "--base-url", server.BaseUrl(), "--sheets", sheetsFile.string(),
                     "--out", out.string(), "--timeout", "20"});
    }

    // The directory's files and their bytes.
    std::map<std::string, std::string> OutFiles() const {
        // Takes in every entry, not just the expected names, so a temporary file left behind makes
        // a comparison fail.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(out))
            files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    }
    // None of these texts is a valid table, and each differs from what the server sends, so a file
    // that was rewritten shows.
    void PopulateOldFiles() {
        for (const auto& s : sheets)
            std::ofstream(out / (s.key + ".csv"), std::ios::binary) << "old " << s.key << "\n";
    }

    // Moves on by one character after a hit, so overlapping hits count too: 'aa' is found twice in
    // 'aaa'.
    static size_t Count(const std::string& text, const std::string& fragment) {
        size_t n = 0;
        for (size_t p = text.find(fragment); p != std::string::npos; p = text.find(fragment, p + 1))
            ++n;
        return n;
    }

    std::vector<Sheet> sheets;
    LoopbackHttpServer server;
    TempDir dir;
    // Built from dir, which therefore has to be declared before it.
    fs::path out = dir.path() / "tables";
    int runs = 0;
};

}  // namespace

TEST_F(VornTablesTest, RefreshWritesEverySheetExactlyAsReceived) {
    const auto run = Refresh(WriteSheetsFile());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    std::map<std::string, std::string> expected;
    for (const auto& s : sheets) expected[s.key + ".csv"] = s.csv;
    EXPECT_EQ(OutFiles(), expected) << "every sheet written, no temporary file left";
    for (const auto& s : sheets)
        EXPECT_EQ(Count(run.out, "Vorn-Table: Success: " + s.key + "\n"), 1u) << run.out;
    // Together with the loop above this rules out a success line for anything that is not in the
    // list.
    EXPECT_EQ(Count(run.out, "Vorn-Table: Success: "), sheets.size());
    const auto targets = server.Targets();
    // Parameters has index 0 and is therefore one of the redirected sheets.
    EXPECT_NE(std::find(targets.begin(), targets.end(), "/content/Parameters?gid=0"), targets.end())
        << "the redirect was followed";

    // What was written is what the game reads.
    game::GameData data;
    ASSERT_NO_THROW(data.LoadFromDirectory(out));
    ASSERT_EQ(data.enemies.enemies.size(), 2u);
    EXPECT_EQ(data.enemies.enemies[1].key, "goblin");
    // Every stage was given exactly one goblin, so the last stage of a world shows that the whole
    // width of the sheet was read.
    EXPECT_EQ(data.levels.GetLevels(2)[9].unitsToSpawn.size(), 1u);
    ASSERT_EQ(data.upgrades.upgrades.size(), 2u);
}

TEST_F(VornTablesTest, AFailedRefreshChangesNoFile) {
    struct Case {
        const char* name;
        size_t sheet;
        LoopbackHttpServer::Answer answer;
        std::vector<std::string> errorParts;
    };
    // Rows and columns are counted from 0 with the header as row 0, so 'twenty' is in row 2,
    // column 1.
    std::string badEnemies =
        "key,hp,dmg,loot,radius\norc_warrior,40,8,0,0.4\ngoblin,twenty,3.5,5,0.3";
    const std::vector<Case> cases = {
        {"a sheet answers 404",
         1,
         {404, "gone", ""},
         {"Table error: Enemies: ", "Table data error!"}},
        {"a redirect leads nowhere",
         2,
         {307, "", server.Url("/nowhere")},
         {"Table error: Levels: ", "Table data error!"}},
        {"a number cell does not parse",
         1,
         {200, badEnemies, ""},
         {"Table Enemies", "row 2", "column 1", "'twenty'"}},
        {"a short Levels sheet", 2, {200, "a,b\nc,d", ""}, {"Table Levels", "row 1", "column 2"}},
    };
    PopulateOldFiles();
    // One snapshot serves all cases, because no failed refresh may change a byte.
    const auto before = OutFiles();
    const fs::path sheetsFile = WriteSheetsFile();
    for (const auto& c : cases) {
        // Replaces the answer of one sheet only. The others stay good, so the run fails with valid
        // tables at hand and still must not write them.
        server.Set(Target(sheets[c.sheet]), c.answer);
        const auto run = Refresh(sheetsFile);
        EXPECT_NE(run.exitCode, 0) << c.name;
        EXPECT_NE(run.exitCode, 2) << c.name << ": not a command-line error";
        for (const auto& part : c.errorParts)
            EXPECT_NE(run.err.find(part), std::string::npos) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find("no file was changed"), std::string::npos)
            << c.name << ": " << run.err;
        EXPECT_EQ(OutFiles(), before) << c.name;
        // Puts the good answer back, or the next case could fail because of this one.
        Serve(sheets[c.sheet], false);
    }
}

TEST_F(VornTablesTest, ASheetEndingInALineFeedIsRefreshedAndLoadedByTheOneRule) {
    // Served with a final line feed: the refresh accepts what the game's loader accepts.
    for (auto& s : sheets) s.csv += "\n";
    // The constructor served the sheets before the line feeds were added, so they have to be
    // served again.
    for (size_t i = 0; i < sheets.size(); ++i) Serve(sheets[i], false);
    auto run = Refresh(WriteSheetsFile());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    game::GameData data;
    ASSERT_NO_THROW(data.LoadFromDirectory(out));
    EXPECT_EQ(data.enemies.enemies.size(), 2u);

    // Two line feeds make an empty last row: refused by both.
    sheets[1].csv += "\n";
    Serve(sheets[1], false);
    run = Refresh(WriteSheetsFile());
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("Table Enemies"), std::string::npos) << run.err;
    // The refused refresh kept the good file of the first run, so the bad bytes are written by
    // hand to show the loader the same text.
    std::ofstream(out / "Enemies.csv", std::ios::binary) << sheets[1].csv;
    EXPECT_THROW(game::GameData().LoadFromDirectory(out), engine::Error);
}

TEST_F(VornTablesTest, ABadSheetListAsksForNothing) {
    struct Case {
        const char* name;
        std::string text;
        std::string errorPart;
    };
    const std::string header = "key,webId,gid\n";
    // The junk text is built with its length, 8 bytes, because it starts with a zero byte at which
    // a plain C string would end.
    const std::vector<Case> cases = {
        {"gid with a query", header + "Enemies,Doc,1&x=2\n", "Enemies"},
        {"webId with a path", header + "Enemies,../Doc,1\n", "Enemies"},
        {"key that is a path", header + "../Enemies,Doc,1\n", "../Enemies"},
        {"duplicate key", header + "Enemies,Doc,1\nEnemies,Doc,2\n", "twice"},
        {"missing cell", header + "Enemies,Doc\n", "line 2"},
        {"no header", "Enemies,Doc,1\n", "header"},
        {"empty file", "", "header"},
        {"bad base address", header + "#base-url,file:///etc,\nEnemies,Doc,1\n", "http"},
        {"binary junk", std::string("\0\xff\"\n,,,\n", 8), "header"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir.path() / "bad-sheets.csv";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        // Not through Refresh, which would always add the base address and so hide the case where
        // the list brings its own.
        std::vector<std::string> args{"refresh", "--sheets", file.string(), "--out", out.string()};
        // The list's own address is under test only where it has one; never the real service.
        if (c.text.find("#base-url") == std::string::npos) {
            args.push_back("--base-url");
            args.push_back(server.BaseUrl());
        }
        const auto run = Tool(args);
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << c.name << ": " << run.err;
    }
    // Checked once after all cases: a single request or file from any of them would still be
    // there.
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_TRUE(OutFiles().empty());
}

// The address line has the three cells of any other line, with '#base-url' as the key, the address
// in the second cell and the third one empty.
TEST_F(VornTablesTest, TheBaseAddressComesFromTheOptionElseTheSheetList) {
    // Only the list's line says where the service is.
    auto run = Tool({"refresh", "--sheets",
                     WriteSheetsFile("#base-url," + server.BaseUrl() + ",\n").string(), "--out",
                     out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(OutFiles().size(), sheets.size());

    // The option wins over a line that points at nothing.
    fs::remove_all(out);
    // Nothing is expected to answer at the list's address, so success shows that the option was
    // used. The output directory was removed above, so the tool also has to create it again.
    run = Refresh(WriteSheetsFile("#base-url,http://127.0.0.1:1,\n"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(OutFiles().size(), sheets.size());
}

TEST_F(VornTablesTest, ListAndCommandLineErrors) {
    const std::string sheetsFile = WriteSheetsFile().string();
    auto list = Tool({"list", "--sheets", sheetsFile});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // The keys come in the order of the list file, not sorted.
    EXPECT_EQ(list.out, "Parameters\nEnemies\nLevels\nUpgrades\nlocalization_main\nEconomy\n");

    auto help = Tool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("#base-url"), std::string::npos);

    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // Each error has to name what was wrong. An option that exists but belongs to another command
    // counts too: --out is refused for list.
    const std::vector<Case> cases = {
        {{"refresh", "--bogus"}, "--bogus"},
        {{"refresh", "--sheets"}, "--sheets"},
        {{"refresh", "--timeout", "-3"}, "--timeout"},
        {{"refresh", "--base-url", "ftp://127.0.0.1/", "--sheets", sheetsFile}, "ftp://"},
        {{"frobnicate"}, "frobnicate"},
        {{}, "command"},
        {{"list", "--out", "x", "--sheets", sheetsFile}, "--out"},
        {{"open", "Nope", "--sheets", sheetsFile}, "Nope"},
        {{"open", "--sheets", sheetsFile}, "key"},
    };
    for (const auto& c : cases) {
        const auto run = Tool(c.args);
        // Code 2 is for a wrong command line, including a key to open that the list does not hold;
        // a list file that is itself bad gives 1.
        EXPECT_EQ(run.exitCode, 2) << c.named << ": " << run.err;
        EXPECT_EQ(Count(run.err, "\n"), 1u) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
    EXPECT_TRUE(server.Targets().empty());
}

// A sheet listed by its key alone is not published yet: the refresh asks the service only for
// the others, checks them with that sheet's stored file, and leaves that file as it is.
TEST_F(VornTablesTest, ASheetNotPublishedYetIsCheckedFromItsStoredFileAndKept) {
    // A copy, since the next line removes the element. From then on the helpers that go through
    // sheets pass over Economy, and only the extra line in the list file mentions it.
    const Sheet economy = sheets.back();
    sheets.pop_back();
    // If the tool did ask for this sheet, it would get an error instead of a table.
    server.Set(Target(economy), {404, "no such sheet", ""});
    PopulateOldFiles();
    const fs::path sheetsFile = WriteSheetsFile("Economy,,\n");
    const fs::path stored = out / "Economy.csv";

    struct Case {
        const char* name;
        // An optional, so that a missing file is told apart from an empty one.
        std::optional<std::string> storedText;  // nothing: no stored file
        int exitCode;
        std::string message;  // on standard error when it fails, else on standard output
    };
    const std::vector<Case> cases = {
        {"a valid stored file", economy.csv, 0, "Economy: not published on the spreadsheet"},
        {"a stored file the game cannot load", "key,values\nboss_hp_share,lots", 1, "'lots'"},
        {"no stored file", std::nullopt, 1, "Economy is not published yet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that succeeds writes the published sheets, so every case starts by making them
        // old again. Economy is not among them and is set by the lines below.
        PopulateOldFiles();
        if (c.storedText)
            std::ofstream(stored, std::ios::binary | std::ios::trunc) << *c.storedText;
        else
            fs::remove(stored);
        const auto before = OutFiles();
        const auto run = Refresh(sheetsFile);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        EXPECT_NE((c.exitCode ? run.err : run.out).find(c.message), std::string::npos)
            << run.out << run.err;
        if (c.exitCode == 0) {
            // Starts from the snapshot and replaces only the published sheets, so Economy.csv has
            // to keep its stored bytes.
            auto expected = before;
            for (const auto& s : sheets) expected[s.key + ".csv"] = s.csv;
            EXPECT_EQ(OutFiles(), expected) << "the published sheets written, the stored one kept";
            game::GameData data;
            EXPECT_NO_THROW(data.LoadFromDirectory(out));
        } else {
            EXPECT_EQ(OutFiles(), before);
        }
    }
    // The gid is part of both the export address and the content address, so this covers either
    // way of asking.
    for (const auto& target : server.Targets())
        EXPECT_EQ(target.find("gid=" + economy.gid), std::string::npos) << "never asked for";

    const auto list = Tool({"list", "--sheets", sheetsFile.string()});
    EXPECT_EQ(list.out, "Parameters\nEnemies\nLevels\nUpgrades\nlocalization_main\nEconomy\n");
    const auto open = Tool({"open", "Economy", "--sheets", sheetsFile.string()});
    // Code 1 and not 2: the key is in the list, so the command is right, but there is no address
    // to open.
    EXPECT_EQ(open.exitCode, 1);
    EXPECT_NE(open.err.find("not published"), std::string::npos) << open.err;
    const auto twice =
        Tool({"list", "--sheets", WriteSheetsFile("Economy,,\nEconomy,,\n").string()});
    // A key may stand in the list only once, even when its lines carry no address.
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_NE(twice.err.find("twice"), std::string::npos) << twice.err;
}

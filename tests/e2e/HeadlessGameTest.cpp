/*
 * Starts the game binary as a child process and judges it from outside: by its exit code, what it
 * prints, and the files it leaves behind. Most checks go through a data directory: a test may
 * first store a save there, then run the game on it, then read the result back with a
 * "--print-save" launch or straight from the preferences file. Launches within one test usually
 * share that directory, so their order matters: a later run boots on what the earlier one saved.
 * The checks compare exact pieces of text, so a change to the save's layout, a summary field or an
 * error message has to be matched here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include "engine/platform/PrefsStore.h"
#include "support/Process.h"

using testing_support::ProcessResult;
using testing_support::TempDir;

namespace {

// GoogleTest builds a new fixture object for each test, so directories and the run counter start
// afresh there, while launches inside one test share them.
class HeadlessGameTest : public ::testing::Test {
protected:
    // Hands each launch its own numbered path under the scratch directory (run0, run1 and so on),
    // so two launches of one test do not share one.
    ProcessResult Game(std::vector<std::string> args) {
        return testing_support::RunProcess(PH_GAME_BINARY, args,
                                           scratch.path() / ("run" + std::to_string(runs++)));
    }
    // Empty lines in the middle are kept, while a newline at the very end adds no extra entry:
    // "a\n\nb\n" gives "a", "" and "b". The fixed line numbers the tests use on a save depend on
    // this.
    std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        std::stringstream s(text);
        for (std::string line; std::getline(s, line);) out.push_back(line);
        return out;
    }
    // Only names the path and creates nothing; a test that writes a plain file there before any
    // run has to create the directory itself.
    std::string Data() { return (dir.path() / "data").string(); }
    // The save text the next run boots on, as the store keeps it.
    void StoreSave(const std::string& text) {
        engine::FilePrefsStore prefs(dir.path() / "data" / "prefs.txt");
        prefs.SetString("data", text);
        // The game is another process and sees only what is on disk, so the text has to be written
        // out before the launch.
        prefs.Flush();
    }
    // A whole-number field of a run's summary line; -1 (and a failure) when it is missing.
    static int SummaryCount(const std::string& out, const std::string& name) {
        // The name goes into the pattern as it is, so it must hold no regex characters. The
        // pattern takes digits only: a negative value counts as missing.
        std::smatch m;
        const bool found = std::regex_search(out, m, std::regex("\"" + name + "\": (\\d+)"));
        // ASSERT macros return without a value and so cannot be used in a function returning int;
        // the failure is recorded here and -1 lets the caller go on.
        EXPECT_TRUE(found) << name << " in " << out;
        return found ? std::stoi(m[1]) : -1;
    }

    // The first holds the game's data, the second what the tests produce around it, such as run
    // directories, the stage table and pictures, so these do not mix with the files the game
    // writes.
    TempDir dir, scratch;
    int runs = 0;
};

// The framework's "lt", then the game's own text item.
const std::regex kLtLine(
    R"(lt: \d\d/\d\d/\d{4} \d\d:\d\d:\d\d \| seenTime: (\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)? \| )");

}  // namespace

TEST_F(HeadlessGameTest, FirstRunSavesTheDefaultsAndASecondRunKeepsThem) {
    // The data directory has no save yet, so what this run stores are the game's defaults.
    auto run = Game({"--headless", "--seconds", "5", "--data-dir", Data()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto save = Game({"--print-save", "--data-dir", Data()});
    ASSERT_EQ(save.exitCode, 0);
    auto lines = Lines(save.out);
    ASSERT_EQ(lines.size(), 4u) << save.out;
    // A backward search from position 0 can match only at position 0, so this means "starts with".
    EXPECT_EQ(lines[0].rfind("test: 0 | money: 500 | ", 0), 0u) << lines[0];
    // The framework's keys, then the game's own after them.
    const std::string tail =
        "stage: 0 | currentStageIndex: 0 | cycle: 0 | offlinePending: 0 | worldCleared: 0 | ";
    // Compares just the end of the line, which leaves the items between the first two and this
    // tail free to change.
    EXPECT_EQ(lines[0].substr(lines[0].size() - tail.size()), tail);
    EXPECT_TRUE(std::regex_match(lines[2], kLtLine)) << lines[2];
    EXPECT_EQ(lines[3], "ads: True | utc: True | ");

    // Make the stored values distinct, then play again: values stay, "lt" moves on.
    {
        // The inner block ends this store's life before the game is launched again on the same
        // file.
        engine::FilePrefsStore prefs(dir.path() / "data" / "prefs.txt");
        std::string text = prefs.GetString("data");
        // The 10 is the length of "money: 500". The search has to succeed, since replacing at npos
        // throws; it relies on the default money checked above.
        text.replace(text.find("money: 500"), 10, "money: 777");
        // The pattern runs to the first bar, so just this one item is replaced. The old date makes
        // a value left unchanged easy to tell from a fresh one.
        text = std::regex_replace(text, std::regex(R"(lt: [^|]*\|)"), "lt: 01/01/2020 00:00:00 |");
        prefs.SetString("data", text);
        prefs.Flush();
    }
    ASSERT_EQ(Game({"--headless", "--seconds", "2", "--data-dir", Data()}).exitCode, 0);
    auto again = Lines(Game({"--print-save", "--data-dir", Data()}).out);
    ASSERT_EQ(again.size(), 4u);
    EXPECT_NE(again[0].find("money: 777 | "), std::string::npos);
    EXPECT_TRUE(std::regex_match(again[2], kLtLine));
    // Searches the whole line, so the old date must not have moved into "seenTime" either.
    EXPECT_EQ(again[2].find("2020"), std::string::npos) << "lt was updated: " << again[2];
}

TEST_F(HeadlessGameTest, SummaryReportsFramesAndTimes) {
    auto run = Game({"--headless", "--frames", "30", "--data-dir", Data(), "--summary", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::smatch m;
    // The closing [,}] lets further fields follow the wall time without breaking the match.
    ASSERT_TRUE(std::regex_search(
        run.out, m,
        std::regex(R"(\{"frames": 30, "game_seconds": ([0-9.]+), "wall_seconds": ([0-9.]+)[,}])")))
        << run.out;
    // 30 frames make 0.5 game seconds, so a headless frame advances the game by 1/60 second
    // however long it really takes.
    EXPECT_NEAR(std::stod(m[1]), 0.5, 1e-6);
    for (const char* field : {"\"world\": 0", "\"stage\": 0", "\"enemies_alive\": ",
                              "\"enemies_killed\": 0", "\"orcs_alive\": 0", "\"units_peak\": "})
        EXPECT_NE(run.out.find(field), std::string::npos) << field << " in " << run.out;
}

TEST_F(HeadlessGameTest, SameSeedGivesTheSameSummaryButForTheWallClock) {
    std::vector<std::string> outs;
    for (int i = 0; i < 2; ++i) {
        // A new directory in each round: on a shared one the second run would boot on the first
        // one's save and could not be expected to match.
        TempDir data;
        auto run = Game({"--headless", "--seconds", "20", "--seed", "5", "--data-dir",
                         data.path().string(), "--summary", "-"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Real time differs between runs, so that field is cut from both outputs before they are
        // compared.
        outs.push_back(std::regex_replace(run.out, std::regex(R"("wall_seconds": [0-9.]+)"), ""));
    }
    EXPECT_EQ(outs[0], outs[1]);
}

TEST_F(HeadlessGameTest, BadOptionsNameThemselvesAndExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // The cases cover an unknown option, a missing value, text or a negative or fractional number
    // where it does not fit, a language and a window name not accepted, and sizes that are
    // incomplete or, like 10x10, well formed but still refused.
    for (const auto& c : std::vector<Case>{{{"--bogus"}, "--bogus"},
                                           {{"--seconds"}, "--seconds"},
                                           {{"--seconds", "soon"}, "--seconds"},
                                           {{"--frames", "-3"}, "--frames"},
                                           {{"--seed", "1.5"}, "--seed"},
                                           {{"--data-dir"}, "--data-dir"},
                                           {{"--language", "DE"}, "--language"},
                                           {{"--size", "800"}, "--size"},
                                           {{"--size", "10x10"}, "--size"},
                                           {{"--size", "1280x"}, "--size"},
                                           {{"--open", "cellar"}, "--open"},
                                           {{"--open", "boss:soon"}, "--open"}}) {
        auto r = Game(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.named;
        // Exactly one line of error, which must also contain the option at fault.
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
}

TEST_F(HeadlessGameTest, OpeningTheBossWindowEndsTheWorldAsTheGameDoes) {
    auto run = Game({"--headless", "--seconds", "4", "--open", "boss:2", "--data-dir", Data()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Both streams are joined, so the line is caught whichever one it would go to.
    EXPECT_EQ((run.out + run.err).find("Price ="), std::string::npos)
        << "the price test logs only in a development build";
    auto save = Game({"--print-save", "--data-dir", Data()});
    EXPECT_NE(save.out.find("stage: 0 | currentStageIndex: 0 | "), std::string::npos)
        << "the window still belongs to the world cleared: " << save.out;
    EXPECT_NE(save.out.find("worldCleared: 1 | "), std::string::npos) << save.out;
    // 500 is the money a first run starts with, so finding it unchanged shows that nothing was
    // paid.
    EXPECT_NE(save.out.find("money: 500 | "), std::string::npos) << "no reward yet: " << save.out;
}

// Quitting while the boss-defeated window showed began the next world with the old army at
// its prices. The next start now gives what the window's "Next world" gives: the reward paid,
// the next world's first stage, empty barracks at their first prices, upgrades kept.
TEST_F(HeadlessGameTest, AGameQuitWhileTheWorldsWindowShowsStartsAsNextWorldWouldHaveLeftIt) {
    auto first = Game({"--headless", "--autoplay", "--seed", "3", "--seconds", "150", "--open",
                       "boss:140", "--data-dir", Data()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Taken before the next launch, because that launch moves the save on and these numbers are
    // what it is compared with.
    const auto ended = Lines(Game({"--print-save", "--data-dir", Data()}).out);
    ASSERT_EQ(ended.size(), 4u);
    // The key must follow the line's start or a space, so a longer key ending in the same letters
    // does not match. That anchor is group 1, which puts the number in group 2. After a failed
    // match the result is empty and -1 is returned.
    auto savedInt = [](const std::string& line, const std::string& key) {
        std::smatch v;
        EXPECT_TRUE(std::regex_search(line, v, std::regex("(^| )" + key + ": (-?\\d+) \\|")))
            << key << " in " << line;
        return v.size() > 2 ? std::stoi(v[2]) : -1;
    };
    // Without a hired warrior in the ended world, finding the count at 0 afterwards would prove
    // nothing.
    ASSERT_GT(savedInt(ended[0], "orc_warrior"), 0) << "the bot hired warriors: " << ended[0];
    // Two frames are enough because the move happens at start-up, and without "--autoplay" no bot
    // spends money or hires before the save is read.
    auto again = Game({"--headless", "--frames", "2", "--data-dir", Data()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto next = Lines(Game({"--print-save", "--data-dir", Data()}).out);
    ASSERT_EQ(next.size(), 4u);
    for (const char* key :
         {"orc_warrior", "orc_archer", "orc_brute", "currentStageIndex", "worldCleared", "cycle"})
        EXPECT_EQ(savedInt(next[0], key), 0) << key << " in " << next[0];
    // The first world, index 0, gives way to index 1. It was not the last of the cycle, which is
    // why "cycle" is expected to stay 0 above.
    EXPECT_EQ(savedInt(next[0], "stage"), 1);
    // The reward for this world is 500: a save ended with 120 must now hold 620.
    EXPECT_EQ(savedInt(next[0], "money"), savedInt(ended[0], "money") + 500);
    for (const char* key : {"damage", "hp", "speed", "spawnRate", "lootAdded"})
        EXPECT_EQ(savedInt(next[0], key), savedInt(ended[0], key)) << key << " stays";
}

TEST_F(HeadlessGameTest, ASaveThatDoesNotLoadWholeKeepsWhatReadsAndTheWholeTextAside) {
    // Two values that cannot be read, "abc" and "maybe", stand around two that can, so the test
    // sees both what is dropped and what is kept.
    const std::string text = "test: abc | money: 777 | stage: 1 | \n\n\nads: maybe | ";
    StoreSave(text);
    auto run = Game({"--headless", "--seconds", "2", "--data-dir", Data()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("does not load whole: Save value 'abc' of key 'test'"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("'maybe' of key 'ads'"), std::string::npos) << run.err;
    engine::FilePrefsStore prefs(dir.path() / "data" / "prefs.txt");
    // The rejected text is kept under a second key, character for character, so nothing the player
    // had is lost when the main key is written anew.
    EXPECT_EQ(prefs.GetString("data_rejected"), text);
    const std::string saved = prefs.GetString("data");
    // The items that could be read come first, in their old order; "test" then follows with its
    // default 0 in place of "abc".
    EXPECT_EQ(saved.rfind("money: 777 | stage: 1 | test: 0 | ", 0), 0u) << saved;
    EXPECT_NE(saved.find("ads: True | "), std::string::npos) << saved;
}

// A player who opened the preferences file in an editor and saved it.
TEST_F(HeadlessGameTest, APreferencesFileAnEditorSavedStillReads) {
    StoreSave("test: 0 | money: 777 | \n\n\nads: True | utc: True | ");
    const auto file = dir.path() / "data" / "prefs.txt";
    // These three bytes are the UTF-8 byte order mark, which some editors put at the start of a
    // file.
    std::string edited = "\xEF\xBB\xBF";
    for (char c : testing_support::ReadFile(file)) edited += c == '\n' ? "\r\n" : std::string(1, c);
    // Drops the two bytes of the last "\r\n"; this counts on the stored file ending with a
    // newline.
    edited.resize(edited.size() - 2);  // and no line end after the last line
    // Binary mode keeps the line ends exactly as built. The unnamed stream closes at the end of
    // the statement, so the file is complete before the game starts.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << edited;
    auto run = Game({"--headless", "--seconds", "2", "--data-dir", Data()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("unreadable"), std::string::npos) << run.err;
    EXPECT_NE(Game({"--print-save", "--data-dir", Data()}).out.find("money: 777 | "),
              std::string::npos);
    // A copy with this suffix would mean that the file had been taken for a damaged one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt-1"));
}

TEST_F(HeadlessGameTest, APreferencesFileThatDoesNotReadGivesWayToThePreviousGeneration) {
    StoreSave("test: 0 | money: 777 | \n\n\nads: True | utc: True | ");
    // A normal run saves on top of the stored file, so an older generation with the same 777
    // exists by the time the current file is destroyed.
    ASSERT_EQ(Game({"--headless", "--seconds", "2", "--data-dir", Data()}).exitCode, 0);
    const auto file = dir.path() / "data" / "prefs.txt";
    // What some file systems leave of a file after a crash: zeroes.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, '\0');
    auto run = Game({"--headless", "--seconds", "2", "--data-dir", Data()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("starting from the previous generation"), std::string::npos) << run.err;
    auto save = Game({"--print-save", "--data-dir", Data()});
    // The run before has left a readable store again; on an unreadable one this option exits with
    // 1, as the next test expects.
    EXPECT_EQ(save.exitCode, 0) << save.err;
    EXPECT_NE(save.out.find("money: 777 | "), std::string::npos) << save.out;
}

TEST_F(HeadlessGameTest, PrintSaveOnlyReadsEvenACorruptPreferencesFile) {
    // No game run comes before this, so the directory has to be made by hand.
    std::filesystem::create_directories(Data());
    const auto file = dir.path() / "data" / "prefs.txt";
    std::ofstream(file, std::ios::binary) << "not a prefs file\n";
    auto run = Game({"--print-save", "--data-dir", Data()});
    EXPECT_EQ(run.exitCode, 1) << "an unreadable store is not an empty save";
    EXPECT_NE(run.err.find("unreadable"), std::string::npos) << run.err;
    // The damaged bytes must still be there: printing a save may not repair or replace the file.
    EXPECT_EQ(testing_support::ReadFile(file), "not a prefs file\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Data()),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing moved aside or written";
}

TEST_F(HeadlessGameTest, ARunThatCannotSaveSaysSoOnceAndExitsWithAnError) {
    // The data directory is a file: no save can ever be written.
    std::ofstream(dir.path() / "blocker") << "x";
    const std::string data = (dir.path() / "blocker").string();
    auto run = Game({"--headless", "--seconds", "5", "--data-dir", data});
    // The game is expected to report the failure in its exit code, not just in its messages.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    size_t flushLines = 0;
    for (const auto& line : Lines(run.err))
        if (line.find("Prefs flush") != std::string::npos) ++flushLines;
    EXPECT_EQ(flushLines, 1u) << "not one line per autosave:\n" << run.err;
    EXPECT_NE(run.err.find("not saved"), std::string::npos) << run.err;
}

TEST_F(HeadlessGameTest, AScreenshotThatCannotBeWrittenExitsWithAnError) {
    // The missing folder makes the write fail; the game is not expected to create it.
    const auto target = dir.path() / "no such folder" / "shot.png";
    auto run = Game(
        {"--headless", "--frames", "2", "--data-dir", Data(), "--screenshot", target.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("no screenshot written"), std::string::npos) << run.err;
}

TEST_F(HeadlessGameTest, HelpListsTheOptions) {
    auto r = Game({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // A plain search for each name leaves the layout and wording of the help text free.
    for (const char* o : {"--headless", "--seconds", "--frames", "--seed", "--data-dir",
                          "--print-save", "--summary", "--test-version", "--autoplay", "--language",
                          "--screenshot", "--size", "--open"})
        EXPECT_NE(r.out.find(o), std::string::npos) << o;
}

TEST_F(HeadlessGameTest, BotClearsAWorldAndTheNextRunResumesWhereItStopped) {
    const std::string stagesFile = (scratch.path() / "stages.csv").string();
    auto first = Game({"--headless", "--autoplay", "--seconds", "900", "--seed", "1", "--data-dir",
                       Data(), "--summary", "-", "--stages", stagesFile});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(first.out, m, std::regex(R"("worlds_cleared": (\d+))")))
        << first.out;
    EXPECT_GE(std::stoi(m[1]), 1) << first.out;
    {
        // Every stage cleared, in order: the first world's ten, their times adding up.
        std::ifstream in(stagesFile);
        std::stringstream text;
        text << in.rdbuf();
        const auto rows = Lines(text.str());
        // One header row and at least the ten stages of the first world.
        ASSERT_GE(rows.size(), 11u) << text.str();
        EXPECT_EQ(rows[0],
                  "cycle,world,stage,game_seconds,stage_seconds,money,orcs_bought,upgrades_bought");
        double sum = 0;
        for (int s = 0; s < 10; ++s) {
            std::smatch f;
            ASSERT_TRUE(std::regex_match(
                rows[size_t(s) + 1], f,
                std::regex(R"((\d+),(\d+),(\d+),([\d.]+),([\d.]+),(-?\d+),(\d+),(\d+))")))
                << rows[size_t(s) + 1];
            EXPECT_EQ(f[1], "0");
            EXPECT_EQ(f[2], "0");
            EXPECT_EQ(std::stoi(f[3]), s);
            // The fifth column is a stage's own time and the fourth the clock at its end: stages
            // of 30 and 25 seconds must put the second row's clock near 55. The 0.1 allowed is six
            // frames at 60 a second.
            sum += std::stod(f[5]);
            // The clock starts with the boot, a few frames before the first stage.
            EXPECT_NEAR(std::stod(f[4]), sum, 0.1) << "each stage starts when the last ends";
        }
    }
    // Read between the two runs, so it is the state the first one left and the second one boots
    // on.
    const auto saved = Lines(Game({"--print-save", "--data-dir", Data()}).out);
    ASSERT_EQ(saved.size(), 4u);
    auto savedInt = [&](const std::string& key) {
        std::smatch v;
        const std::string line = saved[0];
        EXPECT_TRUE(std::regex_search(line, v, std::regex("(^| )" + key + ": (-?\\d+) \\|")))
            << key;
        return v.size() > 2 ? std::stoi(v[2]) : -1;
    };
    // No bot and just two frames, so the summary should show the progress as loaded.
    auto second = Game({"--headless", "--frames", "2", "--data-dir", Data(), "--summary", "-"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // The names cross over: the summary's "world" is saved as "stage", and its "stage" as
    // "currentStageIndex". Pairing equal names would compare a world with a stage.
    for (const auto& [field, key] : std::vector<std::pair<std::string, std::string>>{
             {"world", "stage"}, {"stage", "currentStageIndex"}, {"money", "money"}}) {
        ASSERT_TRUE(std::regex_search(second.out, m, std::regex("\"" + field + "\": (-?\\d+)")))
            << field;
        EXPECT_EQ(std::stoi(m[1]), savedInt(key)) << field;
    }
    const auto after = Lines(Game({"--print-save", "--data-dir", Data()}).out);
    ASSERT_EQ(after.size(), 4u);
    for (const char* key :
         {"orc_warrior", "orc_archer", "orc_brute", "damage", "hp", "lootAdded"}) {
        std::smatch a, b;
        // As in the lookup above, the anchor is group 1 and the number group 2; here the saves
        // before and after the second run are compared by that text.
        const std::regex r(std::string("(^| )") + key + ": (\\d+) \\|");
        ASSERT_TRUE(std::regex_search(saved[0], a, r)) << key;
        ASSERT_TRUE(std::regex_search(after[0], b, r)) << key;
        EXPECT_EQ(a[2], b[2]) << key << " keeps its saved level";
    }
}

TEST_F(HeadlessGameTest, ScreenshotHasTheSizeAsked) {
    for (auto [w, h] : std::vector<std::pair<int, int>>{{720, 1280}, {1280, 640}, {540, 1260}}) {
        const auto png = scratch.path() / ("shot" + std::to_string(w) + ".png");
        std::vector<std::string> args{"--headless", "--frames",     "3",         "--data-dir",
                                      Data(),       "--screenshot", png.string()};
        // 720 by 1280 is the size expected when none is asked for, so that case leaves the option
        // out and tests the default.
        if (w != 720) {
            args.push_back("--size");
            args.push_back(std::to_string(w) + "x" + std::to_string(h));
        }
        auto run = Game(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::ifstream in(png, std::ios::binary);
        // 24 bytes reach just to the end of the height. They are unsigned because a signed byte
        // above 127 would turn negative and spoil the combined number.
        std::vector<unsigned char> head(24);
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(head.data()), 24)) << png;
        // The PNG header's width and height, big-endian, at bytes 16 and 20.
        auto be = [&](int at) {
            // The first byte weighs most: 0, 0, 2, 208 gives 2 * 256 + 208 = 720.
            return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 |
                   int(head[at + 3]);
        };
        EXPECT_EQ(be(16), w);
        EXPECT_EQ(be(20), h);
    }
}

// Seed 7 once stalled in its third world: the stage's last enemy, walking home, missed home
// and walked away for ever while orcs piled up.
TEST_F(HeadlessGameTest, BotsHourKeepsClearingStages) {
    auto run = Game({"--headless", "--autoplay", "--seconds", "3600", "--seed", "7", "--data-dir",
                     Data(), "--summary", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto field = [&](const std::string& name) {
        std::smatch m;
        EXPECT_TRUE(std::regex_search(run.out, m, std::regex("\"" + name + "\": ([0-9.]+)")))
            << name << " in " << run.out;
        // The check above does not stop the lambda, so a missing field is recorded as a failure
        // and read as 0.
        return m.size() > 1 ? std::stod(m[1]) : 0.0;
    };
    std::smatch m;
    // The summary lists the time of each cleared stage in one bracketed array; the pattern takes
    // everything up to its closing bracket.
    ASSERT_TRUE(std::regex_search(run.out, m, std::regex(R"("stage_seconds": \[([^\]]*)\])")));
    std::vector<double> stages;
    std::stringstream list(m[1]);
    // The list is split at commas, and stod skips a space left in front of a number.
    for (std::string item; std::getline(list, item, ',');) stages.push_back(std::stod(item));
    // A boss kept on the field is fought where it stands: 39 stages in this hour.
    ASSERT_GE(stages.size(), 36u) << "well past a cycle of three worlds: " << run.out;
    // Three worlds of ten stages make the first 30 entries; the size check above guarantees that
    // they exist. Their longest time sets the scale, so the test needs no fixed limit in seconds.
    const double longestOfFirstCycle = *std::max_element(stages.begin(), stages.begin() + 30);
    double cleared = 0;
    for (double s : stages) {
        // With a longest first-cycle stage of 120 seconds, a later one may take up to 240. The
        // first 30 pass by definition, so it is the later stages that are tested here.
        EXPECT_LE(s, 2 * longestOfFirstCycle);
        cleared += s;
    }
    // A stage that never ends is missing from the list, so the loop cannot catch it. It shows as
    // time left over: 3600 seconds played with 3450 in cleared stages leaves 150 for the
    // unfinished one.
    EXPECT_LE(field("game_seconds") - cleared, 2 * longestOfFirstCycle) << "the stage in play";
    EXPECT_GE(field("worlds_cleared"), 3);
    EXPECT_LT(field("units_peak"), 600) << "no pile of waiting orcs";
}

// Money shown as "3K" against an orc priced "3K": the bot cannot tell from the texts that it
// cannot pay, and pressing the buy button for ever kept it from ever opening the portal (a
// kill-and-restart run stood at this save for hundreds of boots).
TEST_F(HeadlessGameTest, BotOpensThePortalWhenTheOrcItWantsCostsAsMuchAsItShowsToHave) {
    // The line breaks matter: the items fill the first line, the second is empty, "lt" stands on
    // the third and "ads" on the fourth, as in a save the game prints. The 2963 is what gets shown
    // as "3K".
    StoreSave(
        "test: 0 | money: 2963 | orc_warrior: 15 | orc_archer: 15 | orc_brute: 11 "
        "| spawnRate: 7 | damage: 10 | hp: 10 | speed: 9 | lootAdded: 8 | stage: 0 "
        "| currentStageIndex: 9 | cycle: 2 | offlinePending: 0 | \n\n"
        "lt: 12/24/2026 01:50:58 | \nads: True | ");
    auto run = Game({"--headless", "--autoplay", "--seed", "5", "--seconds", "300", "--summary",
                     "-", "--data-dir", Data()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A missing field reads as -1 and fails here as well.
    EXPECT_GT(SummaryCount(run.out, "orcs_spawned"), 0)
        << "the orcs waiting at the portal never went through";
}

// A new world of a later cycle after every coin went on upgrades: no orc in any barrack and
// less money than the cheapest one. Nothing could ever earn a coin again (one orc alone dies
// without a kill there); the game gives one orc of each kind, and the bot plays on from them.
TEST_F(HeadlessGameTest, NoOrcsAndTooLittleMoneyForOneIsNoDeadEnd) {
    // All three barracks stand at 0 with 40 coins, at the first stage of the second world, so any
    // orc seen later must have come from the game's gift or from money earned with it.
    StoreSave(
        "test: 0 | money: 40 | orc_warrior: 0 | orc_archer: 0 | orc_brute: 0 "
        "| spawnRate: 7 | damage: 10 | hp: 10 | speed: 9 | lootAdded: 8 | stage: 1 "
        "| currentStageIndex: 0 | cycle: 2 | offlinePending: 0 | \n\n"
        "lt: 12/24/2026 01:50:58 | \nads: True | ");
    auto run = Game({"--headless", "--autoplay", "--seed", "2", "--seconds", "600", "--summary",
                     "-", "--data-dir", Data()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GT(SummaryCount(run.out, "orcs_spawned"), 0) << run.out;
    // The save starts at stage index 0, so a higher index at the end means that at least one stage
    // was cleared. The quotes in the pattern keep "stage_seconds" from matching.
    EXPECT_GT(SummaryCount(run.out, "stage"), 0)
        << "the world goes on from its first stage: " << run.out;
}

// Whole games recorded and played back by the real executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/RecordFolder.h"
#include "support/Process.h"

using testing_support::ProcessResult;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

// Runs the game binary as often as a test needs, with a new scratch directory for each run and
// named data directories under one temporary root. A test usually takes RecordedGame, then
// LastRecord, then replays that file, as it is or edited, in a different data directory, so that
// the played and the replayed state can be compared.
class RecordReplayTest : public ::testing::Test {
protected:
    ProcessResult Game(std::vector<std::string> args) {
        return testing_support::RunProcess(PH_GAME_BINARY, args,
                                           scratch.path() / ("run" + std::to_string(runs++)));
    }
    std::string Dir(const std::string& name) { return (dir.path() / name).string(); }
    // The save is read through the game's own --print-save, so two directories are compared by
    // what the game makes of them. A failed read is reported here, and the output is returned all
    // the same.
    std::string Save(const std::string& data) {
        auto r = Game({"--print-save", "--data-dir", data});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }
    // The summary (the last line) without what the machine measures (wall clock, memory).
    static std::string GameFields(const std::string& out) {
        // The last opening brace marks the summary, which works as long as the summary has no
        // nested object. Output without a brace is compared whole.
        const size_t start = out.rfind('{');
        const std::string summary = start == std::string::npos ? out : out.substr(start);
        // Drops name and value, the value being a number or a bracketed list: '"wall_seconds":
        // 1.5, "frames": 600' becomes ', "frames": 600'. The commas stay behind, on both sides of
        // a comparison alike.
        return std::regex_replace(
            summary,
            std::regex(
                R"re("(wall_seconds|rss_mb_per_game_hour|heap_mb_per_game_hour)": (\[[^\]]*\]|[0-9.]+))re"),
            "");
    }
    // The newest record in a data directory.
    static fs::path LastRecord(const std::string& data) {
        // List gives the oldest record first, so the newest is at the back. A directory without
        // records yields an empty path, which a test uses to show that a replay recorded nothing.
        auto records = app::RecordFolder::List(app::RecordFolder::Folder(data));
        return records.empty() ? fs::path() : records.back();
    }
    static void Write(const fs::path& file, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a game process opens it.
        std::ofstream(file, std::ios::binary) << text;
    }

    // A bot's game of some minutes that opens the upgrade panel and comes back from an absence
    // (the offline window), recorded in its data directory; its summary.
    std::string RecordedGame(const std::string& data) {
        // This first game only leaves a save for the second to come back to. It writes a record
        // too, so the one that belongs to the returned summary is the second in the folder.
        auto first = Game(
            {"--headless", "--autoplay", "--seed", "11", "--seconds", "150", "--data-dir", data});
        EXPECT_EQ(first.exitCode, 0) << first.err;
        auto run = Game({"--headless", "--autoplay", "--seed", "13", "--seconds", "240", "--away",
                         "30", "--open", "upgrades:200", "--data-dir", data, "--summary", "-"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }

    TempDir dir, scratch;
    int runs = 0;
};

TEST_F(RecordReplayTest, ARecordedGameReplaysToTheSameSummaryAndTheSameSaveByteForByte) {
    const std::string played = RecordedGame(Dir("played"));
    const fs::path record = LastRecord(Dir("played"));
    // RecordedGame plays twice in the same directory, which makes the newest record number 2.
    ASSERT_EQ(record.filename(), "run-2.record");
    const std::string text = ReadFile(record);
    // The record has to hold each of these inputs, or the comparison below would pass without
    // having replayed them.
    for (const char* input : {"\tdown\t", "\tmove\t", "\tup\t", "\tautosave-steady\t"})
        EXPECT_NE(text.find(input), std::string::npos) << input;

    // The replay gets a data directory of its own, so its final save can be held against the
    // played one.
    auto replay =
        Game({"--replay", record.string(), "--data-dir", Dir("replayed"), "--summary", "-"});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(replay.err, "");
    EXPECT_EQ(GameFields(replay.out), GameFields(played));
    EXPECT_EQ(Save(Dir("replayed")), Save(Dir("played")));
    EXPECT_TRUE(std::regex_search(played, std::regex("\"upgrades_bought\": [1-9]")))
        << "the record holds presses in the upgrade panel: " << played;
    // A replay leaves no record of its own.
    EXPECT_EQ(LastRecord(Dir("replayed")), fs::path());
}

TEST_F(RecordReplayTest, AnEditedPressMakesTheReplaySayWhereItParts) {
    RecordedGame(Dir("played"));
    std::string text = ReadFile(LastRecord(Dir("played")));
    // The bot's first press of the game lands a screen's width to the left.
    std::smatch m;
    // The match ends at the tab after the first coordinate, so the replacement leaves the rest of
    // the line alone: '57 down 120.5 ...' becomes '57 down -900 ...', with tabs between the
    // fields.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("\n([0-9]+)\tdown\t([0-9.]+)\t")));
    // Copied out before the edit below, since the match refers into text and replace makes its
    // iterators invalid.
    const std::string frame = m[1];
    text.replace(size_t(m.position(0)), size_t(m.length(0)), "\n" + frame + "\tdown\t-900\t");
    Write(dir.path() / "edited.record", text);

    auto replay = Game({"--replay", (dir.path() / "edited.record").string()});
    EXPECT_EQ(replay.exitCode, 1);
    std::smatch parted;
    ASSERT_TRUE(std::regex_search(replay.err, parted,
                                  std::regex("parts from its record at frame ([0-9]+) ")))
        << replay.err;
    // At the first check after the press, which the game took the frame after.
    const int at = std::stoi(parted[1]), pressed = std::stoi(frame);
    EXPECT_GE(at, pressed);
    // The game may take up to 120 frames to notice: a press at frame 57 has to be reported from
    // frame 57 to frame 177.
    EXPECT_LT(at, pressed + 120 + 1) << replay.err;
}

TEST_F(RecordReplayTest, BadRecordsGetAClearErrorAndNoReplay) {
    RecordedGame(Dir("played"));
    const std::string good = ReadFile(LastRecord(Dir("played")));
    // Keeps the line feed found past the middle and seven characters of the next line, so the text
    // ends inside a line.
    auto cut = good.substr(0, good.find('\n', good.size() / 2) + 8);
    auto otherVersion =
        std::regex_replace(good, std::regex("^portal-horde-record\t1"), "portal-horde-record\t7");
    // Puts a 9 in front of the amount, so 120 would become 9120. The text still reads as a save,
    // and only the check on its content can tell.
    auto editedSave = std::regex_replace(good, std::regex("money: "), "money: 9",
                                         std::regex_constants::format_first_only);
    auto unknown = std::regex_replace(good, std::regex("\tdown\t"), "\tjump\t",
                                      std::regex_constants::format_first_only);
    struct Case {
        const char* name;
        std::string text;  // none: the file is missing
        std::string error;
    };
    // The errors are regular expressions, hence the escaped brackets. They are matched right after
    // the program's name, with or without the words that name the record: the missing file's
    // message has its path in another place.
    const Case cases[] = {
        {"missing", "", "cannot open the record '.*missing': No such file or directory"},
        {"version", otherVersion,
         "cannot be played: a record of format version 7; this build "
         "reads version 1"},
        {"cut", cut, "cannot be played: line [0-9]+: the line is cut off \\(no line feed\\)"},
        {"save", editedSave,
         "cannot be played: line 9: the start save does not load: the "
         "preferences text was cut or edited"},
        {"unknown", unknown, "cannot be played: line [0-9]+: unknown input 'jump'"},
        {"prefs", ReadFile(fs::path(Dir("played")) / "prefs.txt"),
         "cannot be played: not a record of this game"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir.path() / c.name;
        // An empty text means that no file is written, which is how the first case gets its
        // missing record.
        if (!c.text.empty()) Write(file, c.text);
        auto r = Game({"--replay", file.string(), "--data-dir", Dir("replay")});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(
            std::regex_search(r.err, std::regex("^portal-horde: (the record '.*' )?" + c.error)))
            << c.name << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // All cases share this data directory, so a save left by one of them would also fail those
        // after it.
        EXPECT_FALSE(fs::exists(fs::path(Dir("replay")) / "prefs.txt")) << c.name;
    }
}

TEST_F(RecordReplayTest, ARecordCutOffByACrashReplaysToItsLastFrame) {
    RecordedGame(Dir("played"));
    const std::string good = ReadFile(LastRecord(Dir("played")));
    // What a game killed mid-run leaves: whole lines up to the last frame it wrote.
    const std::string crashed = good.substr(0, good.find('\n', good.size() / 2) + 1);
    std::smatch last;
    // Takes the frame number at the start of the last line. The match refers into crashed, which
    // must stay unchanged until the number is used below.
    ASSERT_TRUE(std::regex_search(crashed, last, std::regex("\n([0-9]+)\t[^\n]*\n$")));
    Write(dir.path() / "crashed.record", crashed);
    auto r = Game({"--replay", (dir.path() / "crashed.record").string(), "--summary", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"frames\": " + std::string(last[1]) + ","), std::string::npos) << r.out;
}

TEST_F(RecordReplayTest, UntilStopsTheReplayAtThatFrame) {
    RecordedGame(Dir("played"));
    auto r = Game({"--replay", LastRecord(Dir("played")).string(), "--until", "600", "--summary",
                   "-", "--data-dir", Dir("replay")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // 600 frames make 10 seconds, so a frame of this game lasts a sixtieth of a second.
    EXPECT_NE(r.out.find("\"frames\": 600, \"game_seconds\": 10.000000"), std::string::npos)
        << r.out;
}

TEST_F(RecordReplayTest, AReplayOfAnotherBuildsRecordWarnsAtItsStart) {
    RecordedGame(Dir("played"));
    // Only the build line is swapped, so the replay itself still runs through and exits with 0;
    // the difference costs a warning, not a refusal.
    const std::string text = std::regex_replace(ReadFile(LastRecord(Dir("played"))),
                                                std::regex("\nbuild\t[^\t]*\t[a-z]*\n"),
                                                "\nbuild\t0.0.9+0123456789\tweb\n");
    Write(dir.path() / "web.record", text);
    auto r = Game({"--replay", (dir.path() / "web.record").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Anchored at both ends: the warning has to be all that the replay writes to standard error.
    EXPECT_TRUE(std::regex_search(
        r.err, std::regex("^portal-horde: warning: the record was made by build 0.0.9\\+0123456789 "
                          "\\(web\\), this is build [^ ]+ \\(native\\); the replay may part from "
                          "it\n$")))
        << r.err;
}

TEST_F(RecordReplayTest, ReplayOptionsThatTheRecordHoldsAreRefused) {
    // The record already fixes seed, length, size and input, so these options would contradict it.
    // --until and --window alone lack a replay to act on. No record named r is made here: the
    // refusal is a command-line error with code 2, unlike the code 1 of a record that cannot be
    // played.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--replay", "r", "--seed", "3"},
                                               {"--replay", "r", "--autoplay"},
                                               {"--replay", "r", "--seconds", "3"},
                                               {"--replay", "r", "--size", "100x100"},
                                               {"--replay", "r", "--record", "x"},
                                               {"--replay", "r", "--window", "--headless"},
                                               {"--until", "5"},
                                               {"--window"},
                                               {"--replay", "r", "--until", "soon"}}) {
        auto r = Game(args);
        EXPECT_EQ(r.exitCode, 2) << args[1];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(RecordFolderTest, KeepsTheLastThreeRunsWithinTheirBytesTheNewestAlways) {
    TempDir data;
    const fs::path folder = app::RecordFolder::Folder(data.path());
    // Does what a game run does to the folder: takes the next name, writes the file, then prunes
    // with that file named as the one to keep. Returns the names left, oldest first.
    auto make = [&](size_t bytes) {
        const fs::path file = app::RecordFolder::NewRecord(data.path());
        std::ofstream(file, std::ios::binary) << std::string(bytes, 'x');
        app::RecordFolder::Prune(folder, file);
        std::vector<std::string> names;
        for (const auto& f : app::RecordFolder::List(folder)) names.push_back(f.filename());
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(make(10), (Names{"run-1.record"}));
    EXPECT_EQ(make(10), (Names{"run-1.record", "run-2.record"}));
    EXPECT_EQ(make(10), (Names{"run-1.record", "run-2.record", "run-3.record"}));
    EXPECT_EQ(make(10), (Names{"run-2.record", "run-3.record", "run-4.record"}));
    // Large runs push the older ones out; one over the bound alone still stays.
    EXPECT_EQ(make(3u << 20), (Names{"run-3.record", "run-4.record", "run-5.record"}));
    // Runs 5 and 6 together hold 5 MiB, which is over the bound, while the 3 MiB run with two tiny
    // ones was within it. Run 4 goes as well although it would fit beside run 6: the oldest are
    // dropped first until the rest fits.
    EXPECT_EQ(make(2u << 20), (Names{"run-6.record"}));
    EXPECT_EQ(make(5u << 20), (Names{"run-7.record"}));
    // The numbers go on from the newest file, so run-8 follows run-7 even though run-7 is then
    // pruned for its size.
    EXPECT_EQ(make(10), (Names{"run-8.record"}));
    std::ofstream(folder / "notes.txt") << "mine";
    EXPECT_EQ(make(10), (Names{"run-8.record", "run-9.record"}));
    EXPECT_TRUE(fs::exists(folder / "notes.txt")) << "only records are dropped";
}

}  // namespace

/*
 * Checks the rules for stored values in memory and on file, and above all that the file survives
 * what can go wrong. A FilePrefsStore reads its file on construction, changes stay in memory, and
 * Flush writes the whole set as text, keeping the replaced file as .previous. A file that does not
 * read is moved to a numbered .corrupt copy, and the previous generation or an empty store takes
 * over. The tests damage, block, fill up or kill at these steps, then often open a new store to
 * see what the disk holds.
 */
#include "engine/platform/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "support/FullDisk.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X characters in this buffer, which is why the pattern is a writable
        // string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        if (made == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = made;
    }
    ~TempDir() {
        // The error_code overload reports failure instead of throwing, as an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Binary mode keeps CR and LF as they are. A file that cannot be opened reads as an empty string,
// not as an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole file. The bytes go out by length, so embedded NULs survive; the parent folder
// must exist.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Both stores share the value rules, so each rule runs against both.
template <typename Store>
class PrefsStoreRulesTest : public ::testing::Test {
protected:
    // A new fixture object is made for each test, so the file store gets an empty folder and both
    // kinds start without keys.
    std::unique_ptr<PrefsStore> Make() {
        if constexpr (std::is_same_v<Store, FilePrefsStore>) {
            return std::make_unique<FilePrefsStore>(dir_.Path() / "prefs.txt");
        } else {
            return std::make_unique<MemoryPrefsStore>();
        }
    }
    TempDir dir_;
};

using StoreKinds = ::testing::Types<MemoryPrefsStore, FilePrefsStore>;
TYPED_TEST_SUITE(PrefsStoreRulesTest, StoreKinds);

TYPED_TEST(PrefsStoreRulesTest, KeyHoldsTheLastValueOfOneKind) {
    // this-> is required: in a typed test the fixture is a dependent base class, and a bare Make()
    // would not be looked up there.
    auto store = this->Make();
    EXPECT_FALSE(store->HasKey("gold"));
    EXPECT_EQ(store->GetInt("gold", 7), 7);
    EXPECT_EQ(store->GetString("gold", "none"), "none");

    store->SetInt("gold", 12);
    EXPECT_TRUE(store->HasKey("gold"));
    EXPECT_EQ(store->GetInt("gold"), 12);
    // Read as the other kind: the fallback, as if absent.
    EXPECT_EQ(store->GetString("gold", "none"), "none");

    store->SetString("gold", "many");
    EXPECT_EQ(store->GetString("gold"), "many");
    EXPECT_EQ(store->GetInt("gold", -1), -1);

    // An empty text is a value, not an absence, so the fallback must not be returned.
    store->SetString("empty", "");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "fallback"), "");
}

TYPED_TEST(PrefsStoreRulesTest, DeleteKeyAndDeleteAll) {
    auto store = this->Make();
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->DeleteKey("a");
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
}

TEST(MemoryPrefsStoreTest, FlushIsCounted) {
    MemoryPrefsStore store;
    EXPECT_EQ(store.FlushCount(), 0);
    store.Flush();
    store.Flush();
    EXPECT_EQ(store.FlushCount(), 2);
}

TEST(PrefsGlobalTest, SetPrefsReplacesAndNullRestoresTheBuiltInStore) {
    PrefsStore& builtIn = Prefs();
    EXPECT_NE(dynamic_cast<MemoryPrefsStore*>(&builtIn), nullptr);
    MemoryPrefsStore mine;
    SetPrefs(&mine);
    Prefs().SetInt("x", 5);
    EXPECT_EQ(mine.GetInt("x"), 5);
    SetPrefs(nullptr);
    EXPECT_EQ(&Prefs(), &builtIn);
    // The 5 went into mine alone; the built-in store was not written to meanwhile.
    EXPECT_FALSE(Prefs().HasKey("x"));
}

class FilePrefsStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return dir_.Path() / "prefs.txt"; }
    TempDir dir_;
};

TEST_F(FilePrefsStoreTest, AwkwardTextsAndIntegersSurviveAFlush) {
    // The text under "controls" is built with its length, 18, because a plain literal would end at
    // the NUL after three characters. Several other rows hold what the line format uses itself:
    // tabs, line feeds, backslashes, a whole header and end line. One has an empty key.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""},
        {"save", "{\"gold\": 10,\n \"orcs\": [1, 2]}\n"},
        {"separators", "a | b: c\td\\e\\n not a line feed"},
        {"crlf", "line\r\nnext\r"},
        {"controls", std::string("nul\0bel\x07 del\x7f esc\x1b", 18)},
        {"unicode", "Орки ⚔ portal 🐗 İı"},
        {"looks like a header", "portal-horde-prefs 1\nend\t0\n"},
        {"key with\ttab, line\nfeed and \\", "v"},
        {"", "empty key"},
        {"long", std::string(200000, 'x') + "\n" + std::string(1000, '\n')},
    };
    const std::vector<std::pair<std::string, int32_t>> numbers = {
        {"zero", 0}, {"min", INT32_MIN}, {"max", INT32_MAX}, {"minus one", -1}};
    {
        FilePrefsStore store(File());
        for (const auto& [key, value] : texts) store.SetString(key, value);
        for (const auto& [key, value] : numbers) store.SetInt(key, value);
        store.Flush();
        EXPECT_TRUE(store.LastFlushSucceeded());
    }
    // Opened before the store, so that errors logged while the file is read are counted.
    LogCapture log;
    FilePrefsStore reread(File());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    for (const auto& [key, value] : texts) {
        EXPECT_TRUE(reread.HasKey(key)) << key;
        EXPECT_EQ(reread.GetString(key, "<missing>"), value) << key;
    }
    for (const auto& [key, value] : numbers) {
        // 42 is not among the stored numbers, so a lost key cannot pass as a value.
        EXPECT_EQ(reread.GetInt(key, 42), value) << key;
        EXPECT_EQ(reread.GetString(key, "<not text>"), "<not text>") << key;
    }
}

TEST_F(FilePrefsStoreTest, ChangesReachTheFileOnlyOnFlush) {
    {
        FilePrefsStore store(File());
        store.SetInt("level", 3);
        store.Flush();
        store.SetInt("level", 4);
        store.SetString("extra", "x");
        // A second store on the same path reads the disk, where 3 was last flushed, while store
        // already has 4 in memory.
        EXPECT_EQ(FilePrefsStore(File()).GetInt("level"), 3);
        EXPECT_FALSE(FilePrefsStore(File()).HasKey("extra"));
        store.DeleteAll();
        store.Flush();
    }
    FilePrefsStore reread(File());
    EXPECT_FALSE(reread.HasKey("level"));
    EXPECT_FALSE(reread.HasKey("extra"));
}

TEST_F(FilePrefsStoreTest, MissingFileIsEmptyAndFlushCreatesParentDirectories) {
    const fs::path nested = dir_.Path() / "a" / "b" / "prefs.txt";
    LogCapture log;
    FilePrefsStore store(nested);
    EXPECT_FALSE(store.HasKey("anything"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    store.SetString("k", "v");
    store.Flush();
    EXPECT_EQ(FilePrefsStore(nested).GetString("k"), "v");
    // No temporary file may stay behind after a successful flush.
    EXPECT_FALSE(fs::exists(nested.string() + ".tmp"));
}

TEST_F(FilePrefsStoreTest, FailedFlushIsLoggedNotThrown) {
    // The parent "directory" is a regular file, so nothing can be created under it.
    WriteBytes(dir_.Path() / "blocker", "x");
    FilePrefsStore store(dir_.Path() / "blocker" / "prefs.txt");
    store.SetInt("k", 1);
    // Capturing starts after construction, so what is found comes from the flush.
    LogCapture log;
    EXPECT_NO_THROW(store.Flush());
    EXPECT_FALSE(store.LastFlushSucceeded());
    EXPECT_TRUE(log.Contains("blocker"));
    // A failed flush leaves the values in memory, ready for a later try.
    EXPECT_EQ(store.GetInt("k"), 1);
}

TEST_F(FilePrefsStoreTest, FlushesThatKeepFailingAreLoggedOnceThenNowAndThenWithACount) {
    WriteBytes(dir_.Path() / "blocker", "x");
    FilePrefsStore store(dir_.Path() / "blocker" / "prefs.txt");
    LogCapture log;
    for (int i = 0; i < 250; ++i) EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.FailedFlushesInARow(), 250);
    ASSERT_EQ(log.Count(LogLevel::Error), 3u) << "the first, the 100th and the 200th";
    EXPECT_TRUE(log.Lines()[1].text.find("100") != std::string::npos) << log.Lines()[1].text;
    EXPECT_TRUE(log.Lines()[2].text.find("200") != std::string::npos) << log.Lines()[2].text;

    fs::remove(dir_.Path() / "blocker");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.FailedFlushesInARow(), 0);
    // The count stays at 3, so the recovery message looked for below is logged at a level other
    // than Error.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains("250")) << "the recovery says how many failed";
}

TEST_F(FilePrefsStoreTest, AFullDiskKeepsThePreviousFileWhole) {
    FilePrefsStore store(File());
    store.SetString("save", "money: 500 | ");
    ASSERT_TRUE(store.Flush());
    const std::string before = ReadBytes(File());
    store.SetString("save", "money: 900 | " + std::string(5000, 'x'));
    // The new value alone has 5013 characters, so each of these rooms runs out, at the start or
    // part of the way through.
    for (size_t room : {size_t(0), size_t(100), size_t(4999)}) {
        LogCapture log;
        {
            // The disk is full for this scope alone; the final flush needs it to work again.
            testing_support::FullDisk full(room);
            EXPECT_FALSE(store.Flush()) << room;
        }
        if (room == 0) {
            EXPECT_TRUE(log.Contains("No space left"));
        }
        EXPECT_EQ(ReadBytes(File()), before) << room;
        EXPECT_FALSE(fs::exists(File().string() + ".tmp")) << room;
        EXPECT_FALSE(fs::exists(File().string() + ".previous")) << "no generation moved on";
    }
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(FilePrefsStore(File()).GetString("save").substr(0, 13), "money: 900 | ");
}

TEST_F(FilePrefsStoreTest, FileIsSelfDescribingText) {
    FilePrefsStore store(File());
    store.SetString("name", "a\nb");
    store.SetInt("gold", -5);
    store.Flush();
    // gold is written before name although it was set later. The line feed in the value becomes a
    // backslash and an n, so an entry stays on one line, and the end line counts the entries.
    EXPECT_EQ(ReadBytes(File()),
              "portal-horde-prefs 1\n"
              "i\tgold\t-5\n"
              "s\tname\ta\\nb\n"
              "end\t2\n");
}

struct CorruptCase {
    // Becomes part of the test name, where GoogleTest allows only letters, digits and underscores.
    const char* name;
    std::string bytes;
};

class FilePrefsCorruptTest : public FilePrefsStoreTest,
                             public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(FilePrefsCorruptTest, IsMovedAsideLoggedAndStartsEmpty) {
    const std::string bytes = GetParam().bytes;
    WriteBytes(File(), bytes);
    const fs::path kept = File().string() + ".corrupt-1";
    {
        LogCapture log;
        FilePrefsStore store(File());
        // Several cases hold a sound entry for "a" before the damage; a file is taken whole or not
        // at all.
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(File().string()));
        EXPECT_TRUE(log.Contains(kept.string()));
        // The next flush must not destroy the kept copy.
        store.SetInt("fresh", 1);
        store.Flush();
    }
    EXPECT_EQ(ReadBytes(kept), bytes);
    EXPECT_EQ(FilePrefsStore(File()).GetInt("fresh"), 1);
}

const std::string kHeader = "portal-horde-prefs 1\n";

// 2147483648 is one above the largest int32_t, and the count on the end line exposes entries lost
// at a line boundary. The literal for the misplaced byte-order mark is split because a hex escape
// runs on over hex digits and would take the e of "end" with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilePrefsCorruptTest,
    ::testing::Values(CorruptCase{"garbage", "\x89PNG\r\n\x1a\n binary"}, CorruptCase{"empty", ""},
                      CorruptCase{"other_format", "a=1\nb=2\n"},
                      CorruptCase{"newer_version", "portal-horde-prefs 2\nend\t0\n"},
                      CorruptCase{"no_end_line", kHeader + "i\ta\t1\n"},
                      CorruptCase{"cut_mid_line", kHeader + "s\ta\tsome te"},
                      CorruptCase{"count_mismatch", kHeader + "i\ta\t1\nend\t2\n"},
                      CorruptCase{"text_after_end", kHeader + "end\t0\ni\ta\t1\n"},
                      CorruptCase{"duplicate_key", kHeader + "i\ta\t1\ni\ta\t2\nend\t2\n"},
                      CorruptCase{"unknown_kind", kHeader + "f\ta\t1.5\nend\t1\n"},
                      CorruptCase{"missing_value", kHeader + "s\ta\nend\t1\n"},
                      CorruptCase{"integer_overflow", kHeader + "i\ta\t2147483648\nend\t1\n"},
                      CorruptCase{"integer_with_text", kHeader + "i\ta\t12abc\nend\t1\n"},
                      CorruptCase{"integer_empty", kHeader + "i\ta\t\nend\t1\n"},
                      CorruptCase{"unknown_escape", kHeader + "s\ta\tx\\q\nend\t1\n"},
                      CorruptCase{"dangling_escape", kHeader + "s\ta\tx\\\nend\t1\n"},
                      CorruptCase{"short_hex_escape", kHeader + "s\ta\t\\x4\nend\t1\n"},
                      CorruptCase{"raw_carriage_return", kHeader + "s\ta\tx\ry\nend\t1\n"},
                      CorruptCase{"bom_not_at_the_start", kHeader + "\xEF\xBB\xBF"
                                                                    "end\t0\n"},
                      CorruptCase{"cut_after_the_last_entry", kHeader + "s\ta\tfull\ne"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a text editor leaves in a file it saves.
TEST_F(FilePrefsStoreTest, AByteOrderMarkCrlfLineEndsAndNoFinalLineFeedRead) {
    // The data line holds a backslash and an n in the file, which the store turns into a line feed
    // on reading.
    const std::string lines[] = {"portal-horde-prefs 1", "s\tdata\tmoney: 77 | \\n", "i\tmusic\t0",
                                 "end\t2"};
    auto join = [&](const std::string& end, bool finalEnd) {
        std::string text;
        for (const auto& line : lines) text += line + end;
        // Without the final end the whole separator is cut, both characters for CRLF, so no lone
        // CR is left.
        return finalEnd ? text : text.substr(0, text.size() - end.size());
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"crlf", join("\r\n", true)},
        {"byte-order mark", "\xEF\xBB\xBF" + join("\n", true)},
        {"no final line feed", join("\n", false)},
        {"all three", "\xEF\xBB\xBF" + join("\r\n", false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(File(), c.bytes);
        LogCapture log;
        FilePrefsStore store(File());
        EXPECT_EQ(store.GetString("data"), "money: 77 | \n");
        EXPECT_EQ(store.GetInt("music", 1), 0);
        EXPECT_TRUE(store.LoadProblem().empty()) << store.LoadProblem();
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        // Accepting the file also means leaving it in place.
        EXPECT_FALSE(fs::exists(File().string() + ".corrupt-1"));
    }
}

// Each flush keeps the file it replaces; a file that does not read at all gives way to it.
TEST_F(FilePrefsStoreTest, AnUnreadableFileFallsBackToThePreviousGeneration) {
    const fs::path previous = File().string() + ".previous";
    {
        FilePrefsStore store(File());
        store.SetString("data", "money: 100 | ");
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(fs::exists(previous)) << "nothing came before the first flush";
        const std::string first = ReadBytes(File());
        store.SetString("data", "money: 200 | ");
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(ReadBytes(previous), first);
    }
    WriteBytes(File(), "\x01\x02 eaten by the disk");
    {
        LogCapture log;
        FilePrefsStore store(File());
        // The newer 200 is lost with the damaged file; 100 comes from the generation before it.
        EXPECT_EQ(store.GetString("data"), "money: 100 | ");
        EXPECT_FALSE(store.LoadProblem().empty());
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("starting from the previous generation " + previous.string()));
        EXPECT_EQ(ReadBytes(File().string() + ".corrupt-1"), "\x01\x02 eaten by the disk");
        // Killed before its first flush: the next start still finds what this one had.
    }
    LogCapture log;
    FilePrefsStore next(File());
    EXPECT_EQ(next.GetString("data"), "money: 100 | ");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(FilePrefsStoreTest, WhenNeitherGenerationReadsTheStoreStartsEmptyAndKeepsBoth) {
    const fs::path previous = File().string() + ".previous";
    WriteBytes(File(), "bad");
    WriteBytes(previous, "worse");
    LogCapture log;
    {
        FilePrefsStore store(File());
        EXPECT_FALSE(store.HasKey("data"));
        EXPECT_TRUE(log.Contains("starting empty (the previous generation"));
        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(ReadBytes(File().string() + ".corrupt-1"), "bad");
    // The bad file was moved aside on opening, so at the flush there was nothing to turn into a
    // new previous generation.
    EXPECT_EQ(ReadBytes(previous), "worse") << "a file that never read is not kept as one";
    EXPECT_EQ(FilePrefsStore(File()).GetInt("fresh"), 1);
}

TEST_F(FilePrefsStoreTest, AReadOnlyStoreReadsThePreviousGenerationAndWritesNothing) {
    {
        FilePrefsStore store(File());
        store.SetInt("level", 3);
        store.Flush();
        store.SetInt("level", 4);
        store.Flush();
    }
    WriteBytes(File(), "bad");
    const fs::path previous = File().string() + ".previous";
    const std::string kept = ReadBytes(previous);
    LogCapture log;
    FilePrefsStore reader(File(), FilePrefsStore::Access::ReadOnly);
    // Two flushes left 4 in the file and 3 in the previous generation; with the file overwritten
    // by "bad", 3 is what can still be read.
    EXPECT_EQ(reader.GetInt("level"), 3);
    EXPECT_FALSE(reader.LoadProblem().empty()) << "the file itself still does not read";
    EXPECT_EQ(ReadBytes(File()), "bad");
    EXPECT_EQ(ReadBytes(previous), kept);
    EXPECT_FALSE(fs::exists(File().string() + ".corrupt-1"));
}

TEST_F(FilePrefsStoreTest, EachCorruptFileGetsItsOwnKeptCopy) {
    LogCapture log;
    WriteBytes(File(), "first bad");
    FilePrefsStore first(File());
    WriteBytes(File(), "second bad");
    FilePrefsStore second(File());
    EXPECT_EQ(ReadBytes(File().string() + ".corrupt-1"), "first bad");
    EXPECT_EQ(ReadBytes(File().string() + ".corrupt-2"), "second bad");
    // Both files were moved away and neither store has flushed, so the path is free.
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(FilePrefsStoreTest, AFileTooLargeOrNotARegularFileIsKeptAsideUnread) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // The text follows the format and would load if it were small; the value alone fills the
    // limit, so the header and the other lines push it above.
    const std::string big =
        kHeader + "s\tbig\t" + std::string(FilePrefsStore::kMaxFileBytes, 'x') + "\nend\t1\n";
    // Reading the device would never end, and opening a pipe normally waits for a writer, so the
    // kind of file has to be found out before its content is touched.
    const std::vector<Case> cases = {
        {"a valid file above the limit", [&](const fs::path& f) { WriteBytes(f, big); }},
        {"a link to an endless device",
         [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a directory", [](const fs::path& f) { fs::create_directory(f); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const fs::path file = dir.Path() / "prefs.txt";
        c.make(file);
        LogCapture log;
        {
            FilePrefsStore store(file);
            EXPECT_FALSE(store.HasKey("big")) << c.name;
            EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
            EXPECT_TRUE(log.Contains(".corrupt-1")) << c.name;
            store.SetInt("fresh", 1);
            EXPECT_TRUE(store.Flush()) << c.name;
        }
        // symlink_status looks at the moved entry itself; for the link case, fs::exists on the
        // path would follow it to the device.
        EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".corrupt-1"))) << c.name;
        EXPECT_EQ(FilePrefsStore(file).GetInt("fresh"), 1) << c.name;
    }
}

TEST_F(FilePrefsStoreTest, AFlushAboveTheSizeLimitIsRefusedAndKeepsThePreviousFile) {
    FilePrefsStore store(File());
    store.SetInt("level", 3);
    ASSERT_TRUE(store.Flush());
    const std::string before = ReadBytes(File());
    // SetString accepts the value; the limit is enforced at Flush.
    store.SetString("huge", std::string(FilePrefsStore::kMaxFileBytes, 'x'));
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.LastFlushSucceeded());
    EXPECT_TRUE(log.Contains("limit"));
    EXPECT_EQ(ReadBytes(File()), before);
    // One oversized value must not block the store for good: with it removed, the same object
    // flushes again.
    store.DeleteKey("huge");
    EXPECT_TRUE(store.Flush()) << "smaller again, it is written";
}

TEST_F(FilePrefsStoreTest, AReadOnlyStoreLeavesEveryFileAsItIs) {
    WriteBytes(File(), "not prefs");
    {
        LogCapture log;
        FilePrefsStore store(File(), FilePrefsStore::Access::ReadOnly);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_FALSE(store.LoadProblem().empty());
        store.SetInt("a", 1);
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(ReadBytes(File()), "not prefs");
    EXPECT_FALSE(fs::exists(File().string() + ".corrupt-1"));

    FilePrefsStore(File()).Flush();  // a writable store moves it aside and writes a new one
    FilePrefsStore reader(File(), FilePrefsStore::Access::ReadOnly);
    EXPECT_TRUE(reader.LoadProblem().empty());
}

TEST(PrefsFormatTest, ErrorsNameTheLine) {
    try {
        prefs_format::Read("portal-horde-prefs 1\ni\ta\t1\ni\tb\tx\nend\t2\n");
        FAIL() << "expected a FormatError";
    } catch (const FormatError& error) {
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }
}

// A distinct, long text per commit, with the characters the format has to escape.
std::string CommitText(int i) {
    // The number is in every line, so a mix of two commits matches neither. The text depends on i
    // alone, so parent and child can build the same one separately.
    std::string text = "commit " + std::to_string(i) + "\n";
    for (int line = 0; line < 400; ++line) {
        text += "line " + std::to_string(line) + " of " + std::to_string(i) +
                " | key: \"value\" \\ tab\t end\n";
    }
    return text;
}

// The child commits once per byte it receives and answers each finished Flush with a byte.
[[noreturn]] void RunCommitter(const fs::path& file, int goFd, int ackFd) {
    FilePrefsStore store(file);
    for (int i = 0;; ++i) {
        char go = 0;
        // A closed pipe ends the child. _exit skips the exit handlers and destructors copied from
        // the test process, which must not run twice.
        if (::read(goFd, &go, 1) != 1) ::_exit(0);
        store.SetString("data", CommitText(i));
        store.Flush();
        const char ack = store.LastFlushSucceeded() ? 'a' : 'f';
        if (::write(ackFd, &ack, 1) != 1) ::_exit(0);
    }
}

TEST_F(FilePrefsStoreTest, KilledDuringFlushLeavesTheLastOrTheNextCommit) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs fork(), which wasm has not; the web build keeps its store in the "
                    "browser's storage";
#endif
    // The seed fixes the counts and spins, but not the exact moment of the kill, which also
    // depends on scheduling.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> acksBeforeKill(0, 3);
    // Spinning a random amount moves the kill across the child's write, fsync and rename.
    std::uniform_int_distribution<int> spin(0, 1 << 19);
    int sawNext = 0;
    for (int run = 0; run < 200; ++run) {
        // Each run has its own folder, so nothing from an earlier run can be read.
        const fs::path file = dir_.Path() / ("run-" + std::to_string(run)) / "prefs.txt";
        int toChild[2];
        int fromChild[2];
        ASSERT_EQ(::pipe(toChild), 0);
        ASSERT_EQ(::pipe(fromChild), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            RunCommitter(file, toChild[0], fromChild[1]);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);

        // With acked at 2, commits 0 and 1 are confirmed and the go sent after the loop starts
        // commit 2; after the kill the file must hold commit 1 or commit 2 whole.
        const int acked = acksBeforeKill(rng);
        const char go = 'g';
        for (int i = 0; i < acked; ++i) {
            ASSERT_EQ(::write(toChild[1], &go, 1), 1);
            char ack = 0;
            ASSERT_EQ(::read(fromChild[0], &ack, 1), 1);
            ASSERT_EQ(ack, 'a');
        }
        ASSERT_EQ(::write(toChild[1], &go, 1), 1);
        // volatile keeps the compiler from removing the loop, whose one purpose is to pass time.
        volatile int sink = 0;
        for (int i = 0, n = spin(rng); i < n; ++i) sink = sink + 1;
        ::kill(pid, SIGKILL);
        int status = 0;
        // Once waitpid returns the child can no longer touch the file, so it is read in its final
        // state.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(toChild[1]);
        ::close(fromChild[0]);

        LogCapture log;
        FilePrefsStore reread(file);
        // A half-written file would be logged as unreadable, so no errors means the kill left none
        // under the real name.
        ASSERT_EQ(log.Count(LogLevel::Error), 0u) << "run " << run;
        const std::string next = CommitText(acked);
        // No commit was confirmed and the kill came before the first one landed, which is allowed;
        // with acked above 0, a missing key fails in the comparison below.
        if (acked == 0 && !reread.HasKey("data")) continue;
        const std::string value = reread.GetString("data", "<missing>");
        if (value == next) {
            // Counted to show how many kills came late enough for the new file to be in place.
            ++sawNext;
        } else {
            ASSERT_GT(acked, 0) << "run " << run << ": nothing committed but the file holds "
                                << value.substr(0, 40);
            ASSERT_EQ(value, CommitText(acked - 1)) << "run " << run;
        }
    }
    ::testing::Test::RecordProperty("runs_with_the_next_commit", sawNext);
}

}  // namespace
}  // namespace engine

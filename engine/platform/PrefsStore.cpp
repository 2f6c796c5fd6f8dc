/*
 * Keeps key-value preferences in memory and, for the file-backed store, persists them as
 * line-based text. Both stores answer from a PrefsMap; prefs_format::Write turns the map into
 * text, and Read parses it back or throws FormatError. FilePrefsStore loads once, in its
 * constructor, with the previous generation as its fallback, and after that touches the disk in
 * Flush, which works through WriteFile. The flag fileReads_ links the two: it tells a flush
 * whether the file on disk deserves to become the previous generation. Prefs() gives callers the
 * store last passed to SetPrefs, or a built-in memory store.
 */
#include "engine/platform/PrefsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include "engine/core/Errors.h"
#include "engine/core/EscapedText.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

// ---- PrefsMap ----

std::string PrefsMap::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::string(fallback);
}

int32_t PrefsMap::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* number = std::get_if<int32_t>(&it->second)) return *number;
    return fallback;
}

void PrefsMap::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // The new value may be of the other kind: setting an integer over a text drops the text.
        it->second = std::move(value);
    }
}

void PrefsMap::Erase(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

// ---- MemoryPrefsStore ----

std::string MemoryPrefsStore::Snapshot() const {
    return prefs_format::Write(values_);
}

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    return values_.GetString(key, fallback);
}
int32_t MemoryPrefsStore::GetInt(std::string_view key, int32_t fallback) const {
    return values_.GetInt(key, fallback);
}
void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
    values_.Set(key, std::string(value));
}
void MemoryPrefsStore::SetInt(std::string_view key, int32_t value) {
    values_.Set(key, value);
}

// ---- text format ----

namespace prefs_format {
namespace {

constexpr std::string_view kHeader = "portal-horde-prefs 1";
// The header without its version number, so that Read can tell "portal-horde-prefs 2" (unsupported
// version) from a file of some other kind. It has to stay a prefix of kHeader.
constexpr std::string_view kMagic = "portal-horde-prefs ";

[[noreturn]] void Fail(size_t lineNumber, std::string_view what) {
    throw FormatError("prefs line " + std::to_string(lineNumber) + ": " + std::string(what));
}

// Turns a failed unescape into a FormatError that carries the line number, so Read can use the
// result without a check.
std::string Unescape(std::string_view text, size_t lineNumber) {
    std::string problem;
    auto out = UnescapeText(text, &problem);
    if (!out) Fail(lineNumber, problem);
    return std::move(*out);
}

// Takes decimal text only when all of it is the number and it fits T. For int32_t "-5" passes,
// while "12x", " 7" and "2147483648" fail; for the unsigned entry count "-1" fails too.
template <typename T>
bool ParseInteger(std::string_view text, T& value) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (*begin == '+') return false;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string Write(const PrefsMap& values) {
    std::string out;
    out += kHeader;
    out += '\n';
    // The map is sorted by key, so equal contents give the same text whatever the order in which
    // they were set.
    for (const auto& [key, value] : values.Values()) {
        if (auto* text = std::get_if<std::string>(&value)) {
            out += "s\t";
            // The key is escaped as well as the value: a raw tab or line feed in either would
            // shift the fields or split the entry when read back.
            EscapeText(key, out);
            out += '\t';
            EscapeText(*text, out);
        } else {
            out += "i\t";
            EscapeText(key, out);
            out += '\t';
            out += std::to_string(std::get<int32_t>(value));
        }
        out += '\n';
    }
    // The count lets Read notice lost lines: with two entries this writes "end", a tab and 2.
    out += "end\t" + std::to_string(values.Values().size()) + "\n";
    return out;
}

PrefsMap Read(std::string_view text) {
    // What a text editor makes of the file: a byte-order mark, CRLF line ends, no line feed
    // after the last line. The end line still tells a cut-off file.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    PrefsMap values;
    size_t lineNumber = 0;
    size_t position = 0;
    bool ended = false;
    // A line feed at the very end leaves position equal to the size, so it does not start another,
    // empty line. An empty line elsewhere is an error, as it has no tab.
    while (position < text.size()) {
        ++lineNumber;
        size_t lineEnd = text.find('\n', position);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(position, lineEnd - position);
        position = lineEnd + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (lineNumber == 1) {
            if (line == kHeader) continue;
            if (line.substr(0, kMagic.size()) == kMagic) Fail(lineNumber, "unsupported version");
            Fail(lineNumber, "not a prefs file");
        }
        if (ended) Fail(lineNumber, "text after the end line");

        size_t tab1 = line.find('\t');
        if (tab1 == std::string_view::npos) Fail(lineNumber, "missing field separator");
        std::string_view kind = line.substr(0, tab1);
        std::string_view rest = line.substr(tab1 + 1);

        // Handled before the second tab is looked for, since the end line has just two fields. The
        // loop goes on after it so that any further line is refused.
        if (kind == "end") {
            size_t count = 0;
            if (!ParseInteger(rest, count)) Fail(lineNumber, "bad entry count");
            if (count != values.Values().size()) Fail(lineNumber, "entry count does not match");
            ended = true;
            continue;
        }
        size_t tab2 = rest.find('\t');
        if (tab2 == std::string_view::npos) Fail(lineNumber, "missing value");
        std::string key = Unescape(rest.substr(0, tab2), lineNumber);
        std::string_view field = rest.substr(tab2 + 1);
        // Compared after unescaping, so two spellings of one key still count as duplicates.
        // Without this check the later entry would silently win.
        if (values.Has(key)) Fail(lineNumber, "duplicate key");
        if (kind == "s") {
            values.Set(key, Unescape(field, lineNumber));
        } else if (kind == "i") {
            int32_t number = 0;
            if (!ParseInteger(field, number)) Fail(lineNumber, "bad integer");
            values.Set(key, number);
        } else {
            Fail(lineNumber, "unknown entry kind");
        }
    }
    if (lineNumber == 0) Fail(1, "empty file");
    if (!ended) Fail(lineNumber, "missing end line");
    return values;
}

}  // namespace prefs_format

// ---- FilePrefsStore ----

namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Returns 0 or the errno of the failing step.
int FsyncDirectory(const std::filesystem::path& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The error is taken before close(), which may overwrite errno.
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Appends to the name itself, where the / operator would add a path component: "prefs" and ".tmp"
// give "prefs.tmp". The result stays in the file's directory, so a rename between the two does not
// cross file systems.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

// Moves the file to the first free "<file>.corrupt-<n>"; a kept copy is never replaced.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo) {
    // With ".corrupt-1" taken the file becomes ".corrupt-2"; once 9999 copies exist the move fails
    // and the file stays where it is.
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path target = WithSuffix(file, ".corrupt-" + std::to_string(n));
        // link() refuses an existing target, unlike rename().
        if (::link(file.c_str(), target.c_str()) == 0) {
            ::unlink(file.c_str());
            movedTo = target;
            return true;
        }
        if (errno == EEXIST) continue;
        // Filesystems without hard links: check, then rename.
        std::error_code ec;
        // A target that cannot be examined counts as taken, because rename would replace it
        // without asking.
        if (std::filesystem::exists(target, ec) || ec) continue;
        std::filesystem::rename(file, target, ec);
        if (ec) return false;
        movedTo = target;
        return true;
    }
    return false;
}

}  // namespace

FilePrefsStore::FilePrefsStore(std::filesystem::path file, Access access)
    : file_(std::move(file)), access_(access) {
    Load();
}

namespace {

// The whole file, or why it cannot be had. Never blocks on a pipe and never reads more than
// the limit, whatever the path leads to.
std::optional<std::string> ReadLimited(const std::filesystem::path& file, std::string& problem) {
    // Without O_NONBLOCK, opening a pipe for reading would wait for a writer, and the file type
    // check below would never be reached.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = "cannot be read: " + ErrnoText(errno);
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks the open descriptor, not the path, so the checks hold for the very file that is read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        problem = "cannot be read: " + ErrnoText(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "is not a regular file";
        return std::nullopt;
    }
    const std::string tooLarge =
        "is larger than the limit of " + std::to_string(FilePrefsStore::kMaxFileBytes) + " bytes";
    // A file of exactly the limit, 16777216 bytes, still passes; one byte more does not.
    if (uint64_t(info.st_size) > FilePrefsStore::kMaxFileBytes) {
        problem = tooLarge;
        return std::nullopt;
    }
    std::string text;
    // Reads 65536 bytes at a time, which bounds how far the text can overshoot the limit before
    // the check after each read stops it.
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            problem = "cannot be read: " + ErrnoText(errno);
            return std::nullopt;
        }
        if (got == 0) return text;
        text.append(buffer, size_t(got));
        // It may grow while we read.
        if (text.size() > FilePrefsStore::kMaxFileBytes) {
            problem = tooLarge;
            return std::nullopt;
        }
    }
}

// The values of a file, or why it does not read.
std::optional<PrefsMap> ReadStore(const std::filesystem::path& file, std::string& problem) {
    std::optional<std::string> text = ReadLimited(file, problem);
    if (!text) return std::nullopt;
    try {
        return prefs_format::Read(*text);
    } catch (const FormatError& error) {
        problem = error.what();
        return std::nullopt;
    }
}

// Does not follow links, so a dangling link counts as existing and Load then reports why it does
// not read, not that there is none.
bool Exists(const std::filesystem::path& file) {
    struct stat entry {};
    return ::lstat(file.c_str(), &entry) == 0;
}

// Writes the text to a temp file beside the target, then puts it in the target's place.
bool WriteWhole(const std::filesystem::path& target, std::string_view text) {
    const std::filesystem::path temp = WithSuffix(target, ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The text must be on disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    const bool written = files::WriteAll(fd, text) && ::fsync(fd) == 0;
    // close() comes first in the condition so that the descriptor is released even when writing
    // failed. The rename is reached only if everything before it succeeded.
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Makes `to` hold what `from` holds, replacing it: a hard link where the file system has
// them, else a copy.
bool Duplicate(const std::filesystem::path& from, const std::filesystem::path& to) {
    // link() refuses an existing name, so a temp file left by an earlier run has to go first. The
    // link is made under this name and then renamed, because rename can replace `to` in one step.
    const std::filesystem::path temp = WithSuffix(to, ".tmp");
    ::unlink(temp.c_str());
    // After linking, both names share one file. That keeps the old content only because a flush
    // renames a new file into place; writing into the existing file would change the previous
    // generation along with it.
    if (::link(from.c_str(), temp.c_str()) == 0) {
        if (::rename(temp.c_str(), to.c_str()) == 0) return true;
        ::unlink(temp.c_str());
        return false;
    }
    // A missing source cannot be copied either. Other errors, such as a file system without hard
    // links, go on to the copy.
    if (errno == ENOENT) return false;
    std::string problem;
    std::optional<std::string> text = ReadLimited(from, problem);
    return text && WriteWhole(to, *text);
}

}  // namespace

std::filesystem::path FilePrefsStore::PreviousFile() const {
    return WithSuffix(file_, kPreviousSuffix);
}

// Ends in one of three states: the file's values, the previous generation's values, or empty. A
// bad file does not stop construction; the reason is kept in loadProblem_ and logged.
void FilePrefsStore::Load() {
    // A dangling link is a file that is there but unreadable, not a missing one.
    struct stat entry {};
    // Only these two errors mean that there is no file. Any other, such as a denied directory,
    // goes on to ReadStore, which fails and supplies the reason.
    if (::lstat(file_.c_str(), &entry) != 0 && (errno == ENOENT || errno == ENOTDIR)) return;

    std::string problem;
    if (std::optional<PrefsMap> values = ReadStore(file_, problem)) {
        values_ = std::move(*values);
        fileReads_ = true;
        return;
    }
    loadProblem_ = problem;
    values_.Clear();

    // The generation before: at most one flush older than the file was.
    const std::filesystem::path previous = PreviousFile();
    // Stays as it is when no previous generation exists; otherwise ReadStore replaces it with the
    // reason if that one does not read.
    std::string previousProblem = "there is none";
    std::optional<PrefsMap> fallback;
    if (Exists(previous)) fallback = ReadStore(previous, previousProblem);
    // Moving the map out does not empty the optional, so the tests of fallback further down still
    // tell whether a previous generation was found.
    if (fallback) values_ = std::move(*fallback);
    const std::string startingFrom =
        fallback ? "starting from the previous generation " + previous.string() + "."
                 : "starting empty (the previous generation " + previous.string() + ": " +
                       previousProblem + ").";

    const std::string unreadable =
        "Prefs file " + file_.string() + " is unreadable (" + problem + ")";
    std::filesystem::path movedTo;
    // Tested before MoveAside is called, since that call already changes the disk.
    if (access_ == Access::ReadOnly) {
        Log::Error(unreadable + "; left as it is, " + startingFrom);
    } else if (MoveAside(file_, movedTo)) {
        Log::Error(unreadable + "; moved to " + movedTo.string() + ", " + startingFrom);
        // A start that ends before its first flush must find these values again.
        if (fallback) fileReads_ = Duplicate(previous, file_);
    } else {
        // fileReads_ stays false here, so the next flush does not put the unreadable file in place
        // of the previous generation.
        Log::Error(unreadable + " and could not be moved aside; the next flush replaces it, " +
                   startingFrom);
    }
}

std::string FilePrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    return values_.GetString(key, fallback);
}
int32_t FilePrefsStore::GetInt(std::string_view key, int32_t fallback) const {
    return values_.GetInt(key, fallback);
}
void FilePrefsStore::SetString(std::string_view key, std::string_view value) {
    values_.Set(key, std::string(value));
}
void FilePrefsStore::SetInt(std::string_view key, int32_t value) {
    values_.Set(key, value);
}

// Turns WriteFile's answer into the result and limits the logging. Changes made in memory survive
// a failure, so a later flush writes them too.
bool FilePrefsStore::Flush() {
    const std::string problem = WriteFile();
    if (problem.empty()) {
        if (failedInARow_ > 0)
            Log::Info("Prefs file " + file_.string() + " is written again, after " +
                      std::to_string(failedInARow_) + " failed flushes.");
        failedInARow_ = 0;
        lastFlushOk_ = true;
        return true;
    }
    lastFlushOk_ = false;
    // A store that cannot be written fails at every autosave: say so once, then now and then.
    ++failedInARow_;
    // With kFailuresPerReport at 100, failures 1, 100, 200 and so on in a row are logged, and 2 to
    // 99 pass silently.
    if (failedInARow_ == 1) {
        Log::Error("Prefs flush of " + file_.string() + " failed (" + problem +
                   "); the previous file is kept.");
    } else if (failedInARow_ % kFailuresPerReport == 0) {
        Log::Error("Prefs flush of " + file_.string() + " still fails: " +
                   std::to_string(failedInARow_) + " flushes in a row (" + problem + ").");
    }
    return false;
}

std::string FilePrefsStore::Snapshot() const {
    return prefs_format::Write(values_);
}

// Writes a temp file, syncs and closes it, keeps the current file as the previous generation,
// renames the temp file into place and syncs the directory. Until the rename, a failure leaves the
// current file untouched. Failing to keep the previous generation does not stop the flush.
std::string FilePrefsStore::WriteFile() {
    if (access_ == Access::ReadOnly) return "the store is open read-only";
    std::filesystem::path directory = file_.parent_path();
    // A bare file name has an empty parent path, which could not be opened for the directory sync
    // at the end.
    if (directory.empty()) directory = ".";
    std::error_code ec;
    // The error is not looked at: if the directory is still missing, creating the temp file fails
    // and reports it.
    std::filesystem::create_directories(directory, ec);

    const std::string text = prefs_format::Write(values_);
    // The next start would refuse it; the previous file is worth more.
    if (text.size() > kMaxFileBytes)
        return std::to_string(text.size()) + " bytes is above the limit of " +
               std::to_string(kMaxFileBytes);
    const std::filesystem::path temp = WithSuffix(file_, ".tmp");
    // Takes the error as a number because unlink() may change errno before the text is built.
    auto fail = [&](std::string_view step, int error) {
        ::unlink(temp.c_str());
        return std::string(step) + ": " + ErrnoText(error);
    };

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create " + temp.string(), errno);
    if (!files::WriteAll(fd, text)) {
        // Saved before close(), which may set errno itself.
        int error = errno;
        ::close(fd);
        return fail("write", error);
    }
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        return fail("fsync", error);
    }
    if (::close(fd) != 0) return fail("close", errno);
    // The file it replaces stays as the previous generation, for a start that finds the file
    // itself unreadable. Only a file that read (or that we wrote) is kept so.
    if (fileReads_) Duplicate(file_, PreviousFile());
    if (::rename(temp.c_str(), file_.c_str()) != 0) return fail("rename", errno);
    // Set before the directory sync, because the name already stands for text written here even if
    // that sync fails.
    fileReads_ = true;
    // The renames are only durable once the directory entries are.
    if (int error = FsyncDirectory(directory)) return "fsync of the directory: " + ErrnoText(error);
    return "";
}

// ---- the process-wide store ----

namespace {
// A static inside a function is set up on first use, so Prefs() also works from the initializers
// of other static objects.
PrefsStore*& CurrentPrefs() {
    static PrefsStore* current = nullptr;
    return current;
}
MemoryPrefsStore& BuiltInPrefs() {
    static MemoryPrefsStore store;
    return store;
}
}  // namespace

// Looks the store up on each call. A reference kept by a caller does not follow a later SetPrefs.
PrefsStore& Prefs() {
    PrefsStore* current = CurrentPrefs();
    return current ? *current : BuiltInPrefs();
}

// Values are not carried over from the store before. The given store has to outlive its use here,
// so its owner passes nullptr or another store before destroying it.
void SetPrefs(PrefsStore* store) {
    CurrentPrefs() = store;
}

}  // namespace engine

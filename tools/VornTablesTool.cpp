/*
 * Command-line tool that fetches, lists or opens the spreadsheets behind the game's data tables.
 * RunVornTables parses the arguments, reads the sheet list and settles the base address before it
 * runs a command, because that address is static state of Vorn::Table. A refresh steps an engine
 * by hand until the fetched tables, joined with stored files of unpublished sheets, have loaded
 * into fresh game data; only then are files written. Refusals are thrown as Failure and become a
 * message and an exit status in RunVornTables.
 */
#include "VornTablesTool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Invariant.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Http.h"
#include "engine/platform/Paths.h"
#include "game/data/GameData.h"
#include "vorn/tables/CsvParcer.h"
#include "vorn/tables/GoogleTables.h"

namespace fs = std::filesystem;

namespace tools {
namespace {

// The '#' is not allowed in a sheet key, so this reserved key cannot clash with a real one.
constexpr const char* kBaseUrlKey = "#base-url";
constexpr const char* kDefaultBaseUrl = "https://docs.google.com";
constexpr double kDefaultTimeout = 30;
// 16 MiB, or 16777216 bytes. It limits both a fetched answer and a stored file that stands in for
// an unpublished sheet.
constexpr size_t kMaxSheetBytes = 16u << 20;
constexpr size_t kMaxSheetsFileBytes = 1u << 20;

const char* const kUsage =
    "Usage: vorn-tables <command> [options]\n"
    "\n"
    "Commands:\n"
    "  refresh    Fetch every sheet at once, load the sheets into a fresh copy of the game's\n"
    "             data assets and, only when every asset has loaded, replace <out>/<key>.csv\n"
    "             with the exact text received (each file atomically). Any failure changes\n"
    "             no file.\n"
    "  list       Print the sheet keys, one per line.\n"
    "  open KEY   Open the sheet KEY in the browser, at its editor address.\n"
    "\n"
    "Options:\n"
    "  --sheets FILE      the sheet list (default: <assets>/tables/sheets.csv)\n"
    "  --base-url URL     the spreadsheet service's address: http:// or https://, a host and\n"
    "                     an optional port or path prefix\n"
    "  --out DIR          refresh: where the CSV files go (default: <assets>/tables/)\n"
    "  --timeout SECONDS  refresh: the limit for each sheet's transfer (default 30); the\n"
    "                     whole refresh gives up after twice that plus 5 seconds\n"
    "  --help             this text\n"
    "\n"
    "The sheet list is CSV: the header line \"key,webId,gid\", then one line per sheet.\n"
    "Keys, document identifiers (webId) and sheet identifiers (gid) hold only letters,\n"
    "digits, '-' and '_'. The service's address is kept in the list as a line with the\n"
    "reserved key \"#base-url\" and the address as its second cell:\n"
    "  #base-url,https://docs.google.com,\n"
    "--base-url wins over that line; without either the address is https://docs.google.com.\n"
    "A sheet not yet published on the service is listed by its key alone (\"Economy,,\"):\n"
    "refresh fetches the others, checks them together with that sheet's stored\n"
    "<out>/<key>.csv and leaves that file as it is; open refuses it.\n"
    "A sheet is fetched from <base-url>/spreadsheets/d/<webId>/export?format=csv&gid=<gid>;\n"
    "redirects are followed and every answer is limited to 16 MiB.\n"
    "\n"
    "Exit status: 0 done; 1 the refresh, the sheet list or the browser failed (no file\n"
    "changed); 2 a bad command line or an unknown sheet key.\n";

// A refusal with its exit status.
struct Failure {
    // The type does not derive from std::exception, so handlers for that class let it through and
    // RunVornTables needs a separate one that keeps the status.
    int status;
    std::string message;
};

[[noreturn]] void Fail(int status, std::string message) {
    throw Failure{status, std::move(message)};
}

struct Options {
    std::string command;
    // Set exactly when the command is open; OpenSheet relies on this and dereferences it without a
    // check.
    std::optional<std::string> openKey;
    // Left empty when not given, so that the callers can fall back to paths under the assets
    // directory.
    std::optional<fs::path> sheets, out;
    std::optional<std::string> baseUrl;
    double timeout = kDefaultTimeout;
    bool help = false;
};

// Options and positional words may come in any order. Words are sorted into the two kinds first,
// and the command is checked only after all options have been read.
Options ParseArgs(const std::vector<std::string>& args) {
    Options o;
    std::vector<std::string> positional;
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        // A lone "-" counts as a positional word, while anything longer that starts with '-' has
        // to be a known option.
        if (arg.rfind("-", 0) != 0 || arg == "-") {
            positional.push_back(arg);
            continue;
        }
        std::optional<std::string> value;
        // Splits at the first '=' only, so "--out=a=b" gives the option --out with the value
        // "a=b".
        if (auto eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        if (arg != "--sheets" && arg != "--out" && arg != "--base-url" && arg != "--timeout")
            Fail(2, "unknown option '" + arg + "'");
        // The name has already lost its "=value" part, so "--out=x --out y" is recognized as a
        // repetition.
        if (!seen.insert(arg).second) Fail(2, "option " + arg + " given twice");
        if (!value) {
            if (i + 1 >= args.size()) Fail(2, "option " + arg + " needs a value");
            // The next word is taken as the value whatever it looks like: "--out --help" names a
            // directory called "--help".
            value = args[++i];
        }
        // Catches "--out=" as well as an empty word after the option.
        if (value->empty()) Fail(2, "option " + arg + " needs a value");
        if (arg == "--sheets") {
            o.sheets = fs::path(*value);
        } else if (arg == "--out") {
            o.out = fs::path(*value);
        } else if (arg == "--base-url") {
            o.baseUrl = *value;
        } else {
            auto seconds = engine::Invariant::ParseFloat(*value);
            // Written as !(x > 0) so that a NaN, which compares false with everything, is refused
            // too.
            if (!seconds || !(*seconds > 0) || *seconds > 3600)
                Fail(2,
                     "option --timeout needs a number of seconds above 0 and at most 3600, not '" +
                         *value + "'");
            o.timeout = *seconds;
        }
    }
    // Help needs no command, but a bad option anywhere on the line has already been refused by
    // now.
    if (o.help) return o;
    if (positional.empty())
        Fail(2, "no command given (refresh, list or open KEY; --help for more)");
    o.command = positional[0];
    if (o.command == "open") {
        if (positional.size() < 2) Fail(2, "open needs a sheet key");
        o.openKey = positional[1];
        // With the key removed, one check serves all commands: "open Economy extra" leaves
        // {"open", "extra"}, and "extra" is reported as unexpected.
        positional.erase(positional.begin() + 1);
    } else if (o.command != "refresh" && o.command != "list") {
        Fail(2, "unknown command '" + o.command + "'");
    }
    if (positional.size() > 1) Fail(2, "unexpected argument '" + positional[1] + "'");
    if (o.command != "refresh") {
        if (o.out) Fail(2, "option --out applies only to refresh");
        // The timeout always holds a value, its default or the given one, so only the set of seen
        // options can tell whether it was given.
        if (seen.count("--timeout")) Fail(2, "option --timeout applies only to refresh");
    }
    return o;
}

// Returns an empty string for blank input. Inner blanks stay: " a b\t" becomes "a b".
std::string TrimBlank(std::string s) {
    const char* ws = " \t\r";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// A scheme, a host and an optional port or path prefix; nothing that could change which
// address a template builds ('*' is the document's place, '?' and '#' would end the path).
void CheckBaseUrl(const std::string& url, const std::string& from) {
    // A bad address on the command line is a usage error with status 2; one from the sheet list is
    // a failure of that file with status 1.
    auto bad = [&](const std::string& why) {
        Fail(from == "--base-url" ? 2 : 1, "the base address '" + url + "' (" + from + ") " + why);
    };
    if (!engine::IsHttpUrl(url)) bad("must start with http:// or https://");
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f || std::strchr("*?#\"<>\\^`{|}", c))
            bad("may not hold spaces, control characters, non-ASCII bytes or any of "
                "*?#\"<>\\^`{|}");
    const size_t host = url.find("://") + 3;
    if (host >= url.size() || url[host] == '/' || url[host] == ':' || url[host] == '@')
        bad("has no host");
    if (url.find('@') != std::string::npos) bad("may not hold user information");
}

struct SheetList {
    // Sheets with all three cells, which can be fetched and opened.
    std::vector<Vorn::Table> tables;
    // Keys of sheets not published yet: kept from their stored files.
    std::vector<std::string> unpublished;
    std::optional<std::string> baseUrl;
};

// An empty string is not an identifier. The characters are taken as unsigned char because
// std::isalnum is undefined for negative values.
bool IsIdentifier(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

// Turns the list file into tables, unpublished keys and an optional address. Anything unexpected
// ends in a Failure with status 1 that names the file and, for a bad row, its place, so a
// half-understood list is never returned.
SheetList ReadSheets(const fs::path& file) {
    const std::string where = "sheet list " + file.string();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) Fail(1, where + ": not a readable file");
    // On an error file_size returns the largest possible value, so a file whose size cannot be
    // read is refused here as well.
    if (fs::file_size(file, ec) > kMaxSheetsFileBytes) Fail(1, where + ": larger than 1 MiB");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) Fail(1, where + ": cannot be read");
    std::string csv = text.str();
    // Drops a UTF-8 byte order mark, which would otherwise stick to the first cell and make the
    // header comparison fail.
    if (csv.rfind("\xEF\xBB\xBF", 0) == 0) csv.erase(0, 3);

    SheetList list;
    bool header = false;
    std::set<std::string> keys;
    const auto rows = Vorn::CsvParcer::Parce(csv);
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string> cells;
        for (const auto& c : rows[r]) cells.push_back(TrimBlank(c));
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        if (cells.empty()) continue;  // blank line
        const std::string line = where + ", line " + std::to_string(r + 1);
        if (!header) {
            if (cells != std::vector<std::string>{"key", "webId", "gid"})
                Fail(1, line + ": the first line must be the header key,webId,gid");
            header = true;
            continue;
        }
        // Tested before the cell counts, since the reserved key would fail the checks for sheet
        // keys.
        if (cells[0] == kBaseUrlKey) {
            if (list.baseUrl) Fail(1, line + ": a second " + kBaseUrlKey + " line");
            if (cells.size() != 2)
                Fail(1, line + ": " + kBaseUrlKey + " needs the address in its second cell only");
            list.baseUrl = cells[1];
            continue;
        }
        if (cells.size() == 1) {
            if (!IsIdentifier(cells[0]))
                Fail(1, line + ": the sheet key '" + cells[0] +
                            "' may hold only letters, digits, '-' and '_'");
            // Both kinds of sheet share one set of keys, so a sheet cannot be listed as published
            // and unpublished at once. WithStoredTables depends on this, as a stored table would
            // replace a fetched one with the same key.
            if (!keys.insert(cells[0]).second)
                Fail(1, line + ": the sheet key " + cells[0] + " is used twice");
            list.unpublished.push_back(cells[0]);
            continue;
        }
        if (cells.size() != 3) Fail(1, line + ": expected key,webId,gid");
        Vorn::Table table(cells[0], cells[1], cells[2]);
        // The table's own check knows nothing of the file, so its message is passed on with the
        // line added.
        try {
            table.CheckIdentifiers();
        } catch (const engine::Error& e) {
            Fail(1, line + ": " + e.what());
        }
        if (!keys.insert(table.key()).second)
            Fail(1, line + ": the sheet key " + table.key() + " is used twice");
        list.tables.push_back(std::move(table));
    }
    if (!header) Fail(1, where + ": empty (expected the header key,webId,gid)");
    if (list.tables.empty() && list.unpublished.empty()) Fail(1, where + ": lists no sheet");
    return list;
}

// Settles the base address: the option, else the list's line, else the real service.
void ApplyBaseUrl(const Options& o, const SheetList& list, const fs::path& sheetsFile) {
    // The built-in default skips CheckBaseUrl; the other two sources are outside input and have to
    // pass it.
    std::string url = kDefaultBaseUrl;
    if (o.baseUrl) {
        url = *o.baseUrl;
        CheckBaseUrl(url, "--base-url");
    } else if (list.baseUrl) {
        url = *list.baseUrl;
        CheckBaseUrl(url, sheetsFile.string());
    }
    Vorn::Table::BaseUrl(url);
}

// Sets the process-wide HTTP client for a scope.
struct HttpScope {
    // Keeps only a pointer, so the client must outlive the scope. In Refresh the client is
    // declared first and is therefore destroyed after it.
    explicit HttpScope(engine::HttpClient& client) { engine::SetHttp(&client); }
    ~HttpScope() { engine::SetHttp(nullptr); }
};

class ScopedFd {
public:
    // Takes ownership of the descriptor. A negative one from a failed open is accepted and never
    // closed, so callers test get() afterwards.
    explicit ScopedFd(int fd) : fd_(fd) {}
    ~ScopedFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Gives up ownership, after which the destructor does nothing. WriteTemp uses it to close the
    // file itself and see the result.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Reads errno, so it has to run straight after the failed call, before another call can change the
// value.
std::string Errno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Writes text to a new temporary file beside target and syncs it; returns its path.
fs::path WriteTemp(const fs::path& target, const std::string& text) {
    // For Economy.csv the pattern is ".Economy.csv.XXXXXX". The file sits in the target's own
    // directory because a rename is atomic only within one file system. mkstemp replaces the X's
    // in place, so afterwards pattern holds the real name.
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    ScopedFd fd(::mkstemp(pattern.data()));
    if (fd.get() < 0) throw engine::Error(Errno("cannot create a file beside " + target.string()));
    const fs::path temp = pattern;
    auto fail = [&](const std::string& what) {
        // The message is built before the unlink, which could overwrite errno.
        const std::string message = Errno(what + " " + temp.string());
        ::unlink(temp.c_str());
        throw engine::Error(message);
    };
    size_t written = 0;
    // write may take only part of the data, so the loop goes on from where it stopped. An
    // interrupted call is repeated; a result of 0 counts as a failure, as it would otherwise loop
    // forever.
    while (written < text.size()) {
        const ssize_t n = ::write(fd.get(), text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write");
        written += size_t(n);
    }
    // mkstemp creates files readable by their owner alone, hence the wider mode. The sync comes
    // before the rename so that, after a crash, the final name does not refer to data that never
    // reached the disk.
    if (::fchmod(fd.get(), 0644) != 0 || ::fsync(fd.get()) != 0) fail("cannot sync");
    // An error from close is still a failed write, so it is checked; releasing first keeps the
    // destructor from closing the same descriptor again.
    if (::close(fd.release()) != 0) fail("cannot close");
    return temp;
}

// Every file is written and synced before any is renamed, so a failed write changes nothing.
void WriteTables(const fs::path& out, const std::vector<Vorn::Table>& tables) {
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec || !fs::is_directory(out))
        throw engine::Error("cannot create the directory " + out.string());
    std::vector<std::pair<fs::path, fs::path>> moves;  // temp, target
    try {
        for (const auto& table : tables) {
            const fs::path target = out / (table.key() + ".csv");
            moves.emplace_back(WriteTemp(target, table.Csv()), target);
        }
    } catch (...) {
        // Removes the temporary files finished so far. The one that failed is not in the list yet;
        // WriteTemp has removed it itself.
        for (const auto& m : moves) ::unlink(m.first.c_str());
        throw;
    }
    for (size_t i = 0; i < moves.size(); ++i) {
        if (::rename(moves[i].first.c_str(), moves[i].second.c_str()) != 0) {
            const std::string message = Errno("cannot replace " + moves[i].second.string());
            // Temporary files before i have already become their targets. Those from i on still
            // exist under their temporary names and are removed.
            for (size_t k = i; k < moves.size(); ++k) ::unlink(moves[k].first.c_str());
            throw engine::Error(message);
        }
    }
    // Syncing the directory makes the renames themselves durable. The result is not checked, since
    // the new files are already in place.
    ScopedFd dir(::open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// Hands the loaders the fetched tables together with the stored ones of the sheets not
// published yet, so everything is checked as the game will load it.
class WithStoredTables : public Vorn::LoadableFromTable {
public:
    std::vector<Vorn::LoadableFromTable*> loadables;
    // LoadData hands out pointers into this map, so it has to stay alive and unchanged while the
    // loaders use them.
    std::map<std::string, Vorn::Table> stored;

    void LoadData(const Vorn::TableMap& fetched) override {
        // Only the map of pointers is copied, so the manager's own map stays as it was and the
        // stored sheets are not mixed into it.
        Vorn::TableMap all = fetched;
        for (auto& [key, table] : stored) all[key] = &table;
        for (auto* l : loadables)
            if (l) l->LoadData(all);
    }
};

// Stored files are read before any transfer starts, so a missing one refuses the refresh without
// touching the network.
int Refresh(const Options& o, SheetList list) {
    const fs::path out = o.out ? *o.out : engine::AssetsDirectory() / "tables";
    // Static limits shared by all tables, so they are set before the manager starts fetching.
    Vorn::Table::Limits() = {o.timeout, kMaxSheetBytes, 10};

    WithStoredTables loaders;
    for (const std::string& key : list.unpublished) {
        const fs::path file = out / (key + ".csv");
        std::error_code ec;
        if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kMaxSheetBytes)
            Fail(1, "refresh refused: the sheet " + key + " is not published yet and " +
                        file.string() + " is missing or too large to stand in for it");
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // No document or sheet identifier is needed, as this table is never fetched; only its key
        // and text are used.
        Vorn::Table table(key, "", "");
        table.SetCsv(text.str());
        loaders.stored.emplace(key, std::move(table));
        std::cout << "vorn-tables: " << key << ": not published on the spreadsheet service yet; "
                  << file.string() << " is kept as it is\n";
    }

    engine::Engine engine;
    engine.RegisterScene(0, {"vorn-tables", [](engine::Engine&) {}});
    engine.LoadSceneNow(0);
    engine::CurlHttpClient client;
    HttpScope scope(client);
    // Transfers make progress only when the client is polled, so each engine step polls it once in
    // the input phase.
    engine.AddSystem(engine::FramePhase::Input, [&](const engine::FrameTime&) { client.Poll(); });

    game::GameData data;
    auto& manager = engine.CreateObject("GoogleTables").AddComponent<Vorn::GoogleTables>();
    // From here on the manager owns the tables. The received text is read back from this same list
    // when the files are written.
    manager._tables = std::move(list.tables);
    loaders.loadables = data.Loadables();
    // The wrapper is the manager's only loadable. It gets the fetched tables, adds the stored ones
    // and passes the whole set to the real loaders.
    manager._loadables = {&loaders};
    manager.Initialize();

    bool succeeded = false;
    std::optional<std::string> failure;
    // This covers only what is thrown while the fetch is being started; later failures arrive
    // through the second callback.
    try {
        Vorn::GoogleTables::LoadData([&](bool ok) { succeeded = ok; },
                                     [&](const std::string& message) { failure = message; });
    } catch (const std::exception& e) {
        Fail(1, std::string("refresh refused: ") + e.what());
    }

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // With the default 30 seconds this is 65. Each transfer has its own limit, and this one ends
    // the loop if neither callback ever runs.
    const auto deadline = start + std::chrono::duration<double>(2 * o.timeout + 5);
    auto last = start;
    // Runs until one of the callbacks has been called. A wait lasts at most 0.25 s, or less when
    // the deadline is nearer, so the deadline is not overslept.
    while (!succeeded && !failure) {
        const auto now = Clock::now();
        if (now >= deadline)
            Fail(1, "refresh failed: no result before the deadline; no file was changed");
        // Sleeps on the transfers rather than spinning; steps at once when nothing is in flight.
        if (client.Pending() > 0)
            client.WaitForCompleted(
                std::min(0.25, std::chrono::duration<double>(deadline - now).count()));
        // The clock is read again after the wait, so the time spent waiting is passed to the
        // engine as elapsed time.
        const auto stepped = Clock::now();
        engine.Step(std::chrono::duration<double>(stepped - last).count());
        last = stepped;
    }
    if (failure) Fail(1, "refresh failed: " + *failure + "; no file was changed");

    try {
        // Reached only after success. The manager holds just the fetched tables, so the files of
        // unpublished sheets are not rewritten.
        WriteTables(out, manager._tables);
    } catch (const std::exception& e) {
        Fail(1, std::string("refresh failed: ") + e.what());
    }
    std::cout << "vorn-tables: wrote " << manager._tables.size() << " tables to " << out.string()
              << "\n";
    return 0;
}

// The unpublished keys are checked first because the manager never sees them: such a key would
// otherwise be reported as unknown, with status 2 instead of 1.
int OpenSheet(const Options& o, SheetList list) {
    if (std::count(list.unpublished.begin(), list.unpublished.end(), *o.openKey))
        Fail(1, "the sheet " + *o.openKey + " is not published yet: it has no address to open");
    // No engine or HTTP client is needed here, since the manager only looks up the key and builds
    // an address.
    Vorn::GoogleTables manager;
    manager._tables = std::move(list.tables);
    manager._openTable = *o.openKey;
    // A negative index means the key is not in the list. The message then names the known sheets,
    // joined with commas.
    if (manager.GetTableIndex(manager._openTable) < 0) {
        std::string known;
        for (const auto& name : manager.GetTableNames())
            known += (known.empty() ? "" : ", ") + name;
        Fail(2, "no sheet '" + manager._openTable + "' (the sheets are: " + known + ")");
    }
    if (!manager.OpenTableURL()) Fail(1, "could not open the browser");
    return 0;
}

}  // namespace

const char* VornTablesUsage() {
    return kUsage;
}

int RunVornTables(const std::vector<std::string>& args) {
    try {
        const Options o = ParseArgs(args);
        if (o.help) {
            std::cout << kUsage;
            return 0;
        }
        const fs::path sheetsFile =
            o.sheets ? *o.sheets : engine::AssetsDirectory() / "tables" / "sheets.csv";
        SheetList list = ReadSheets(sheetsFile);
        // This runs for list too, so a bad base address refuses even a command that would not use
        // it.
        ApplyBaseUrl(o, list, sheetsFile);
        if (o.command == "list") {
            Vorn::GoogleTables manager;
            manager._tables = std::move(list.tables);
            // Published sheets come first and the unpublished ones after them, whatever their
            // order in the file.
            for (const auto& name : manager.GetTableNames()) std::cout << name << "\n";
            for (const auto& name : list.unpublished) std::cout << name << "\n";
            return 0;
        }
        if (o.command == "open") return OpenSheet(o, std::move(list));
        return Refresh(o, std::move(list));
    } catch (const Failure& f) {
        // Pushes out progress lines already printed, so that on a shared terminal they appear
        // before the error.
        std::cout.flush();
        std::cerr << "vorn-tables: " << f.message << "\n";
        return f.status;
    } catch (const std::exception& e) {
        // Takes everything not raised through Fail, such as an error from the file system or the
        // engine, and reports it with status 1.
        std::cout.flush();
        std::cerr << "vorn-tables: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace tools

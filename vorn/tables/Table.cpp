/*
 * Fetches one sheet as CSV, keeps its cells and reads numbers from them. RequestData downloads the
 * text and gives a good body to SetCsv, which fills the optional cells; the cell readers all go
 * through Cells(), which throws until that has happened. Numbers can be read in two ways: the
 * Table methods throw on a cell that does not parse, while Table_Extensions accepts more notations
 * and falls back to fixed values. The base address and the fetch limits live in function-local
 * statics shared by all sheets.
 */
#include "vorn/tables/Table.h"

#include <cmath>
#include <memory>

#include "engine/core/Errors.h"
#include "engine/core/Invariant.h"
#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "vorn/core/Core.h"
#include "vorn/tables/CsvParcer.h"

namespace Vorn {
namespace {

// Being local to the function, the string is built on first use, so it is ready even if another
// static initialiser asks for an address.
std::string& BaseUrlSetting() {
    static std::string url = "https://docs.google.com";
    return url;
}

// Inserted text is not scanned again, so a star inside the replacement stays as it is.
std::string ReplaceStars(const std::string& text, const std::string& with) {
    std::string out;
    for (char c : text) {
        if (c == '*')
            out += with;
        else
            out.push_back(c);
    }
    return out;
}

// ASCII only: std::isalnum follows the C locale and may accept bytes of other encodings.
bool IsIdentifier(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string Where(const std::string& key, int32_t row, int32_t column) {
    return "Table " + key + ": row " + std::to_string(row) + ", column " + std::to_string(column);
}

}  // namespace

const std::string& Table::BaseUrl() {
    return BaseUrlSetting();
}
// The templates begin with a slash, so trailing ones are dropped here to avoid a doubled slash in
// the address.
void Table::BaseUrl(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    BaseUrlSetting() = std::move(url);
}
std::string Table::checkUrlTemplate() {
    return BaseUrl() + "/spreadsheets/d/*/edit";
}
std::string Table::loadUrlTemplate() {
    return BaseUrl() + "/spreadsheets/d/*/export?format=csv";
}

std::string Table::checkUrl() const {
    return ReplaceStars(checkUrlTemplate(), _webId) + "#gid=" + _gid;
}
std::string Table::loadUrl() const {
    return ReplaceStars(loadUrlTemplate(), _webId) + "&gid=" + _gid;
}

Table::FetchLimits& Table::Limits() {
    static FetchLimits limits;
    return limits;
}

// The key is checked first because the two later messages use it to name the sheet.
void Table::CheckIdentifiers() const {
    if (!IsIdentifier(_key))
        throw engine::FormatError("Sheet '" + _key +
                                  "': the key may hold only letters, digits, '-' and '_'");
    if (!IsIdentifier(_webId))
        throw engine::FormatError("Sheet " + _key + ": the document identifier '" + _webId +
                                  "' may hold only letters, digits, '-' and '_'");
    if (!IsIdentifier(_gid))
        throw engine::FormatError("Sheet " + _key + ": the sheet identifier '" + _gid +
                                  "' may hold only letters, digits, '-' and '_'");
}

void Table::SetCsv(std::string_view csv) {
    // Stored before the view is shortened below, so the kept text still has the final line feed
    // that the cells leave out.
    csv_ = std::string(csv);
    // A text that ends its last row with a line feed (as files and some exports do) has no
    // empty row after it; one rule for fetched sheets and stored files.
    if (!csv.empty() && csv.back() == '\n') csv.remove_suffix(1);
    // "a,b\n" gives one row, while "a,b\n\n" gives two, the second with a single empty cell. Parce
    // returns at least one row for any text, which columns() relies on when it takes the front
    // row.
    cells_ = CsvParcer::Parce(csv);
}

// A failed fetch leaves the cells alone, so after one good fetch the readers go on serving that
// data until another good one replaces it.
const std::vector<std::vector<std::string>>& Table::Cells() const {
    if (!cells_)
        throw engine::InvalidOperationError("Table " + _key +
                                            " has no cells: it was never fetched");
    return *cells_;
}

// Throws, rather than answering false, while the table has no cells. The row is checked before its
// length is read, so cells[row] stays in range.
bool Table::Has(int32_t row, int32_t column) const {
    const auto& cells = Cells();
    return row >= 0 && size_t(row) < cells.size() && column >= 0 &&
           size_t(column) < cells[row].size();
}

const std::string& Table::Get(int32_t row, int32_t column) const {
    if (!Has(row, column))
        throw engine::IndexOutOfRangeError(Where(_key, row, column) + ": no such cell");
    return (*cells_)[row][column];
}

// A header and three data rows give 3, so a loop over the data runs from 1 up to and including
// this value.
int32_t Table::rows() const {
    return int32_t(Cells().size()) - 1;
}
int32_t Table::columns() const {
    return int32_t(Cells().front().size());
}
// A row outside the grid counts as length 0, so a loop over its cells simply does not run.
int32_t Table::RowLength(int32_t row) const {
    const auto& cells = Cells();
    return row >= 0 && size_t(row) < cells.size() ? int32_t(cells[row].size()) : 0;
}

// A bad cell throws here instead of becoming 0 as in Table_Extensions. Thrown inside a loadable,
// the exception reaches GoogleTables::WaitData, which ends the refresh with its message.
float Table::ParseFloat(int32_t row, int32_t column) const {
    const std::string& cell = Get(row, column);
    auto v = engine::Invariant::ParseFloat(cell);
    if (!v)
        throw engine::FormatError(Where(_key, row, column) + ": '" + cell + "' is not a number");
    return *v;
}

int32_t Table::ParseInt(int32_t row, int32_t column) const {
    const std::string& cell = Get(row, column);
    auto v = engine::Invariant::ParseInt32(cell);
    if (!v)
        throw engine::FormatError(Where(_key, row, column) + ": '" + cell +
                                  "' is not a whole number");
    return *v;
}

engine::Routine Table::RequestData() {
    dataAccepted_ = false;
    error_ = false;
    struct Result {
        bool done = false;
        engine::HttpResponse response;
    };
    // Shared between the routine and the HTTP callback, so a reply that comes after the routine
    // was destroyed still has valid memory to write to.
    auto result = std::make_shared<Result>();
    engine::HttpRequest request;
    request.url = loadUrl();
    request.timeoutSeconds = Limits().timeoutSeconds;
    request.maxBytes = Limits().maxBytes;
    request.followRedirects = true;  // the service answers the export address with a redirect
    request.maxRedirects = Limits().maxRedirects;
    engine::Http().Get(request, [result](const engine::HttpResponse& r) {
        result->response = r;
        result->done = true;
    });
    // A named awaiter: g++ 12 can destroy temporaries of a co_await expression twice, and a
    // closure holding a shared_ptr then frees it early.
    auto arrived = engine::WaitUntil([done = &result->done] { return *done; });
    co_await arrived;
    // Accepted means the transfer has ended, not that it succeeded: a failure sets this flag and
    // the error flag, so the waiting routine stops waiting and sees the error. No await stands
    // between this line and the ones that record the outcome.
    dataAccepted_ = true;
    if (result->response.ok) {
        SetCsv(result->response.body);
        engine::Log::Info(Core::Prefix(editorName) + "Success: " + _key);
    } else {
        error_ = true;
        errorText_ = result->response.error;
        engine::Log::Error("Table error: " + _key + ": " + errorText_);
    }
    co_await engine::NextFrame();
}

// A null entry counts as a missing table, so the returned reference is never made from a null
// pointer.
const Table& GetTable(const TableMap& allTables, const std::string& key) {
    auto it = allTables.find(key);
    if (it == allTables.end() || !it->second)
        throw engine::KeyNotFoundError("No table \"" + key + "\"");
    return *it->second;
}

namespace {

// Every number style of the en-US culture: white space, a leading or trailing sign,
// parentheses, the currency symbol, group separators, a decimal point and an exponent. Gives
// the plain number text and whether it is negative.
std::optional<std::pair<std::string, bool>> Clean(std::string s) {
    auto trim = [](std::string& t) {
        size_t a = t.find_first_not_of(" \t\r\n\v\f"), b = t.find_last_not_of(" \t\r\n\v\f");
        t = a == std::string::npos ? "" : t.substr(a, b - a + 1);
    };
    trim(s);
    int signs = 0;
    bool negative = false;
    // Parentheses mean a negative number and count as its one sign: "(5)" gives "5" and true,
    // while "(-5)" ends up with two signs and is refused.
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        ++signs;
        negative = true;
        s = s.substr(1, s.size() - 2);
    }
    auto leadingSign = [&] {
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
            ++signs;
            negative = negative || s.front() == '-';
            s.erase(0, 1);
        }
    };
    auto trailingSign = [&] {
        if (!s.empty() && (s.back() == '-' || s.back() == '+')) {
            ++signs;
            negative = negative || s.back() == '-';
            s.pop_back();
        }
    };
    // A sign is looked for on both sides of the currency symbol at either end, so "5$-" and "5-$"
    // both read as -5. Each sign found is counted, and "-$-5" is therefore refused below.
    leadingSign();
    if (!s.empty() && s.front() == '$') s.erase(0, 1);
    leadingSign();  // "$-5" as well as "-$5"
    trailingSign();
    if (!s.empty() && s.back() == '$') s.pop_back();
    trailingSign();
    // One sign at most, and the number itself starts and ends with a digit or the point.
    auto numeric = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    // A lone "." passes this test; ParseLenientInt refuses it later because it finds no digit.
    if (signs > 1 || s.empty() || !numeric(s.front()) || !numeric(s.back())) return std::nullopt;
    return std::make_pair(s, negative);
}

std::optional<double> ParseLenientFloat(const std::string& cell) {
    auto c = Clean(cell);
    if (!c) return std::nullopt;
    auto v = engine::Invariant::ParseFloat(c->first);
    if (!v) return std::nullopt;
    // Clean has taken the sign off, so it is put back here: "(2.5)" is parsed as "2.5" and
    // returned as -2.5.
    return c->second ? -double(*v) : double(*v);
}

std::optional<int32_t> ParseLenientInt(const std::string& cell) {
    auto c = Clean(cell);
    if (!c) return std::nullopt;
    // Digits with group separators, an optional decimal point and an optional exponent; the
    // value must be whole once the exponent is applied ("4.0" and "1.5e1" are, "4.5" is not).
    const std::string& text = c->first;
    // The number is held as a string of digits and the position of its point, so an exponent just
    // moves the point and nothing is rounded. "1.5e1" gives digits "15" with point 1; the exponent
    // makes the point 2, which equals the digit count, and the result is 15.
    std::string digits;
    bool sawDigit = false, sawPoint = false;
    int64_t point = 0;  // digits before the decimal point
    size_t p = 0;
    for (; p < text.size(); ++p) {
        const char ch = text[p];
        if (ch >= '0' && ch <= '9') {
            sawDigit = true;
            digits.push_back(ch);
            if (!sawPoint) ++point;
        } else if (ch == '.' && !sawPoint) {
            sawPoint = true;
        } else if (ch == ',' && sawDigit && !sawPoint) {
        } else {
            // Ends the mantissa at a second point, a comma before the first digit or after the
            // point, or any other character. Commas between those limits are skipped wherever they
            // stand, so "1,23" reads as 123.
            break;
        }
    }
    if (!sawDigit) return std::nullopt;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        size_t q = p + 1;
        bool negativeExponent = false;
        if (q < text.size() && (text[q] == '+' || text[q] == '-'))
            negativeExponent = text[q++] == '-';
        if (q == text.size()) return std::nullopt;
        // The value stops growing once it reaches 1000, so it is at most 9999 and a long run of
        // exponent digits cannot overflow. The remaining digits are still consumed.
        int64_t e = 0;
        for (; q < text.size() && text[q] >= '0' && text[q] <= '9'; ++q)
            if (e < 1000) e = e * 10 + (text[q] - '0');
        point += negativeExponent ? -e : e;
        p = q;
    }
    // Leftover text refuses the cell: "12abc3" gets through Clean because it starts and ends with
    // a digit, but the scan stopped at "a".
    if (p != text.size()) return std::nullopt;
    // Leading zeros never matter; dropping them keeps the shifted text short.
    while (!digits.empty() && digits.front() == '0') {
        digits.erase(0, 1);
        // Each dropped zero was a digit before or after the point, so the point moves with it.
        // "0.05e2" has digits "005" and point 3 after the exponent; without its two zeros it is
        // "5" with point 1, which is 5.
        --point;
    }
    // Nothing but zeros is 0 whatever the exponent says.
    if (digits.empty()) return 0;
    // Some digits lie right of the point and must all be zero. "4.0" is "40" with point 1, so it
    // is cut to "4"; "4.5" is refused. A value below one is refused too, since its first remaining
    // digit is not zero.
    if (point < int64_t(digits.size())) {
        const size_t whole = point < 0 ? 0 : size_t(point);
        if (digits.find_first_not_of('0', whole) != std::string::npos) return std::nullopt;
        digits.resize(whole);
    } else if (point > 12) {
        return std::nullopt;  // beyond the 32-bit range
    } else {
        // Fills up to the point with zeros: "1e3" is "1" with point 4 and becomes "1000". The
        // limit of 12 above keeps this text short.
        digits.append(size_t(point) - digits.size(), '0');
    }
    if (digits.empty()) digits = "0";
    // The sign goes on before parsing because -2147483648 fits in 32 bits while 2147483648 does
    // not.
    if (c->second) digits.insert(0, "-");
    return engine::Invariant::ParseInt32(digits);
}

}  // namespace

// The tolerance covers a cell's content, not its position: Get still throws for a cell outside the
// grid.
float Table_Extensions::GetFloat(const Table& table, int32_t row, int32_t column) {
    const std::string& cell = table.Get(row, column);
    // Just the first character is looked at, so "-", "-5" and "-abc" all give -1 without being
    // parsed or logged.
    if (cell.empty() || cell[0] == '-') return -1;
    if (auto v = ParseLenientFloat(cell)) return float(*v);
    engine::Log::Error("Table " + table.key() + ": Error parse Float " + cell + ", row - " +
                       std::to_string(row) + ", column - " + std::to_string(column) + ".");
    return 0;
}

int32_t Table_Extensions::GetInt(const Table& table, int32_t row, int32_t column) {
    const std::string& cell = table.Get(row, column);
    if (cell.empty() || cell[0] == '-') return -1;
    // "4.0" and "1,000" are accepted as 4 and 1000, while "4.5" is logged and gives 0.
    if (auto v = ParseLenientInt(cell)) return *v;
    engine::Log::Error("Table " + table.key() + ": Error parse Int " + cell + ", row - " +
                       std::to_string(row) + ", column - " + std::to_string(column) + ".");
    return 0;
}

}  // namespace Vorn

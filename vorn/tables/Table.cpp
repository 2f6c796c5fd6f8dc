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

std::string& BaseUrlSetting() {
    static std::string url = "https://docs.google.com";
    return url;
}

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

bool IsIdentifier(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '-' || c == '_')) return false;
    return true;
}

std::string Where(const std::string& key, int32_t row, int32_t column) {
    return "Table " + key + ": row " + std::to_string(row) + ", column " + std::to_string(column);
}

}  // namespace

const std::string& Table::BaseUrl() { return BaseUrlSetting(); }
void Table::BaseUrl(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    BaseUrlSetting() = std::move(url);
}
std::string Table::checkUrlTemplate() { return BaseUrl() + "/spreadsheets/d/*/edit"; }
std::string Table::loadUrlTemplate() { return BaseUrl() + "/spreadsheets/d/*/export?format=csv"; }

std::string Table::checkUrl() const { return ReplaceStars(checkUrlTemplate(), _webId) + "#gid=" + _gid; }
std::string Table::loadUrl() const { return ReplaceStars(loadUrlTemplate(), _webId) + "&gid=" + _gid; }

void Table::CheckIdentifiers() const {
    if (!IsIdentifier(_webId))
        throw engine::FormatError("Sheet " + _key + ": the document identifier '" + _webId +
                                  "' may hold only letters, digits, '-' and '_'");
    if (!IsIdentifier(_gid))
        throw engine::FormatError("Sheet " + _key + ": the sheet identifier '" + _gid +
                                  "' may hold only letters, digits, '-' and '_'");
}

void Table::SetCsv(std::string_view csv) {
    csv_ = std::string(csv);
    cells_ = CsvParcer::Parce(csv);
}

const std::vector<std::vector<std::string>>& Table::Cells() const {
    if (!cells_) throw engine::InvalidOperationError("Table " + _key + " has no cells: it was never fetched");
    return *cells_;
}

bool Table::Has(int32_t row, int32_t column) const {
    const auto& cells = Cells();
    return row >= 0 && size_t(row) < cells.size() && column >= 0 && size_t(column) < cells[row].size();
}

const std::string& Table::Get(int32_t row, int32_t column) const {
    if (!Has(row, column)) throw engine::IndexOutOfRangeError(Where(_key, row, column) + ": no such cell");
    return (*cells_)[row][column];
}

int32_t Table::rows() const { return int32_t(Cells().size()) - 1; }
int32_t Table::columns() const { return int32_t(Cells().front().size()); }
int32_t Table::RowLength(int32_t row) const {
    const auto& cells = Cells();
    return row >= 0 && size_t(row) < cells.size() ? int32_t(cells[row].size()) : 0;
}

float Table::ParseFloat(int32_t row, int32_t column) const {
    const std::string& cell = Get(row, column);
    auto v = engine::Invariant::ParseFloat(cell);
    if (!v) throw engine::FormatError(Where(_key, row, column) + ": '" + cell + "' is not a number");
    return *v;
}

int32_t Table::ParseInt(int32_t row, int32_t column) const {
    const std::string& cell = Get(row, column);
    auto v = engine::Invariant::ParseInt32(cell);
    if (!v) throw engine::FormatError(Where(_key, row, column) + ": '" + cell + "' is not a whole number");
    return *v;
}

engine::Routine Table::RequestData() {
    dataAccepted_ = false;
    error_ = false;
    struct Result {
        bool done = false;
        engine::HttpResponse response;
    };
    auto result = std::make_shared<Result>();
    engine::HttpRequest request;
    request.url = loadUrl();
    engine::Http().Get(request, [result](const engine::HttpResponse& r) {
        result->response = r;
        result->done = true;
    });
    co_await engine::WaitUntil([result] { return result->done; });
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

const Table& GetTable(const TableMap& allTables, const std::string& key) {
    auto it = allTables.find(key);
    if (it == allTables.end() || !it->second) throw engine::KeyNotFoundError("No table \"" + key + "\"");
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
    bool negative = false;
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = s.substr(1, s.size() - 2);
        trim(s);
    }
    if (!s.empty() && s.front() == '$') s.erase(0, 1);
    if (!s.empty() && (s.back() == '-' || s.back() == '+')) {
        negative = negative != (s.back() == '-');
        s.pop_back();
    }
    if (!s.empty() && s.back() == '$') s.pop_back();
    trim(s);
    if (s.empty()) return std::nullopt;
    return std::make_pair(s, negative);
}

std::optional<double> ParseLenientFloat(const std::string& cell) {
    auto c = Clean(cell);
    if (!c) return std::nullopt;
    auto v = engine::Invariant::ParseFloat(c->first);
    if (!v) return std::nullopt;
    return c->second ? -double(*v) : double(*v);
}

std::optional<int32_t> ParseLenientInt(const std::string& cell) {
    auto c = Clean(cell);
    if (!c) return std::nullopt;
    std::string digits;
    for (char ch : c->first)
        if (ch != ',') digits.push_back(ch);
    // A decimal point is accepted only with zero fraction digits.
    if (auto dot = digits.find('.'); dot != std::string::npos) {
        if (digits.find_first_not_of('0', dot + 1) != std::string::npos) return std::nullopt;
        digits.resize(dot);
    }
    if (c->second) digits.insert(0, "-");
    return engine::Invariant::ParseInt32(digits);
}

}  // namespace

float Table_Extensions::GetFloat(const Table& table, int32_t row, int32_t column) {
    const std::string& cell = table.Get(row, column);
    if (cell.empty() || cell[0] == '-') return -1;
    if (auto v = ParseLenientFloat(cell)) return float(*v);
    engine::Log::Error("Table " + table.key() + ": Error parse Float " + cell + ", row - " + std::to_string(row) +
                       ", column - " + std::to_string(column) + ".");
    return 0;
}

int32_t Table_Extensions::GetInt(const Table& table, int32_t row, int32_t column) {
    const std::string& cell = table.Get(row, column);
    if (cell.empty() || cell[0] == '-') return -1;
    if (auto v = ParseLenientInt(cell)) return *v;
    engine::Log::Error("Table " + table.key() + ": Error parse Int " + cell + ", row - " + std::to_string(row) +
                       ", column - " + std::to_string(column) + ".");
    return 0;
}

}  // namespace Vorn

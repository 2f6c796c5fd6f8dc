#include "engine/core/Invariant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// After trailing white space .NET also accepts trailing NUL characters.
bool OnlyNulsFrom(std::string_view s, size_t p) {
    for (; p < s.size(); ++p)
        if (s[p] != '\0') return false;
    return true;
}

std::string UnsignedDigits(uint64_t magnitude) {
    char buf[24];
    int n = 0;
    do {
        buf[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string out;
    out.reserve(n);
    while (n > 0) out.push_back(buf[--n]);
    return out;
}

uint64_t Magnitude(int64_t value) {
    return value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
}

// The value's significant digits, correctly rounded to `count` of them, and the decimal
// exponent of the first: value = d.ddd * 10^exponent. printf's '%e' rounds exactly; only the
// digits and the exponent are read back, so the locale's decimal point never matters.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal Decompose(double magnitude, int count) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", count - 1, magnitude);
    Decimal d;
    const char* p = buf;
    for (; *p != '\0' && *p != 'e' && *p != 'E'; ++p)
        if (IsDigit(*p)) d.digits.push_back(*p);
    if (*p != '\0') d.exponent = std::atoi(p + 1);
    return d;
}

std::string SpecialSymbol(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// The number grammar of float parsing; empty when the text is not a number (symbols are
// tried afterwards).
std::optional<float> ParseFloatNumber(std::string_view text) {
    const size_t n = text.size();
    size_t p = 0;
    while (p < n && IsWhite(text[p])) ++p;

    bool negative = false;
    if (p < n && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';

    std::string digits;  // without leading zeros
    int64_t exponent = 0;
    bool sawDigit = false;
    bool sawPoint = false;
    for (; p < n; ++p) {
        const char c = text[p];
        if (IsDigit(c)) {
            sawDigit = true;
            if (!digits.empty() || c != '0') digits.push_back(c);
            if (sawPoint) --exponent;
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else if (c == ',' && sawDigit && !sawPoint) {
            // group separator: allowed anywhere after the first digit of the integer part
        } else {
            break;
        }
    }
    if (!sawDigit) return std::nullopt;

    if (p < n && (text[p] == 'e' || text[p] == 'E')) {
        size_t q = p + 1;
        bool negativeExponent = false;
        if (q < n && (text[q] == '+' || text[q] == '-')) negativeExponent = text[q++] == '-';
        if (q < n && IsDigit(text[q])) {
            int64_t e = 0;
            for (; q < n && IsDigit(text[q]); ++q)
                if (e <= 1000) e = e * 10 + (text[q] - '0');  // beyond that only the side matters
            exponent += negativeExponent ? -e : e;
            p = q;
        }
        // An 'e' without digits is not part of the number; the end check below rejects it.
    }

    while (p < n && IsWhite(text[p])) ++p;
    if (!OnlyNulsFrom(text, p)) return std::nullopt;

    float magnitude = 0.0f;
    if (!digits.empty()) {
        // Digits and exponent only, no decimal point: strtof reads this the same in any locale
        // and rounds it correctly to the nearest float (or to infinity or zero out of range).
        std::string plain = digits;
        plain.push_back('e');
        plain += (exponent < 0 ? "-" : "") + UnsignedDigits(Magnitude(exponent));
        magnitude = std::strtof(plain.c_str(), nullptr);
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace

std::string Invariant::FormatInt(int64_t value) {
    std::string digits = UnsignedDigits(Magnitude(value));
    return value < 0 ? "-" + digits : digits;
}

std::optional<int32_t> Invariant::ParseInt32(std::string_view text) {
    const size_t n = text.size();
    size_t p = 0;
    while (p < n && IsWhite(text[p])) ++p;

    bool negative = false;
    if (p < n && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';

    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    bool overflow = false;
    const size_t firstDigit = p;
    for (; p < n && IsDigit(text[p]); ++p) {
        magnitude = magnitude * 10 + (text[p] - '0');
        if (magnitude > limit) {
            overflow = true;
            magnitude = limit;  // keep consuming digits, the text may still be malformed
        }
    }
    if (p == firstDigit) return std::nullopt;

    while (p < n && IsWhite(text[p])) ++p;
    if (!OnlyNulsFrom(text, p) || overflow) return std::nullopt;
    return int32_t(negative ? -magnitude : magnitude);
}

std::string Invariant::FormatFloat(float value) {
    if (!std::isfinite(value)) return SpecialSymbol(value);
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0.0f) return sign + "0";

    Decimal d = Decompose(std::fabs(double(value)), 7);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    const int e = d.exponent;
    const std::string& digits = d.digits;

    std::string out = sign;
    if (e > -5 && e < 7) {
        if (e >= 0) {
            const size_t intCount = size_t(e) + 1;
            if (digits.size() <= intCount) {
                out += digits + std::string(intCount - digits.size(), '0');
            } else {
                out += digits.substr(0, intCount) + "." + digits.substr(intCount);
            }
        } else {
            out += "0." + std::string(size_t(-e - 1), '0') + digits;
        }
        return out;
    }

    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += e < 0 ? "E-" : "E+";
    const std::string exponentDigits = UnsignedDigits(uint64_t(e < 0 ? -e : e));
    if (exponentDigits.size() < 2) out += "0";
    return out + exponentDigits;
}

std::optional<float> Invariant::ParseFloat(std::string_view text) {
    if (auto number = ParseFloatNumber(text)) return number;

    std::string_view s = TrimWhite(text);
    const float inf = HUGE_VALF;
    if (EqualsIgnoreCase(s, "Infinity") || EqualsIgnoreCase(s, "+Infinity")) return inf;
    if (EqualsIgnoreCase(s, "-Infinity")) return -inf;
    if (EqualsIgnoreCase(s, "NaN") || EqualsIgnoreCase(s, "+NaN") || EqualsIgnoreCase(s, "-NaN"))
        return std::nanf("");
    return std::nullopt;
}

std::string Invariant::FormatFixed(double value, int maxDecimals, int significantDigits) {
    if (!std::isfinite(value)) return SpecialSymbol(value);
    if (maxDecimals < 0) maxDecimals = 0;
    if (significantDigits < 1) significantDigits = 1;
    // Negative values keep their sign even when they round to zero, as .NET Core does.
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0.0) return sign + "0";

    Decimal d = Decompose(std::fabs(value), significantDigits);
    std::string digits = d.digits;
    int pointPos = d.exponent + 1;  // digits before the decimal point (may be <= 0)

    // Second rounding, on the decimal digits, half away from zero.
    const int keep = pointPos + maxDecimals;
    if (keep < 0) {
        digits.clear();
    } else if (size_t(keep) < digits.size()) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0 && digits[size_t(i)] == '9'; --i) digits[size_t(i)] = '0';
            if (i >= 0) {
                ++digits[size_t(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }

    std::string intPart;
    std::string fraction;
    if (pointPos <= 0) {
        intPart = "0";
        if (!digits.empty()) fraction = std::string(size_t(-pointPos), '0') + digits;
    } else if (digits.size() <= size_t(pointPos)) {
        intPart = digits + std::string(size_t(pointPos) - digits.size(), '0');
    } else {
        intPart = digits.substr(0, size_t(pointPos));
        fraction = digits.substr(size_t(pointPos));
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (intPart.empty()) intPart = "0";

    std::string out = sign + intPart;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::string Invariant::FormatPadded(int64_t value, int digits) {
    std::string magnitude = UnsignedDigits(Magnitude(value));
    if (digits > 0 && magnitude.size() < size_t(digits))
        magnitude.insert(0, size_t(digits) - magnitude.size(), '0');
    return value < 0 ? "-" + magnitude : magnitude;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The one number convention of the system (the invariant culture): '.' as the decimal
// separator, ',' as the group separator, '-' and '+' as signs, "Infinity", "-Infinity" and
// "NaN" as symbols. Every number text the system writes or reads goes through here, so a text
// written on one machine reads back on any other, whatever the C locale says.
struct Invariant {
    // Decimal digits with a leading '-' for negative values, no grouping.
    static std::string FormatInt(int64_t value);

    // White space (tab, line feed, vertical tab, form feed, carriage return, space) around an
    // optional sign and decimal digits. Empty optional for anything else or on overflow.
    static std::optional<int32_t> ParseInt32(std::string_view text);

    // The general form with at most 7 significant digits and no trailing zeros: fixed when the
    // decimal exponent e satisfies -5 < e < 7, else d[.ddd]E+XX (sign, two exponent digits at
    // least). 0.5 -> "0.5", 12345678 -> "1.234568E+07", 0.00001 -> "1E-05", -0 -> "-0".
    static std::string FormatFloat(float value);

    // White space, a sign, digits with ',' group separators before the '.', a fraction and an
    // exponent; or one of the symbols, compared without regard to case. Values beyond the float
    // range read as infinities, as current .NET does.
    static std::optional<float> ParseFloat(std::string_view text);

    // Like the custom format "0.##" with maxDecimals '#'s: at most maxDecimals decimals, no
    // trailing zeros, half away from zero. The value is first rounded to significantDigits
    // significant digits, as .NET does for custom formats (15 for a double, 7 for a float), so
    // pass 7 when the value comes from a float.
    static std::string FormatFixed(double value, int maxDecimals, int significantDigits = 15);

    // Like the custom format "000" with `digits` zeros: at least that many digits, '-' before
    // the padding for negative values (-5 -> "-005").
    static std::string FormatPadded(int64_t value, int digits);
};

}  // namespace engine

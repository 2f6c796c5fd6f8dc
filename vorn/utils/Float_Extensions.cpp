#include "vorn/utils/Float_Extensions.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Invariant.h"

namespace Vorn {
namespace {

// Truncation toward zero that saturates at the int range (NaN gives 0), so the cast is never
// undefined behaviour.
int32_t TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0f) return INT32_MIN;
    if (value >= 2147483648.0f) return INT32_MAX;
    return int32_t(value);
}

std::string TwoDigits(int32_t part) {
    std::string text = engine::Invariant::FormatInt(part);
    return text.size() == 1 ? "0" + text : text;
}

}  // namespace

std::string Float_Extensions::ToShortNumber(float value) {
    if (value < 1000.0f) return engine::Invariant::FormatInt(TruncateToInt(value));
    if (value <= 9999.0f) {
        return engine::Invariant::FormatInt(TruncateToInt(value / 1000.0f)) + " " +
               engine::Invariant::FormatPadded(TruncateToInt(std::fmod(value, 1000.0f)), 3);
    }
    int n = 0;
    while (value >= 1000.0f && n < 4) {
        value /= 1000.0f;
        ++n;
    }
    // A float keeps 7 significant digits before the two decimals are rounded.
    return engine::Invariant::FormatFixed(value, 2, 7) + names[n];
}

std::string Float_Extensions::ToTimeString(float value) {
    const int32_t s = TruncateToInt(value);
    const int32_t hours = s / 3600;
    const int32_t minutes = s / 60 - hours * 60;
    const int32_t seconds = s % 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace Vorn

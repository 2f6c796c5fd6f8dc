#pragma once

#include <string>

namespace Vorn {

// Number and time texts for labels.
struct Float_Extensions {
    static constexpr const char* names[5] = {"", "K", "M", "B", "T"};

    // 999.9 -> "999", 1234 -> "1 234", 12500 -> "12.5K", 1234567 -> "1.23M".
    static std::string ToShortNumber(float value);
    // Whole seconds as hours:minutes:seconds, each at least two digits: 3661 -> "01:01:01".
    static std::string ToTimeString(float value);
};

}  // namespace Vorn

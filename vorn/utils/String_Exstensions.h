#pragma once

#include <cstdint>
#include <string_view>

namespace Vorn {

struct String_Exstensions {
    // The first run of decimal digits as a number ("ab12cd34" -> 12), 0 when there is none.
    // Signs are not recognised. Throws engine::OverflowError when the run exceeds int32_t.
    static int32_t ExtractInt(std::string_view str);
};

}  // namespace Vorn

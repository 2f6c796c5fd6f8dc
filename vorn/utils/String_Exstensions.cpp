#include "vorn/utils/String_Exstensions.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Invariant.h"

namespace Vorn {

int32_t String_Exstensions::ExtractInt(std::string_view str) {
    size_t start = 0;
    while (start < str.size() && !(str[start] >= '0' && str[start] <= '9')) ++start;
    size_t end = start;
    while (end < str.size() && str[end] >= '0' && str[end] <= '9') ++end;
    if (start == end) return 0;

    std::string_view digits = str.substr(start, end - start);
    // Only digits here, so the one way to fail is a number too large.
    if (auto value = engine::Invariant::ParseInt32(digits)) return *value;
    throw engine::OverflowError("Number " + std::string(digits) + " is too large for an int");
}

}  // namespace Vorn

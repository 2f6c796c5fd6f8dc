#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace game {

// The text of `key` in the current language; `fallback` where there are no texts or the
// texts do not hold the key (a scene built alone, a table behind the code).
std::string LocalText(const std::string& key, const std::string& fallback);

// `pattern` with every "{name}" replaced by its value, in the order given.
std::string FillIn(std::string pattern,
                   std::initializer_list<std::pair<const char*, std::string>> values);

}  // namespace game

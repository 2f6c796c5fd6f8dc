#pragma once

#include <cstddef>
#include <optional>

namespace engine {

// The resident memory of this process in bytes, where the platform tells it (Linux); none
// elsewhere (the browser).
std::optional<size_t> ResidentBytes();

}  // namespace engine

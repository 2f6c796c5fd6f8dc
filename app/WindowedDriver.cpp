#include "app/Drivers.h"

namespace app {

std::optional<uint64_t> RunWindowed(engine::Engine&, const Options&) {
    return std::nullopt;
}

}  // namespace app

#include "app/Drivers.h"
#include "engine/core/FixedStepDriver.h"

namespace app {

uint64_t RunHeadless(engine::Engine& engine, const Options& options) {
    engine::FixedStepDriver driver(engine);
    return driver.Run({options.frames, options.seconds});
}

}  // namespace app

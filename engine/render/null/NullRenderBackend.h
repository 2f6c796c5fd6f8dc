#pragma once

#include <cstdint>

#include "engine/render/DrawList.h"

namespace engine {

// Builds each frame's draw list and draws nothing: headless runs, tests and benchmarks.
class NullRenderBackend {
public:
    explicit NullRenderBackend(GlyphAtlas* atlas) : builder_(atlas) {}

    const DrawList& Render(Engine& engine) {
        builder_.Build(engine, list_);
        ++frames_;
        return list_;
    }
    const DrawList& LastFrame() const { return list_; }
    uint64_t FramesBuilt() const { return frames_; }
    const FrameBuilder& Builder() const { return builder_; }

private:
    FrameBuilder builder_;
    DrawList list_;
    uint64_t frames_ = 0;
};

}  // namespace engine

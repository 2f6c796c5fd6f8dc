#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Engine;
class RectTransform;

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Stacks the active children of its object from the top down, each at its own height, with
// spacing between them and padding inside the rect. It takes over the children's anchors
// (their rect's top-left corner) and positions; with childControlWidth it also sets their widths
// to the padded width. With fitContentHeight the group's own rect grows or shrinks to hold
// them, so it can be the content of a ScrollRect. It lays out when enabled, every frame, and
// before the event system hit-tests a press, so rows added this frame are already in place.
class VerticalLayoutGroup : public Component {
public:
    ~VerticalLayoutGroup() override;

    void Rebuild();
    // Rebuilds the live groups of an engine, inner groups before the groups around them.
    static void RebuildAll(const Engine& engine);

    float spacing = 0;
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool fitContentHeight = false;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override { Rebuild(); }

private:
    std::vector<RectTransform*> rows_;
};

}  // namespace engine

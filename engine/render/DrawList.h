#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RawArray.h"

namespace engine {

class Engine;
class GlyphAtlas;

// A corner of a screen-space triangle: pixels from the top-left, y down; an 8-bit colour;
// texture coordinates from 0 to 1 (unused without a texture). The layout is that of the
// drawing API's own vertex, so a backend hands the list over as it is.
struct DrawVertex {
    DrawVertex() = default;  // left uninitialised: a frame writes every vertex it makes
    DrawVertex(float x_, float y_, uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_, float u_,
               float v_)
        : x(x_), y(y_), r(r_), g(g_), b(b_), a(a_), u(u_), v(v_) {}

    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

enum class DrawTexture : uint8_t { None, GlyphAtlas };

// Screen pixels a batch is clipped to.
struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClipRect&) const = default;
};

// Consecutive triangles sharing a texture and a clip: one draw call. Its triangles are three
// indices each, counted from the batch's first vertex.
struct DrawBatch {
    DrawTexture texture = DrawTexture::None;
    std::optional<ClipRect> clip;
    uint32_t first = 0;  // vertices
    uint32_t count = 0;
    uint32_t indexFirst = 0;
    uint32_t indexCount = 0;
};

// One frame's drawing, back to front: the background colour, then batches of triangles.
struct DrawList {
    Color background = Color::Black();
    int width = 0, height = 0;  // the screen it was made for
    RawArray<DrawVertex> vertices;
    RawArray<int32_t> indices;
    std::vector<DrawBatch> batches;

    void Clear();
    // Room for n more vertices under this texture and clip, continuing the last batch when
    // they match; the caller fills them, three a triangle.
    DrawVertex* Append(size_t n, DrawTexture texture, const std::optional<ClipRect>& clip);
    // Room for a mesh of shared corners: `vertexCount` vertices and `indexCount` indices,
    // which the caller fills counting from `base` (the first new vertex within the batch).
    struct MeshRoom {
        DrawVertex* vertices;
        int32_t* indices;
        int32_t base;
    };
    MeshRoom AppendMesh(size_t vertexCount, size_t indexCount, DrawTexture texture,
                        const std::optional<ClipRect>& clip);
    // Gives back the last n vertices of the last Append (room asked for but not used).
    void Shrink(size_t n) {
        if (n == 0 || batches.empty()) return;
        batches.back().count -= uint32_t(n);
        batches.back().indexCount -= uint32_t(n);
        vertices.Shrink(n);
        indices.Shrink(n);
    }
    size_t TriangleCount() const { return indices.size() / 3; }
    // Every triangle's three corners in drawing order, for tests and tools.
    std::vector<DrawVertex> Triangles() const;
};

inline uint8_t ColorChannel(float v) {
    return uint8_t((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f);
}

inline DrawVertex MakeVertex(Vec2 screen, Color color, Vec2 uv = {}) {
    return {screen.x,
            screen.y,
            ColorChannel(color.r),
            ColorChannel(color.g),
            ColorChannel(color.b),
            ColorChannel(color.a),
            uv.x,
            uv.y};
}

// Builds the draw list of a frame from an engine's scenes, for the present Screen size.
// The world (through the main camera): every visible renderer, ordered by sorting group order
// (a renderer outside any group is its own group), then its own order within the group, then
// hierarchy order; sprites come from ShapeArt, skeletons from their meshes. Then the drawn
// canvases in stacking order: images as shape art or plain quads, texts as glyph quads, both
// tinted by a control that targets them, clipped by enclosing RectMask2Ds.
class FrameBuilder {
public:
    // Texts are left out without an atlas.
    explicit FrameBuilder(GlyphAtlas* atlas);
    ~FrameBuilder();
    FrameBuilder(const FrameBuilder&) = delete;
    FrameBuilder& operator=(const FrameBuilder&) = delete;
    void Build(Engine& engine, DrawList& out);

    // Renderers drawn in the last frame (after culling), for tests and statistics.
    size_t RenderersDrawn() const { return renderersDrawn_; }

private:
    struct Impl;
    void BuildOnce(Engine& engine, DrawList& out);

    GlyphAtlas* atlas_;
    size_t renderersDrawn_ = 0;
    std::unique_ptr<Impl> impl_;  // lists reused from frame to frame
};

}  // namespace engine

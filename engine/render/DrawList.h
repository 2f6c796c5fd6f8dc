#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RawArray.h"

namespace engine {

class Engine;
class GlyphAtlas;

// A vertex's colour: 8-bit channels, in the drawing API's order.
struct DrawColor {
    uint8_t r, g, b, a;
};

// Clamped to 0..1 first (a NaN counts as 0).
inline uint8_t ColorChannel(float v) {
    return uint8_t(std::min(1.0f, std::max(0.0f, v)) * 255.0f + 0.5f);
}
inline DrawColor ToDrawColor(Color c) {
    return {ColorChannel(c.r), ColorChannel(c.g), ColorChannel(c.b), ColorChannel(c.a)};
}

// A corner of a screen-space triangle put together from a draw list's arrays, for tests and
// tools: pixels from the top-left, y down; the colour; texture coordinates (0 without one).
struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// Picture: one of the Pictures, named by the batch's picture id.
enum class DrawTexture : uint8_t { None, GlyphAtlas, Picture };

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
    uint32_t picture = 0;  // with DrawTexture::Picture
};

// One frame's drawing, back to front: the background colour, then batches of triangles.
// A vertex's attributes sit in three arrays at its index, as the drawing API takes them: its
// place, its colour, and its texture coordinates (written in textured batches only). Indices
// are 16 bits, so a batch holds at most kBatchVertices vertices; a longer run of the same
// texture and clip goes on in a new batch.
struct DrawList {
    static constexpr size_t kBatchVertices = 65536;

    Color background = Color::Black();
    int width = 0, height = 0;  // the screen it was made for
    RawArray<Vec2> positions;
    RawArray<DrawColor> colors;
    RawArray<Vec2> uvs;
    RawArray<uint16_t> indices;
    std::vector<DrawBatch> batches;

    void Clear();
    size_t VertexCount() const { return positions.size(); }

    // Room for a mesh of shared corners under this texture and clip: `vertexCount` vertices
    // and `indexCount` indices, which the caller fills counting from `base` (the first new
    // vertex within the batch). Continues the last batch when it matches and has room.
    // std::length_error for more than kBatchVertices vertices at once.
    struct Room {
        Vec2* positions;
        DrawColor* colors;
        Vec2* uvs;
        uint16_t* indices;
        uint16_t base;
    };
    Room AppendMesh(size_t vertexCount, size_t indexCount, DrawTexture texture,
                    const std::optional<ClipRect>& clip, uint32_t picture = 0);
    // Room for n vertices drawn as they come, three a triangle; their indices are filled in.
    Room Append(size_t n, DrawTexture texture, const std::optional<ClipRect>& clip);

    size_t TriangleCount() const { return indices.size() / 3; }
    // For tests and tools: one vertex, every vertex in order, and every triangle's three
    // corners in drawing order.
    DrawVertex Vertex(size_t i) const;
    std::vector<DrawVertex> Vertices() const;
    std::vector<DrawVertex> Triangles() const;
};

// Builds the draw list of a frame from an engine's scenes, for the present Screen size.
// The world (through the main camera): every visible renderer, ordered by sorting group order
// (a renderer outside any group is its own group), then its own order within the group, then
// hierarchy order; sprites come from ShapeArt, skeletons from their meshes. Then the drawn
// canvases in stacking order: images as shape art, plain quads or textured quads of a Picture
// (one not there yet is left out), texts as glyph quads, both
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

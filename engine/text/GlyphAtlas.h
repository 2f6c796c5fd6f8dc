#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

enum class FontFace : uint8_t { Regular, Bold };

// One glyph baked at one pixel size: where its bitmap sits in the atlas and how it stands on
// the baseline. Offsets and advance are pixels; y grows downwards.
struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // atlas pixels; empty for a space
    float offsetX = 0, offsetY = 0;           // bitmap's top-left from the pen on the baseline
    float advance = 0;
};

// The interface font (DejaVu Sans, regular and bold) rasterised into one 8-bit coverage
// texture. Glyphs are baked per pixel size on first use, so a size costs only the letters
// shown at it. When the texture is full it grows (keeping every glyph where it is) and, at
// its largest, starts over; either way generation() changes, and the vertices made before
// that must be made again.
class GlyphAtlas {
public:
    // The faces from a directory holding DejaVuSans.ttf (and DejaVuSans-Bold.ttf, else the
    // regular face stands in); null when the regular face is missing or unreadable.
    static std::unique_ptr<GlyphAtlas> Load(const std::filesystem::path& directory,
                                            int initialSize = 512);
    // The process's atlas, loaded on first use from FontsDirectory() or the system fonts; null
    // when neither has the font.
    static GlyphAtlas* Shared();

    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Whether the font itself has a drawing for the code point (not the missing-glyph box).
    bool HasGlyph(char32_t codepoint, FontFace face = FontFace::Regular) const;
    // The glyph at a pixel size (the em height), baked now if it is new.
    const Glyph& Get(char32_t codepoint, int pixelSize, FontFace face = FontFace::Regular);
    struct Metrics {
        float ascent, descent, lineHeight;  // pixels; descent is negative
    };
    Metrics LineMetrics(int pixelSize, FontFace face = FontFace::Regular) const;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Changes whenever pixels change, so a backend knows to upload the texture again.
    uint64_t revision() const { return revision_; }
    // Changes when baked glyphs moved or were dropped.
    uint64_t generation() const { return generation_; }
    size_t GlyphCount() const { return glyphs_.size(); }

    static constexpr int kMaxSize = 4096;

    struct Face;  // one loaded font file

private:
    GlyphAtlas() = default;
    const Face& FaceOf(FontFace face) const;
    bool Place(int w, int h, int& x, int& y);
    void Grow();

    std::unique_ptr<Face> regular_;
    std::unique_ptr<Face> bold_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    // Shelf packing: rows of glyphs left to right, rows top to bottom.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    uint64_t revision_ = 1;
    uint64_t generation_ = 1;
};

}  // namespace engine

/*
 * Rasterises glyphs with stb_truetype on demand and packs them into a single coverage page. Get is
 * the centre: it looks the glyph up in the map and, on a miss, measures it, asks Place for room,
 * calls Grow and tries once more when there is none, then bakes the bitmap and stores the record.
 * Pixels, shelves and map describe the same page, so Grow keeps them in step and advances both
 * counters, by which holders of textures or vertices notice.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

// Static, so no other copy of the library in the program can clash with this one.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

// The font info keeps pointers into data, so the bytes must stay in place as long as info is used.
// Faces sit behind a unique_ptr, and handing that over does not move them.
struct GlyphAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

// One blank column and row after each bitmap, so linear filtering does not pick up a neighbour's
// coverage.
constexpr int kPadding = 1;

std::unique_ptr<GlyphAtlas::Face> LoadFace(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    auto face = std::make_unique<GlyphAtlas::Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (face->data.empty()) return nullptr;
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) return nullptr;
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    return face;
}

// Code point, size and face get separate bits: U'A' at 16 pixels, regular, is 0x41001000. Get
// limits the size to 1024, which fits its 16 bits.
uint64_t Key(char32_t codepoint, int pixelSize, FontFace face) {
    return (uint64_t(codepoint) << 24) | (uint64_t(uint16_t(pixelSize)) << 8) | uint64_t(face);
}

}  // namespace

std::unique_ptr<GlyphAtlas> GlyphAtlas::Load(const std::filesystem::path& directory,
                                             int initialSize) {
    auto regular = LoadFace(directory / "DejaVuSans.ttf");
    if (!regular) return nullptr;
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->regular_ = std::move(regular);
    atlas->bold_ = LoadFace(directory / "DejaVuSans-Bold.ttf");
    atlas->width_ = atlas->height_ = std::clamp(initialSize, 64, kMaxSize);
    atlas->pixels_.assign(size_t(atlas->width_) * size_t(atlas->height_), 0);
    return atlas;
}

GlyphAtlas* GlyphAtlas::Shared() {
    // A failed load is kept as well: the error is logged once and later calls return null without
    // trying again.
    static std::unique_ptr<GlyphAtlas> shared = [] {
        auto atlas = Load(FontsDirectory());
        if (!atlas) atlas = Load(SystemFontsDirectory());
        if (!atlas) Log::Error("No interface font (DejaVuSans.ttf): texts are not drawn.");
        return atlas;
    }();
    return shared.get();
}

GlyphAtlas::~GlyphAtlas() = default;

const GlyphAtlas::Face& GlyphAtlas::FaceOf(FontFace face) const {
    return face == FontFace::Bold && bold_ ? *bold_ : *regular_;
}

bool GlyphAtlas::HasGlyph(char32_t codepoint, FontFace face) const {
    return stbtt_FindGlyphIndex(&FaceOf(face).info, int(codepoint)) != 0;
}

GlyphAtlas::Metrics GlyphAtlas::LineMetrics(int pixelSize, FontFace face) const {
    const Face& f = FaceOf(face);
    const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, float(pixelSize));
    return {f.ascent * scale, f.descent * scale, (f.ascent - f.descent + f.lineGap) * scale};
}

// Fills the current shelf and opens a new one below when the width runs out: on a 64-wide page
// with shelfX_ at 60, a 10-wide glyph starts the next shelf.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w > width_ || h > height_) return false;
    if (shelfX_ + w > width_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > height_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void GlyphAtlas::Grow() {
    ++generation_;
    ++revision_;
    if (width_ < kMaxSize) {
        // Twice as large both ways, the old page kept in its corner: glyphs stay put but their
        // texture coordinates change. New glyphs go on fresh shelves below the old page.
        const int w = width_ * 2, h = height_ * 2;
        std::vector<uint8_t> grown(size_t(w) * size_t(h), 0);
        for (int row = 0; row < height_; ++row)
            std::copy_n(pixels_.begin() + ptrdiff_t(row) * width_, width_,
                        grown.begin() + ptrdiff_t(row) * w);
        pixels_ = std::move(grown);
        // Must read height_ before it is doubled below: a 512 page grown to 1024 resumes at row
        // 512.
        shelfY_ = height_;
        shelfX_ = 0;
        shelfHeight_ = 0;
        width_ = w;
        height_ = h;
        return;
    }
    // At full size every record goes, so references from Get end here. The page is zeroed because
    // baking writes only a glyph's own box and would leave old coverage in the padding.
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

const Glyph& GlyphAtlas::Get(char32_t codepoint, int pixelSize, FontFace face) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    if (face == FontFace::Bold && !bold_) face = FontFace::Regular;
    const uint64_t key = Key(codepoint, pixelSize, face);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const Face& f = FaceOf(face);
    const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, float(pixelSize));
    const int index = stbtt_FindGlyphIndex(&f.info, int(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f.info, index, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, index, scale, scale, &x0, &y0, &x1, &y1);

    Glyph g;
    g.advance = float(advance) * scale;
    g.offsetX = float(x0);
    g.offsetY = float(y0);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        int px = 0, py = 0;
        if (!Place(w + kPadding, h + kPadding, px, py)) {
            Grow();
            // Stored with zero size but its true advance, so it takes up room in a line and draws
            // nothing.
            if (!Place(w + kPadding, h + kPadding, px, py)) return glyphs_[key] = g;  // huge
        }
        // width_ is read after Place because Grow may have doubled the row length.
        stbtt_MakeGlyphBitmap(&f.info, pixels_.data() + size_t(py) * size_t(width_) + size_t(px), w,
                              h, width_, scale, scale, index);
        g.x = px;
        g.y = py;
        g.width = w;
        g.height = h;
        ++revision_;
    }
    return glyphs_[key] = g;
}

}  // namespace engine

/*
 * Replays a finished draw list as SDL calls: a background fill, then the batches in list order,
 * textured from the glyph atlas, from a picture or not at all. Textures are made on first need,
 * refilled when their source's revision differs and remade when its size does. Draw does this
 * refresh itself, so the frame's glyphs must be baked before it is called. The result can be read
 * back and saved as a PNG, and the free function at the end runs that whole path without a window.
 */
#include "engine/render/sdl/SdlRenderBackend.h"

#include <SDL.h>

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Pictures.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

// The draw list hands its vertices and indices to SDL as they are.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

// ownsRenderer_ stays false, so the destructor leaves the renderer alone. It still destroys
// textures made on it, so the backend must go before the renderer does.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("Offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("Software renderer: ") + SDL_GetError());
        // No backend exists yet to own the surface, so this path frees it by hand.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The default constructor is private, which rules out std::make_unique. From here the
    // destructor releases both renderer and surface.
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend());
    backend->renderer_ = renderer;
    backend->surface_ = surface;
    backend->ownsRenderer_ = true;
    return backend;
}

// The order matters: destroying a renderer also frees its textures, so they go first, and the
// software renderer draws into the surface, so the surface goes last.
SdlRenderBackend::~SdlRenderBackend() {
    if (atlasTexture_) SDL_DestroyTexture(atlasTexture_);
    for (auto& [id, p] : pictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderBackend::UploadAtlas(const GlyphAtlas& atlas) {
    if (atlasTexture_ && atlasWidth_ == atlas.width() && atlasHeight_ == atlas.height() &&
        atlasRevision_ == atlas.revision())
        return;
    if (!atlasTexture_ || atlasWidth_ != atlas.width() || atlasHeight_ != atlas.height()) {
        if (atlasTexture_) SDL_DestroyTexture(atlasTexture_);
        atlasTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, atlas.width(), atlas.height());
        // The pointer is now null, so Draw skips glyph batches and the next upload tries again.
        if (!atlasTexture_) {
            Log::Error(std::string("Glyph texture: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(atlasTexture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(atlasTexture_, SDL_ScaleModeLinear);
        atlasWidth_ = atlas.width();
        atlasHeight_ = atlas.height();
    }
    // White letters whose alpha is the coverage; the vertex colour tints them.
    const auto& coverage = atlas.pixels();
    upload_.resize(coverage.size());
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
    for (size_t i = 0; i < coverage.size(); ++i)
        upload_[i] = SDL_MapRGBA(format, 255, 255, 255, coverage[i]);
    SDL_FreeFormat(format);
    // The pitch is in bytes: a 512-pixel-wide atlas has rows of 2048.
    SDL_UpdateTexture(atlasTexture_, nullptr, upload_.data(), atlas.width() * 4);
    atlasRevision_ = atlas.revision();
}

SDL_Texture* SdlRenderBackend::PictureTexture(uint32_t id) {
    const Picture* picture = Pictures::ById(id);
    if (!picture) return nullptr;
    // Adds an empty entry for a new id; its null texture leads to the creation branch below.
    PictureTexture_& t = pictures_[id];
    if (t.texture && t.revision == picture->revision) return t.texture;
    if (!t.texture || t.width != picture->width || t.height != picture->height) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      picture->width, picture->height);
        if (!t.texture) {
            Log::Error(std::string("Picture texture: ") + SDL_GetError());
            // Erasing invalidates t, hence the immediate return. With no entry left, the next
            // request starts afresh.
            pictures_.erase(id);
            return nullptr;
        }
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        t.width = picture->width;
        t.height = picture->height;
    }
    SDL_UpdateTexture(t.texture, nullptr, picture->rgba.data(), picture->width * 4);
    t.revision = picture->revision;
    return t.texture;
}

void SdlRenderBackend::Draw(const DrawList& list, const GlyphAtlas* atlas) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const Color bg = list.background;
    // The casts truncate: a channel of 0.5 gives 127.5 and is stored as 127.
    SDL_SetRenderDrawColor(renderer_, Uint8(bg.r * 255), Uint8(bg.g * 255), Uint8(bg.b * 255), 255);
    SDL_Rect all{0, 0, list.width, list.height};
    SDL_RenderFillRect(renderer_, &all);
    // Batches without a texture blend by this renderer setting, while textured ones use their
    // texture's own mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    bool needsAtlas = false;
    for (const DrawBatch& b : list.batches) needsAtlas |= b.texture == DrawTexture::GlyphAtlas;
    // One upload serves every glyph batch of the list. With a null atlas, a texture left from an
    // earlier call is still used.
    if (needsAtlas && atlas) UploadAtlas(*atlas);

    // SDL steps through positions, coordinates and colours by these sizes, so a Vec2 must be
    // exactly two floats and the colour cast needs matching sizes.
    static_assert(sizeof(DrawColor) == sizeof(SDL_Color) && sizeof(Vec2) == 2 * sizeof(float));
    const auto* colors = reinterpret_cast<const SDL_Color*>(list.colors.data());
    bool clipped = false;
    // Indices count from the batch's own first vertex, because the arrays are passed already
    // offset: with first at 400, index 3 reads vertex 403. Being 16-bit, they reach at most 65536
    // vertices a batch.
    for (const DrawBatch& b : list.batches) {
        SDL_Texture* texture = nullptr;
        if (b.texture == DrawTexture::GlyphAtlas) {
            if (!atlasTexture_) continue;
            texture = atlasTexture_;
        } else if (b.texture == DrawTexture::Picture) {
            texture = PictureTexture(b.picture);
            if (!texture) continue;
        }
        // SDL keeps a clip until it is changed, so clipped records whether one is set. Batches
        // skipped above touch neither, which keeps the two in step.
        if (b.clip) {
            SDL_Rect r{b.clip->x, b.clip->y, b.clip->width, b.clip->height};
            SDL_RenderSetClipRect(renderer_, &r);
            clipped = true;
        } else if (clipped) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipped = false;
        }
        // Texture coordinates are only written (and read) where there is a texture.
        SDL_RenderGeometryRaw(
            renderer_, texture, &list.positions[b.first].x, sizeof(Vec2), colors + b.first,
            sizeof(DrawColor), texture ? &list.uvs[b.first].x : nullptr, sizeof(Vec2), int(b.count),
            list.indices.data() + b.indexFirst, int(b.indexCount), sizeof(uint16_t));
    }
    // A clip left on would also cut the next frame's background fill.
    if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
}

std::vector<uint8_t> SdlRenderBackend::ReadPixels(int& width, int& height) const {
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    width = viewport.w;
    height = viewport.h;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    // A null rectangle means the whole viewport, matching the size the buffer was given.
    if (rgba.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                             rgba.data(), width * 4) != 0) {
        Log::Error(std::string("Reading the screen: ") + SDL_GetError());
        width = height = 0;
        return {};
    }
    return rgba;
}

bool SdlRenderBackend::WritePng(const std::filesystem::path& file) const {
    int w = 0, h = 0;
    auto rgba = ReadPixels(w, h);
    if (rgba.empty()) return false;
    return WritePngFile(file, w, h, rgba);
}

}  // namespace engine

#include "engine/input/Screen.h"

namespace engine {

bool WriteOffscreenScreenshot(Engine& engine, const std::filesystem::path& file, int width,
                              int height) {
    auto backend = SdlRenderBackend::CreateOffscreen(width, height);
    if (!backend) return false;
    // Comes before Build because canvas scales depend on the screen size. The Screen keeps this
    // size after the function returns.
    Screen::SetSize(width, height);
    GlyphAtlas* atlas = GlyphAtlas::Shared();
    FrameBuilder builder(atlas);
    DrawList list;
    builder.Build(engine, list);
    backend->Draw(list, atlas);
    return backend->WritePng(file);
}

}  // namespace engine

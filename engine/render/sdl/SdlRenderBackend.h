#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class GlyphAtlas;

// Draws draw lists with an SDL renderer: one SDL_RenderGeometryRaw call a batch, the glyph
// atlas as a white texture whose alpha is the coverage, the background as a fill.
class SdlRenderBackend {
public:
    // Draws through a renderer someone else owns (a window's).
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    // SDL's software renderer on a surface of its own: no window and no video driver, for
    // screenshots where there is no display. Null when SDL cannot make one.
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height);
    ~SdlRenderBackend();
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // Draws the list into the present viewport (the whole target unless a window letterboxes
    // its play area); presenting is the window's business.
    void Draw(const DrawList& list, const GlyphAtlas* atlas);

    // The viewport's pixels as RGBA rows, top row first; empty when they cannot be read.
    std::vector<uint8_t> ReadPixels(int& width, int& height) const;
    // Writes ReadPixels to a PNG file; false (with a logged reason) when it cannot.
    bool WritePng(const std::filesystem::path& file) const;

private:
    SdlRenderBackend() = default;
    void UploadAtlas(const GlyphAtlas& atlas);
    // The texture of a picture, made or refreshed for its present pixels; null without one.
    SDL_Texture* PictureTexture(uint32_t id);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // owned, offscreen only
    bool ownsRenderer_ = false;
    SDL_Texture* atlasTexture_ = nullptr;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    uint64_t atlasRevision_ = 0;
    std::vector<uint32_t> upload_;
    struct PictureTexture_ {
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
        int width = 0, height = 0;
    };
    std::unordered_map<uint32_t, PictureTexture_> pictures_;
};

// Writes RGBA rows (top row first) as a PNG; false when the file cannot be written.
bool WritePngFile(const std::filesystem::path& file, int width, int height,
                  const std::vector<uint8_t>& rgba);

}  // namespace engine

namespace engine {

class Engine;

// Draws the engine's present frame offscreen at width x height (setting the Screen to that
// size first) and writes it as a PNG: the screenshot of a run without a window.
bool WriteOffscreenScreenshot(Engine& engine, const std::filesystem::path& file, int width = 720,
                              int height = 1280);

}  // namespace engine

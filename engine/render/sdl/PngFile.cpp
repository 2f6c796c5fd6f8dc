/*
 * Encodes a block of RGBA bytes as a PNG file through stb_image_write, whose functions are
 * compiled into this unit as statics.
 */
#include <string>

#include "engine/core/Log.h"
#include "engine/render/sdl/SdlRenderBackend.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePngFile(const std::filesystem::path& file, int width, int height,
                  const std::vector<uint8_t>& rgba) {
    // At 720 x 1280 the buffer must hold 3,686,400 bytes; the casts make the product a size_t
    // rather than an int.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        Log::Error("Screenshot: no pixels to write.");
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Screenshot: cannot write '" + file.string() + "'.");
        return false;
    }
    return true;
}

}  // namespace engine

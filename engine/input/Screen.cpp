/*
 * Holds screen size changes to what the journal lets through: SetSize offers it a new size and
 * stores the size only if accepted, and a recorded size is played back through SetSize too.
 */
#include "engine/input/Screen.h"

#include "engine/record/Journal.h"

namespace engine {
namespace {

const journal::Kind kSize(
    "size", "ii",
    [](const journal::Fields& f) {
        Screen::SetSize(int(*journal::ParseInt(f[0])), int(*journal::ParseInt(f[1])));
    },
    [](const journal::Fields& f) {
        // Each side must be from 1 to 65536.
        return *journal::ParseInt(f[0]) > 0 && *journal::ParseInt(f[1]) > 0 &&
               *journal::ParseInt(f[0]) <= 1 << 16 && *journal::ParseInt(f[1]) <= 1 << 16;
    });

}  // namespace

void Screen::SetSize(int width, int height) {
    if (width == width_ && height == height_) return;
    if (!journal::Take(kSize.name(), [&] {
            return journal::Fields{journal::FormatInt(width), journal::FormatInt(height)};
        }))
        return;
    width_ = width;
    height_ = height;
}

}  // namespace engine

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

// One letter of a text with the style it is drawn in.
struct StyledChar {
    char32_t codepoint;
    Color color;
    FontFace face;
};

// The letters of a UTF-8 text, all in one colour. With richText, <b>…</b> and
// <color=#rrggbb[aa]>…</color> (or a colour name: red, green, blue, yellow, white, black,
// orange) style what they enclose, and <i>, <size=…> and their ends are dropped; any other
// '<' is a letter like the rest.
std::vector<StyledChar> StyleText(std::string_view utf8, Color color, bool richText);

// A line of a laid-out text: letters [begin, end) of the styled text and their width.
struct TextLine {
    size_t begin = 0, end = 0;
    float width = 0;
};

// Breaks the text into lines at '\n' and, with wrap, before a word that would pass maxWidth
// pixels: at the last space on the line, or inside a word longer than the whole width. The
// spaces at a wrap point belong to no line.
std::vector<TextLine> BreakLines(GlyphAtlas& atlas, const std::vector<StyledChar>& text,
                                 int pixelSize, float maxWidth, bool wrap);

struct TextBox {
    enum class Horizontal { Left, Center, Right };
    enum class Vertical { Top, Middle, Bottom };
    float width = 0, height = 0;  // pixels
    Horizontal horizontal = Horizontal::Center;
    Vertical vertical = Vertical::Middle;
    bool wrap = true;
};

// A glyph placed in a box: its bitmap's top-left from the box's top-left, y down, in pixels.
struct PlacedGlyph {
    Glyph glyph;
    Vec2 topLeft;
    Color color;
};

// Lays the text out in the box (lines aligned inside it; a text taller than the box runs past
// it around the chosen edge). Spaces and letters without a bitmap place nothing.
std::vector<PlacedGlyph> LayoutText(GlyphAtlas& atlas, const std::vector<StyledChar>& text,
                                    int pixelSize, const TextBox& box);

}  // namespace engine

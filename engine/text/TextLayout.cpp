/*
 * Turns marked-up text into glyphs positioned in a box, in three steps. StyleText decodes the
 * bytes and resolves tags into a colour and face for each letter; BreakLines measures those
 * letters with the atlas and returns index ranges; LayoutText aligns the ranges and places the
 * glyphs. Lines hold indices, not letters, so they are valid only for the styled text and pixel
 * size they were made from.
 */
#include "engine/text/TextLayout.h"

#include <cstdlib>
#include <optional>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Names must match exactly, in lower case. Hex digits are read in pairs: #ff8000 gives 1, 128/255
// (about 0.502) and 0, with alpha left at 1; one bad digit rejects the whole value.
std::optional<Color> ParseColor(std::u32string_view v) {
    struct Named {
        const char32_t* name;
        Color color;
    };
    static const Named names[] = {
        {U"red", {1, 0, 0, 1}},        {U"green", {0, 0.5f, 0, 1}},
        {U"blue", {0, 0, 1, 1}},       {U"yellow", {1, 0.92f, 0.016f, 1}},
        {U"white", {1, 1, 1, 1}},      {U"black", {0, 0, 0, 1}},
        {U"orange", {1, 0.65f, 0, 1}},
    };
    for (const Named& n : names)
        if (v == n.name) return n.color;
    if (v.empty() || v[0] != U'#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        int value = 0;
        for (size_t k = 1; k <= 2; ++k) {
            const char32_t c = v[i + k];
            int d = c >= U'0' && c <= U'9'   ? int(c - U'0')
                    : c >= U'a' && c <= U'f' ? int(c - U'a' + 10)
                    : c >= U'A' && c <= U'F' ? int(c - U'A' + 10)
                                             : -1;
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
        }
        parts[i / 2] = float(value) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace

std::vector<StyledChar> StyleText(std::string_view utf8, Color color, bool richText) {
    const std::u32string text = DecodeUtf8(utf8);
    std::vector<StyledChar> out;
    out.reserve(text.size());
    // A stack whose bottom entry is the caller's colour and is never popped, so a stray end tag
    // changes nothing.
    std::vector<Color> colors{color};
    // A nesting depth, so closing an inner bold tag leaves the outer one in force.
    int bold = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (richText && text[i] == U'<') {
            const size_t close = text.find(U'>', i);
            if (close != std::u32string::npos) {
                const std::u32string_view tag(text.data() + i + 1, close - i - 1);
                bool known = true;
                if (tag == U"b") {
                    ++bold;
                } else if (tag == U"/b") {
                    bold = bold > 0 ? bold - 1 : 0;
                } else if (tag.substr(0, 6) == U"color=") {
                    if (auto c = ParseColor(tag.substr(6)))
                        colors.push_back({c->r, c->g, c->b, c->a * color.a});
                    else
                        known = false;
                } else if (tag == U"/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag == U"i" || tag == U"/i" || tag == U"/size" ||
                           tag.substr(0, 5) == U"size=") {
                } else {
                    known = false;
                }
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        // Dropped so that a CR LF pair makes one line break.
        if (text[i] == U'\r') continue;
        out.push_back({text[i], colors.back(), bold > 0 ? FontFace::Bold : FontFace::Regular});
    }
    return out;
}

// Lines are filled greedily. With 10-pixel letters and a limit of 45, "ab cd ef" would reach 50 at
// d, so it goes back to the space at index 2 and ends the line with width 20. Empty text still
// yields one empty line.
std::vector<TextLine> BreakLines(GlyphAtlas& atlas, const std::vector<StyledChar>& text,
                                 int pixelSize, float maxWidth, bool wrap) {
    std::vector<TextLine> lines;
    const size_t n = text.size();
    size_t start = 0;
    for (;;) {
        float x = 0;
        float widthAtSpace = 0;
        std::optional<size_t> space;  // the latest space after a letter on this line
        size_t end = start, next = start;
        float width = 0;
        size_t i = start;
        for (; i < n && text[i].codepoint != U'\n'; ++i) {
            const char32_t c = text[i].codepoint;
            const float advance = atlas.Get(c, pixelSize, text[i].face).advance;
            // Spaces never force a break, and i > start keeps at least one letter on a line, so a
            // letter wider than the limit cannot stall the loop.
            if (wrap && !IsSpace(c) && x + advance > maxWidth && i > start) {
                if (space) {
                    end = *space;
                    width = widthAtSpace;
                    next = *space;
                    while (next < n && IsSpace(text[next].codepoint)) ++next;
                } else {
                    end = next = i;
                    width = x;
                }
                break;
            }
            // Only the first space of a run counts, so the width excludes the whole run.
            if (IsSpace(c) && i > start && !IsSpace(text[i - 1].codepoint)) {
                space = i;
                widthAtSpace = x;
            }
            x += advance;
        }
        // At the end of the text next becomes n + 1, which stops the loop; a final newline makes
        // next equal to n, and one more empty line follows.
        if (i == n || text[i].codepoint == U'\n') {
            end = i;
            width = x;
            next = i + 1;
        }
        lines.push_back({start, end, width});
        if (next > n) break;
        start = next;
        if (start == n && text[n - 1].codepoint != U'\n') break;
    }
    return lines;
}

std::vector<PlacedGlyph> LayoutText(GlyphAtlas& atlas, const std::vector<StyledChar>& text,
                                    int pixelSize, const TextBox& box) {
    std::vector<PlacedGlyph> out;
    const auto lines = BreakLines(atlas, text, pixelSize, box.width, box.wrap);
    const GlyphAtlas::Metrics m = atlas.LineMetrics(pixelSize);
    // The last line adds no gap: with line height 20, ascent 15 and descent -4, three lines take 2
    // * 20 + 19 = 59 pixels. BreakLines returns at least one line, so size() - 1 cannot wrap
    // round.
    const float blockHeight = m.lineHeight * float(lines.size() - 1) + (m.ascent - m.descent);
    float top = 0;
    if (box.vertical == TextBox::Vertical::Middle) top = (box.height - blockHeight) / 2;
    if (box.vertical == TextBox::Vertical::Bottom) top = box.height - blockHeight;
    float baseline = top + m.ascent;
    for (const TextLine& line : lines) {
        float x = 0;
        if (box.horizontal == TextBox::Horizontal::Center) x = (box.width - line.width) / 2;
        if (box.horizontal == TextBox::Horizontal::Right) x = box.width - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = atlas.Get(text[i].codepoint, pixelSize, text[i].face);
            // x keeps its fraction and only the placed corner is rounded, so rounding errors do
            // not add up along the line. The glyph is copied, since a later Get may drop the
            // record.
            if (g.width > 0)
                out.push_back({g,
                               {std::round(x + g.offsetX), std::round(baseline + g.offsetY)},
                               text[i].color});
            x += g.advance;
        }
        baseline += m.lineHeight;
    }
    return out;
}

}  // namespace engine

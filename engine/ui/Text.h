#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

// A text label: the string it shows and how it is set in its rect. Drawing belongs to the
// render backend. Unlike an image, a label lets presses through by default, so a caption or a
// price over a button never steals the button's clicks.
class Text : public Graphic {
public:
    enum class HorizontalAlignment { Left, Center, Right };
    enum class VerticalAlignment { Top, Middle, Bottom };

    Text() : Graphic(false) {}
    explicit Text(std::string value) : Graphic(false), text_(std::move(value)) {}

    const std::string& text() const { return text_; }
    void text(std::string value) {
        text_ = std::move(value);
        version_ = NextVersion();
    }
    // Changes with every write of the text (of any label), so a reader that fitted or measured
    // it can tell at a glance that nothing was written since.
    uint64_t textVersion() const { return version_; }
    int fontSize() const { return fontSize_; }  // canvas units
    void fontSize(int size) { fontSize_ = size; }
    HorizontalAlignment horizontalAlignment() const { return horizontal_; }
    void horizontalAlignment(HorizontalAlignment a) { horizontal_ = a; }
    VerticalAlignment verticalAlignment() const { return vertical_; }
    void verticalAlignment(VerticalAlignment a) { vertical_ = a; }
    void alignment(HorizontalAlignment h, VerticalAlignment v) {
        horizontal_ = h;
        vertical_ = v;
    }
    // Breaks lines at the rect's width; off, a line runs past the rect.
    bool wrap() const { return wrap_; }
    void wrap(bool on) { wrap_ = on; }
    // Off: markup such as <b> is shown as written.
    bool richText() const { return richText_; }
    void richText(bool on) { richText_ = on; }

private:
    static uint64_t NextVersion() {
        static uint64_t last = 0;  // main thread only
        return ++last;
    }
    std::string text_;
    uint64_t version_ = NextVersion();
    int fontSize_ = 40;
    HorizontalAlignment horizontal_ = HorizontalAlignment::Center;
    VerticalAlignment vertical_ = VerticalAlignment::Middle;
    bool wrap_ = true;
    bool richText_ = false;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// Keeps a label inside its rect's width on one line, or on a few wrapped lines: when its text
// changes (a language switch, a new number) the font shrinks from maxFontSize, down to
// minFontSize at the smallest, until the text fits. Longer texts in one language no longer run
// into the next control.
class FitText : public engine::Component {
public:
    engine::Text* text = nullptr;
    int maxFontSize = 40;
    int minFontSize = 18;

    // The largest size from maxFontSize down whose text takes at most lines() lines of at most
    // `width`.
    int SizeFor(const std::string& line, float width) const;
    void Fit();
    int lines() const { return lines_; }
    // More than one wraps the label's text.
    void Lines(int lines);

protected:
    void OnFrame() override;

private:
    int lines_ = 1;
    std::string fitted_;
    // The rect, found again only when the scene's structure changed.
    engine::RectTransform* rect_ = nullptr;
    uint64_t rectVersion_ = 0;
    float fittedWidth_ = -1;
    // The write of the text fitted last: a text compare per frame is skipped.
    uint64_t fittedVersion_ = 0;
};

}  // namespace game

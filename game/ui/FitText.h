#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// Keeps a one-line label inside its rect's width: when its text changes (a language switch, a
// new number) the font shrinks from maxFontSize, down to minFontSize at the smallest, until the
// line fits. Longer texts in one language no longer run into the next control.
class FitText : public engine::Component {
public:
    engine::Text* text = nullptr;
    int maxFontSize = 40;
    int minFontSize = 18;

    // The largest size from maxFontSize down whose line is at most `width` wide.
    int SizeFor(const std::string& line, float width) const;
    void Fit();

protected:
    void OnFrame() override;

private:
    std::string fitted_;
    // The rect, found again only when the scene's structure changed.
    engine::RectTransform* rect_ = nullptr;
    uint64_t rectVersion_ = 0;
    float fittedWidth_ = -1;
    // The write of the text fitted last: a text compare per frame is skipped.
    uint64_t fittedVersion_ = 0;
};

}  // namespace game

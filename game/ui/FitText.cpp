#include "game/ui/FitText.h"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

int FitText::SizeFor(const std::string& line, float width) const {
    engine::GlyphAtlas* atlas = engine::GlyphAtlas::Shared();
    if (!atlas || line.empty() || !(width > 0)) return maxFontSize;
    const auto chars = engine::StyleText(line, {1, 1, 1, 1}, text ? text->richText() : false);
    if (lines_ > 1) {
        for (int size = maxFontSize; size > minFontSize; --size)
            if (engine::BreakLines(*atlas, chars, size, width, true).size() <= size_t(lines_))
                return size;
        return minFontSize;
    }
    // Measured once, at the largest size: a line's width grows with its size.
    float widest = 0;
    for (const auto& l :
         engine::BreakLines(*atlas, chars, maxFontSize, std::numeric_limits<float>::max(), false))
        widest = std::max(widest, l.width);
    if (widest <= width) return maxFontSize;
    return std::max(minFontSize, int(float(maxFontSize) * width / widest));
}

void FitText::Fit() {
    if (!text) return;
    if (rectVersion_ != engine::SceneObject::StructureVersion()) {
        rect_ = &engine::RectTransform::Of(Object());
        rectVersion_ = engine::SceneObject::StructureVersion();
    }
    const float width = rect_->Size().x;
    // Versions differ between labels too, so a label swapped in is never taken for this one.
    if (text->textVersion() == fittedVersion_ && width == fittedWidth_) return;
    fittedVersion_ = text->textVersion();
    // A write of the same text needs no new size.
    if (text->text() == fitted_ && width == fittedWidth_) return;
    fitted_ = text->text();
    fittedWidth_ = width;
    text->fontSize(SizeFor(fitted_, width));
}

void FitText::Lines(int lines) {
    if (lines < 1 || lines == lines_) return;
    lines_ = lines;
    if (text) text->wrap(lines_ > 1);
    fitted_.clear();  // fitted anew
    fittedVersion_ = 0;
    Fit();
}

void FitText::OnFrame() {
    Fit();
}

}  // namespace game

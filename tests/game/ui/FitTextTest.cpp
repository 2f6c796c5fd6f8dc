#include "game/ui/FitText.h"

#include <gtest/gtest.h>

#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

class FitTextTest : public testing_support::EngineFixture {
protected:
    engine::Text& Label(float width, const std::string& text) {
        auto& root = Make("Canvas");
        root.AddComponent<engine::Canvas>();
        engine::RectTransform::Of(root);  // without it the label's rect would fill the screen
        auto& o = Make("Label", &root);
        engine::RectTransform::Of(o).SetSize({width, 50});
        auto& label = o.AddComponent<engine::Text>(text);
        fit = &o.AddComponent<game::FitText>();
        fit->text = &label;
        fit->maxFontSize = 40;
        fit->minFontSize = 18;
        return label;
    }
    game::FitText* fit = nullptr;
};

}  // namespace

TEST_F(FitTextTest, ALineTooWideShrinksAndAShortOneKeepsItsSize) {
    ASSERT_NE(engine::GlyphAtlas::Shared(), nullptr);
    auto& label = Label(400, "Орки выдерживают больше ударов");
    Frames(1);
    const int shrunk = label.fontSize();
    EXPECT_LT(shrunk, 40);
    EXPECT_GE(shrunk, 18);
    label.text("Урон");  // a new text fits again at the full size
    Frames(1);
    EXPECT_EQ(label.fontSize(), 40);
    label.text(std::string(300, 'W'));
    Frames(1);
    EXPECT_EQ(label.fontSize(), 18) << "never below the least size";
}

// The fit is redone only when the text or the width changed: each of them alone must count,
// and so must a label swapped in whose text was written before.
TEST_F(FitTextTest, ANarrowerRectOrAnotherLabelIsFittedAgain) {
    auto& label = Label(2000, "Орки выдерживают больше ударов");
    Frames(1);
    EXPECT_EQ(label.fontSize(), 40);
    engine::RectTransform::Of(label.Object()).SetSize({400, 50});
    Frames(1);
    const int shrunk = label.fontSize();
    EXPECT_LT(shrunk, 40) << "the same text in a narrower rect";
    label.text("Орки выдерживают больше ударов");
    Frames(1);
    EXPECT_EQ(label.fontSize(), shrunk) << "the same text written again";

    auto& other = label.Object().AddComponent<engine::Text>(std::string(300, 'W'));
    fit->text = &other;
    Frames(1);
    EXPECT_EQ(other.fontSize(), 18) << "another label";
}

/*
 * Checks that a label or picture shows the entry of its key in the current language and follows
 * later changes. Enabling a component subscribes it to the static events of Localization and
 * refreshes it; disabling or destroying it takes the subscriptions away again. A component asks
 * for its text as soon as it is added, so the fixture initialises the manager before a test makes
 * a label. Some tests read the subscriber lists directly, because a leftover subscription would
 * not show in the text.
 */
#include "vorn/localization/LocalizedString.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/Tables.h"
#include "support/VornFixture.h"
#include "vorn/localization/Localization.h"

using Vorn::Language;
using Vorn::Localization;

namespace {

class LocalizedStringTest : public testing_support::VornFixture {
protected:
    LocalizedStringTest() {
        testing_support::Tables tables;
        tables.Add("localization_main",
                   "h\nh\n"
                   "title,Настройки,Settings,Ayarlar\n"
                   "gold,Золото {gold},Gold {gold},Altın {gold}");
        strings.LoadData(tables.Map());
        tokens._tokenKeys = {"gold"};
        sprites._translations = {{"flag", {"flag_ru"}, {"flag_en"}, {"flag_tr"}}};
        auto& manager = Make("Localization").AddComponent<Localization>();
        manager._stringData = &strings;
        manager._spriteData = &sprites;
        manager._tokenData = &tokens;
        // No table manager is set, so this completes at once and a label can be added straight
        // afterwards without running a frame.
        manager.Initialize();
    }
    void TearDown() override {
        // Labels must go as well as the manager: one left alive would stay subscribed to the
        // static events and react to the language changes of the next test.
        for (auto* root : engine.ActiveScene().Roots()) root->Destroy();
        Frames(1);
    }
    // A label with a localised text, enabled at once.
    std::pair<engine::Text*, Vorn::LocalizedString*> Label(const std::string& key, bool useToken) {
        auto& o = Make("Label");
        // The Text goes on first because LocalizedString writes to it while being added. "before"
        // marks a label that nothing has written to.
        auto& text = o.AddComponent<engine::Text>("before");
        auto& localized = o.AddComponent<Vorn::LocalizedString>(key, useToken);
        return {&text, &localized};
    }

    Vorn::Strings_LocalizedData strings;
    Vorn::Sprites_LocalizedData sprites;
    Vorn::TokenData tokens;
};

}  // namespace

TEST_F(LocalizedStringTest, ShowsItsTextAndFollowsLanguageChanges) {
    auto [text, localized] = Label("title", false);
    EXPECT_EQ(text->text(), "Настройки");
    Localization::SetLanguage(Language::TR);
    EXPECT_EQ(text->text(), "Ayarlar");
    Localization::SetLanguage(Language::EN);
    EXPECT_EQ(text->text(), "Settings");
}

TEST_F(LocalizedStringTest, TokenChangesRefreshOnlyLabelsThatUseTokens) {
    auto [plain, plainLocalized] = Label("gold", false);
    auto [tokened, tokenedLocalized] = Label("gold", true);
    EXPECT_EQ(plain->text(), "Золото {gold}");
    // The token is listed but has no value yet, so {gold} is replaced by nothing and the space in
    // front of it remains.
    EXPECT_EQ(tokened->text(), "Золото ");
    // A mark that no refresh would produce. If the token change reached this label, its text would
    // return to "Золото {gold}".
    plain->text("untouched");
    Localization::SetToken("gold", "40");
    EXPECT_EQ(plain->text(), "untouched");
    EXPECT_EQ(tokened->text(), "Золото 40");
}

TEST_F(LocalizedStringTest, DisabledLabelMissesChangesAndCatchesUpWhenEnabled) {
    auto [text, localized] = Label("title", false);
    localized->Enabled(false);
    Localization::SetLanguage(Language::EN);
    EXPECT_EQ(text->text(), "Настройки");
    localized->Enabled(true);
    EXPECT_EQ(text->text(), "Settings");
    localized->Enabled(false);
    localized->Enabled(true);
    // Counted on the event itself, since a second subscription would write the same text again and
    // leave no trace in the label.
    EXPECT_EQ(Localization::onChangeLanguage.Count(), 1u) << "subscribed once, not twice";
}

TEST_F(LocalizedStringTest, NoTokenSubscriptionOutlivesTheComponent) {
    auto [text, localized] = Label("title", true);
    // The flag changes while subscribed; leaving must still drop the token subscription.
    localized->SetKey("gold", false);
    EXPECT_EQ(text->text(), "Золото {gold}");
    localized->Enabled(false);
    EXPECT_TRUE(Localization::onUpdateToken.Empty());
    EXPECT_TRUE(Localization::onChangeLanguage.Empty());

    auto [text2, destroyed] = Label("gold", true);
    // The other way out: the component is still enabled when its object is destroyed. The frame
    // lets the removal happen before the event is checked.
    destroyed->Object().Destroy();
    Frames(1);
    EXPECT_TRUE(Localization::onUpdateToken.Empty());
    Localization::SetToken("gold", "1");  // nothing left to call
}

TEST_F(LocalizedStringTest, EmptyKeyShowsNothingOfItsOwn) {
    auto [text, localized] = Label("", false);
    EXPECT_EQ(text->text(), "before");
    // A new key on an enabled label is shown at once, without waiting for an event.
    localized->SetKey("title", false);
    EXPECT_EQ(text->text(), "Настройки");
}

TEST_F(LocalizedStringTest, MissingKeyKeepsTheLabelAndLogsOneErrorLine) {
    auto [good, goodLocalized] = Label("title", false);
    // Starts after the good label is made, so the single error counted below belongs to the bad
    // one. Its failed lookup ends as a log line and does not escape from AddComponent.
    engine::LogCapture log;
    auto [text, localized] = Label("no_such_key", false);
    EXPECT_EQ(text->text(), "before");
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("no_such_key"));
    // The bad label does not stop the others of the same change.
    Localization::SetLanguage(Language::EN);
    EXPECT_EQ(good->text(), "Settings");
}

TEST_F(LocalizedStringTest, LocalizedSpriteHandsOverThePictureOfTheLanguage) {
    auto& o = Make("Flag");
    auto& image = o.AddComponent<engine::Image>();
    auto& localized = o.AddComponent<Vorn::LocalizedSprite>("flag");
    // The component was enabled by AddComponent, before this listener existed, so its first
    // picture reached nobody here. Switching it off and on below raises the event again with the
    // listener attached.
    localized._onUpdate.Add(&image, "sprite", [&image](engine::Sprite s) { image.sprite(s); });
    localized.Enabled(false);
    localized.Enabled(true);
    EXPECT_EQ(image.sprite().name, "flag_ru");
    Localization::SetLanguage(Language::TR);
    EXPECT_EQ(image.sprite().name, "flag_tr");
}

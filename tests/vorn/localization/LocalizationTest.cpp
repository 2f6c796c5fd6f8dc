/*
 * Follows a localised text from the CSV sheet to the string a caller gets. LoadData turns rows
 * into a list of items, Initialize indexes that list by key, and the static calls of Localization
 * read the index in the current language, replacing tokens when asked. The fixture connects the
 * manager to its data through plain fields, which must be filled before Initialize runs. Waiting
 * on other components happens frame by frame, so those tests step the engine and look at
 * initialized() in between.
 */
#include "vorn/localization/Localization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "support/Tables.h"
#include "support/VornFixture.h"
#include "vorn/localization/TokenMediator.h"
#include "vorn/tables/GoogleTables.h"

using Vorn::Language;
using Vorn::Localization;

namespace {

// The layout of the localisation sheet: two header rows, then key, ru, en, tr.
const char* kSheet =
    "key,Russian,English,Turkish\n"
    ",ru,en,tr\n"
    "hello,Привет,Hello,Merhaba\n"
    "gold,Золото: {gold},Gold: {gold},Altın: {gold}\n"
    "army,{name} имеет {gold} {gold},{name} has {gold} {gold},{name} {gold} {gold}";

// Stops before Initialize: _translations is filled but the lookup by key is still empty, so the
// caller decides when the keys are indexed and can see the raw items first.
Vorn::Strings_LocalizedData Load(const std::string& csv) {
    testing_support::Tables tables;
    tables.Add("localization_main", csv);
    Vorn::Strings_LocalizedData data;
    data.LoadData(tables.Map());
    return data;
}

// Catches by the common base class, so a test can check the wording of an error without naming its
// type. Something thrown that is not a std::exception passes on to the test runner.
template <typename F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(StringsLoaderTest, SkipsTheTwoHeaderRowsAndKeepsCellsAsTheyAre) {
    // The first two lines are dropped by position, not by content: "header2" fills the key column
    // of the second one and still gives no item. Lines are split at the line feed alone, which is
    // how the \r ends up in the fourth cell of row b.
    auto data =
        Load("key,Russian,English,Turkish\nheader2,ru,en,tr\na,1,2,3\nb,4,5,6\r\nc, 7 ,8,9,extra");
    ASSERT_EQ(data._translations.size(), 3u);
    EXPECT_EQ(data._translations[0].key, "a");
    EXPECT_EQ(data._translations[1].tr, "6\r") << "a carriage return left by the CSV stays";
    EXPECT_EQ(data._translations[2].ru, " 7 ") << "no trimming";
    EXPECT_EQ(data._translations[2].tr, "9") << "columns after the fourth are not read";
    // The checks above read the raw list. The lookup exists from here on, and a header row taken
    // for data would show up in it as a key.
    data.Initialize();
    EXPECT_EQ(data.translations.count("key"), 0u);
    EXPECT_EQ(data.translations.count("header2"), 0u);
}

TEST(StringsLoaderTest, ReplacesWhatAnEarlierLoadLeft) {
    auto data = Load(kSheet);
    testing_support::Tables tables;
    tables.Add("localization_main", "h\nh\nonly,1,2,3");
    // The list holds three items from the first sheet and the new sheet has one. A size of 1 means
    // the load clears the list first; appending would give 4.
    data.LoadData(tables.Map());
    ASSERT_EQ(data._translations.size(), 1u);
    EXPECT_EQ(data._translations[0].key, "only");
}

TEST(StringsLoaderTest, MissingSheetOrShortRowFailsNamingIt) {
    testing_support::Tables none;
    Vorn::Strings_LocalizedData data;
    EXPECT_THROW(data.LoadData(none.Map()), engine::KeyNotFoundError);

    // Rows are counted from zero with the headers included: the two h lines are 0 and 1, ok is 2,
    // and the row that lacks its fourth cell is 3. The message also carries the first cell, so the
    // row can be found by its key.
    std::string error = ErrorOf([] { Load("h\nh\nok,1,2,3\nbroken,1,2"); });
    EXPECT_NE(error.find("broken"), std::string::npos) << error;
    EXPECT_NE(error.find("row 3"), std::string::npos) << error;
}

TEST(StringsLoaderTest, BlankLineIsAnItemWithoutAKey) {
    // A blank line has fewer than four cells, yet it does not fail as the short row "broken,1,2"
    // does. It becomes an item of its own, giving three in the list, and is left out when the keys
    // are indexed, giving two.
    auto data = Load("h\nh\na,1,2,3\n\nb,4,5,6");
    ASSERT_EQ(data._translations.size(), 3u);
    data.Initialize();
    EXPECT_EQ(data.translations.size(), 2u);
}

TEST(LocalizedDataTest, EmptyKeyStaysInTheListButNotInTheLookup) {
    // Two rows lack a key on purpose. If they were indexed, the second would count as a duplicate
    // of the first and Initialize would throw.
    auto data = Load("h\nh\n,a,b,c\nk,1,2,3\n,d,e,f");
    data.Initialize();
    EXPECT_EQ(data._translations.size(), 3u);
    EXPECT_EQ(data.translations.size(), 1u);
    EXPECT_EQ(data.translations.count(""), 0u);
}

TEST(LocalizedDataTest, DuplicateKeyFailsAtTheSecondOneNamingIt) {
    // The list is indexed in order, so the error comes at the third item. There is no rollback:
    // what was added before the failure can still be read afterwards.
    auto data = Load("h\nh\nk,1,2,3\nother,1,2,3\nk,4,5,6");
    try {
        data.Initialize();
        FAIL() << "expected a duplicate-key error";
    } catch (const engine::DuplicateKeyError& e) {
        EXPECT_NE(std::string(e.what()).find("\"k\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(data.translations.at("k").ru, "1") << "the first item stays";
}

TEST(TranslationTest, GetGivesTheValueOfEachLanguageAndRefusesOthers) {
    Vorn::String_Translation t{"k", "ru", "en", "tr"};
    EXPECT_EQ(t.Get(Language::RU), "ru");
    EXPECT_EQ(t.Get(Language::EN), "en");
    EXPECT_EQ(t.Get(Language::TR), "tr");
    // A cast can produce a Language that matches none of the three names. One positive and one
    // negative value are tried, and both must end in an error instead of some text.
    EXPECT_EQ(ErrorOf([&] { t.Get(static_cast<Language>(3)); }), "Wrong language");
    EXPECT_EQ(ErrorOf([] { Vorn::LanguageName(static_cast<Language>(-1)); }), "Wrong language");
}

TEST(LanguageTest, NamesAndCodes) {
    // The two functions differ in how they treat unknown text: for "de", ParseLanguage gives
    // nullopt while LanguageFromCode settles on EN. Both ignore case, and both want the two-letter
    // code, so "russian" is unknown too.
    struct Case {
        const char* text;
        std::optional<Language> parsed;
        Language fromCode;
    };
    const Case cases[] = {
        {"RU", Language::RU, Language::RU}, {"en", Language::EN, Language::EN},
        {"Tr", Language::TR, Language::TR}, {"de", std::nullopt, Language::EN},
        {"", std::nullopt, Language::EN},   {"russian", std::nullopt, Language::EN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vorn::ParseLanguage(c.text), c.parsed) << c.text;
        EXPECT_EQ(Vorn::LanguageFromCode(c.text), c.fromCode) << c.text;
    }
    EXPECT_EQ(Vorn::LanguageName(Language::TR), "TR");
}

// Prepares a manager but leaves Initialize to the tests, because several of them first change the
// sheet, the token keys or the table manager. The data objects are members, so the pointers handed
// to the manager stay valid through TearDown.
class LocalizationTest : public testing_support::VornFixture {
protected:
    LocalizationTest() {
        strings = Load(kSheet);
        tokens._tokenKeys = {"name", "gold"};
        manager = &Make("Localization").AddComponent<Localization>();
        manager->_stringData = &strings;
        manager->_spriteData = &sprites;
        manager->_tokenData = &tokens;
        manager->_defaultLanguage = Language::EN;
        sprites._translations = {{"flag", {"flag_ru"}, {"flag_en"}, {"flag_tr"}}};
        // Clears what an earlier test may have left in GoogleTables before a test makes the
        // manager wait for it.
        Vorn::GoogleTables::ResetForTests();
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the manager goes while the data it
        // points to still exists. The extra frame lets the engine carry out the removal.
        for (auto* root : engine.ActiveScene().Roots()) root->Destroy();
        Frames(1);
    }
    // With no table manager set, Initialize completes within the call and no frame is needed.
    // ASSERT_TRUE requires a void function, and on failure it leaves this helper, not the calling
    // test.
    void Ready() {
        manager->Initialize();
        ASSERT_TRUE(manager->initialized());
    }

    Vorn::Strings_LocalizedData strings;
    Vorn::Sprites_LocalizedData sprites;
    Vorn::TokenData tokens;
    Localization* manager = nullptr;
};

TEST_F(LocalizationTest, TextsAreRussianBeforeAnySetLanguage) {
    Ready();
    // The fixture's _defaultLanguage is EN, and the result is still RU: the default is the
    // fallback of SetLanguage, not the language a start begins with.
    EXPECT_EQ(Localization::currentLanguage(), Language::RU);
    EXPECT_EQ(Localization::GetString("hello"), "Привет");
    EXPECT_EQ(Localization::GetSprite("flag").name, "flag_ru");
}

TEST_F(LocalizationTest, SetLanguageFallsBackToTheDefaultAndAlwaysAnnounces) {
    Ready();
    manager->_supportedLanguages = {Language::RU, Language::EN};
    int raised = 0;
    Localization::onChangeLanguage.Add(this, "count", [&] { ++raised; });
    struct Case {
        Language asked, set;
    };
    // TR is a real language missing from the supported list and 7 is no language at all; both end
    // at EN, the default. RU is asked for twice in a row to cover a call that changes nothing.
    const Case cases[] = {{Language::TR, Language::EN},
                          {Language::RU, Language::RU},
                          {Language::RU, Language::RU},
                          {static_cast<Language>(7), Language::EN}};
    int expected = 0;
    for (const auto& c : cases) {
        Localization::SetLanguage(c.asked);
        EXPECT_EQ(Localization::currentLanguage(), c.set);
        EXPECT_EQ(raised, ++expected) << "raised also when the language did not change";
    }
    Localization::SetLanguage(Language::EN);
    EXPECT_EQ(Localization::GetString("hello"), "Hello");
    EXPECT_EQ(Localization::GetSprite("flag").name, "flag_en");
}

TEST_F(LocalizationTest, TokensReplaceEveryOccurrenceOnlyWhenAsked) {
    Ready();
    Localization::SetLanguage(Language::EN);
    Localization::SetToken("gold", "5");
    Localization::SetToken("name", "Orc");
    // {gold} stands twice in the row, so replacing just the first hit would give "Orc has 5
    // {gold}".
    EXPECT_EQ(Localization::GetString("army", true), "Orc has 5 5");
    EXPECT_EQ(Localization::GetString("army", false), "{name} has {gold} {gold}");
}

TEST_F(LocalizationTest, TokensOfTheAssetStartEmpty) {
    // The sheet has to change before Ready, because Initialize builds the lookup from what strings
    // holds at that moment. Assigning keeps the object's address, so the manager's pointer still
    // fits.
    strings = Load("h\nh\nboth,{name}{gold},{name}{gold},{name}{gold}");
    Ready();
    ASSERT_EQ(tokens.tokens.Count(), 2);
    EXPECT_EQ(*tokens.tokens.Find("name"), "");
    EXPECT_EQ(Localization::GetString("both", true), "");
}

TEST_F(LocalizationTest, TokenListedTwiceFailsTheStart) {
    tokens._tokenKeys = {"a", "b", "a"};
    // Initialize reports the repeated token in the log and does not throw, so the capture must be
    // in place before the call.
    engine::LogCapture log;
    manager->Initialize();
    EXPECT_FALSE(manager->initialized()) << "a failed start holds the boot";
    EXPECT_TRUE(log.Contains("the token \"a\" is listed twice"));
}

TEST(TokenReplaceTest, ReplacementFollowsTheTokenOrder) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> tokens;
        std::string text, shown;
    };
    // Each token gets one pass over the whole text, in map order. In the first case {a} becomes
    // {b} and the later pass for b makes it x; in the second, b has had its pass before {b}
    // appears, so it stays. Names must match exactly between the braces: {A} and {a } are left
    // alone, while {{a}} loses its inner pair and gives {1}.
    const Case cases[] = {
        {{{"a", "{b}"}, {"b", "x"}}, "{a}", "x"},
        {{{"b", "x"}, {"a", "{b}"}}, "{a}", "{b}"},
        {{{"a", "1"}}, "{A} {a } {{a}} {unknown} {", "{A} {a } {1} {unknown} {"},
        {{{"a", "{a}{a}"}}, "{a}", "{a}{a}"},  // a value is not searched again for itself
        {{{"a", ""}}, "x{a}{a}y", "xy"},
    };
    for (const auto& c : cases) {
        Vorn::OrderedMap<std::string, std::string> map;
        // Adding in the order of the vector matters: the first two cases hold the same pairs and
        // differ in nothing but this order.
        for (const auto& [k, v] : c.tokens) map.Add(k, v);
        EXPECT_EQ(Localization::ReplaceTokens(c.text, map), c.shown) << c.text;
    }
}

TEST_F(LocalizationTest, SetTokenAddsUnlistedKeysAndAnnounces) {
    Ready();
    int raised = 0;
    Localization::onUpdateToken.Add(this, "count", [&] { ++raised; });
    // No entry of _tokenKeys has this name, so SetToken appends it as the third token, while gold
    // below is replaced where it stands. The place of a token decides when ReplaceTokens handles
    // it.
    Localization::SetToken("world", "3");
    Localization::SetToken("gold", "7");
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(*tokens.tokens.Find("world"), "3");
    // Listed keys keep their place ahead of the added one.
    std::vector<std::string> order;
    for (const auto& [k, v] : tokens.tokens) order.push_back(k);
    EXPECT_EQ(order, (std::vector<std::string>{"name", "gold", "world"}));
}

TEST_F(LocalizationTest, MissingKeyFailsNamingTheKey) {
    Ready();
    try {
        Localization::GetString("nope");
        FAIL() << "expected a key-not-found error";
    } catch (const engine::KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("nope"), std::string::npos);
    }
    // "hello" exists as a text but not as a sprite. The two lookups are separate, so a key of one
    // is unknown to the other.
    EXPECT_THROW(Localization::GetSprite("hello"), engine::KeyNotFoundError);
}

TEST_F(LocalizationTest, AskingBeforeTheStartIsAClearError) {
    // The manager exists and has its data at this point; just Initialize is missing, so the error
    // is about the order of calls and not about an absent object.
    std::string error = ErrorOf([] { Localization::GetString("hello"); });
    EXPECT_NE(error.find("before the manager is initialised"), std::string::npos) << error;
    EXPECT_THROW(Localization::SetLanguage(Language::EN), engine::InvalidOperationError);
}

TEST_F(LocalizationTest, WaitsForAnActiveTableManagerOnly) {
    auto& tablesObject = Make("GoogleTables");
    auto& tables = tablesObject.AddComponent<Vorn::GoogleTables>();
    manager->_googleTables = &tables;
    manager->Initialize();
    // Several frames pass to show that the wait depends on the tables and does not run out by
    // itself.
    Frames(3);
    EXPECT_FALSE(manager->initialized());
    EXPECT_TRUE(strings.translations.empty()) << "no lookups before the tables";
    tables.Initialize();
    // Once the tables are ready, one frame is enough for the waiting manager to go on and index
    // the sheet.
    Frames(1);
    EXPECT_TRUE(manager->initialized());
    EXPECT_EQ(Localization::GetString("hello"), "Привет");
}

TEST_F(LocalizationTest, InactiveTableManagerIsNotWaitedFor) {
    auto& tablesObject = Make("GoogleTables");
    manager->_googleTables = &tablesObject.AddComponent<Vorn::GoogleTables>();
    // This call makes the difference to the test above: the manager completes inside Initialize,
    // with no frame run, although the tables are not initialised. It then works with the data it
    // already holds.
    tablesObject.SetActive(false);
    manager->Initialize();
    EXPECT_TRUE(manager->initialized());
}

class TokenMediatorTest : public testing_support::VornFixture {
protected:
    // Its Initialize does nothing, so the component stays unready until the test calls Complete.
    struct Manual : Vorn::Initializable {
        void Initialize() override {}
        void Complete() { InitCompleted(); }
    };
};

TEST_F(TokenMediatorTest, CompletesTheFrameAfterTheCheckThatFindsAllReady) {
    auto& o = Make("Tokens");
    auto& a = o.AddComponent<Manual>();
    auto& b = o.AddComponent<Manual>();
    auto& mediator = o.AddComponent<Vorn::TokenMediator>();
    mediator._waitInitialization = {&a, &b};
    mediator.Initialize();
    // One ready component out of two is not enough, however many frames follow. After the second,
    // the next frame's check succeeds and the frame after that completes the mediator.
    a.Complete();
    Frames(2);
    EXPECT_FALSE(mediator.initialized());
    b.Complete();
    Frames(1);  // this frame's check finds both ready
    EXPECT_FALSE(mediator.initialized());
    Frames(1);
    EXPECT_TRUE(mediator.initialized());
}

TEST_F(TokenMediatorTest, EmptyListStillWaitsOneFrame) {
    auto& mediator = Make("Tokens").AddComponent<Vorn::TokenMediator>();
    mediator.Initialize();
    // Even with nothing to wait for, completion does not happen inside Initialize, so code that
    // reads initialized() right after the call sees false.
    EXPECT_FALSE(mediator.initialized());
    Frames(1);
    EXPECT_TRUE(mediator.initialized());
}

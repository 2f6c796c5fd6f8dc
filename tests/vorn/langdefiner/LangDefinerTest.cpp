/*
 * Covers language detection at two levels: the manager that announces the language of its chosen
 * service, and the platform functions that derive a language code from locale names and
 * environment variables. The manager asks its service once, during Initialize, and passes the
 * answer to its subscribers. The environment test changes variables of the whole process, so it
 * saves them first and restores them at the end.
 */
#include "vorn/langdefiner/LangDefiner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Locale.h"
#include "support/VornFixture.h"

using Vorn::Language;

namespace {

class LangDefinerTest : public testing_support::VornFixture {};

}  // namespace

TEST_F(LangDefinerTest, AnnouncesTheServicesLanguageOnceAndLogsIt) {
    auto& o = Make("LangDefiner");
    auto& manager = o.AddComponent<Vorn::LangDefiner>();
    auto& service = Make("Constant", &o).AddComponent<Vorn::ConstantLanguage_LangDefinerService>();
    service._selectedLanguage = Language::TR;
    manager._services = {&service};
    manager._debugLogs = true;
    std::vector<Language> heard;
    // Subscribed before Initialize, because the announcement is made during that call and is not
    // repeated.
    manager._onLanguageDefined.Add(this, "heard", [&](Language l) { heard.push_back(l); });
    engine::LogCapture log;
    manager.Initialize();
    EXPECT_TRUE(manager.initialized());
    EXPECT_EQ(heard, (std::vector<Language>{Language::TR}));
    EXPECT_EQ(Vorn::LangDefiner::instance, &manager);
    EXPECT_EQ(Vorn::LangDefiner::service(), &service);
    // The order matters: the language is announced before the manager reports itself initialised.
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"Vorn System Language: Language defined: TR",
                                        "Vorn System Language: Initialized."}));
    // A later change of the answer is not announced.
    service._selectedLanguage = Language::RU;
    Frames(2);
    EXPECT_EQ(heard.size(), 1u);
    // The callback captures a local vector, so it must not stay subscribed after the test.
    manager._onLanguageDefined.Clear();
}

TEST(LocaleTest, LanguageCodeOfALocaleName) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // Territory, encoding and modifier are cut off and the rest is put in lower case:
    // "en_US.UTF-8@euro" gives "en" and "DE" gives "de". The neutral locales, the empty name and a
    // name that does not start with a language code give the empty text.
    const Case cases[] = {{"ru_RU.UTF-8", "ru"}, {"tr_TR", "tr"}, {"en_US.UTF-8@euro", "en"},
                          {"DE", "de"},          {"C", ""},       {"C.UTF-8", ""},
                          {"POSIX", ""},         {"", ""},        {"../x", ""}};
    for (const auto& c : cases) EXPECT_EQ(engine::LanguageCodeOf(c.locale), c.code) << c.locale;
}

TEST(LocaleTest, SystemLanguageFollowsThePosixPrecedence) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // The value is copied, because setenv may invalidate the pointer that getenv returned.
        // nullopt keeps an unset variable apart from an empty one, so each can be restored
        // exactly.
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    struct Case {
        const char *all, *messages, *lang, *code;
    };
    const Case cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", "ru"},
        {nullptr, "tr_TR.UTF-8", "ru_RU.UTF-8", "tr"},
        {"C", "tr_TR.UTF-8", "ru_RU.UTF-8", ""},  // LC_ALL overrides, even when neutral
        {"", "", "tr_TR", "tr"},                  // empty variables do not count
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        set("LC_ALL", c.all);
        set("LC_MESSAGES", c.messages);
        set("LANG", c.lang);
        // Streaming a null char pointer is not allowed, hence the dash for an unset LANG.
        EXPECT_EQ(engine::SystemLanguageCode(), c.code) << (c.lang ? c.lang : "-");
    }
    // EXPECT does not leave the test on failure, so this restore also runs after a failed case.
    for (const auto& s : saved) set(s.name, s.value ? s.value->c_str() : nullptr);
}

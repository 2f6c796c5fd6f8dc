/*
 * Checks which URLs OpenUrl passes on and how it reports the ones it refuses. Most tests replace
 * the opener with one that records the URL, so no browser is started; the last one runs the
 * default opener with a PATH that has no xdg-open in it.
 */
#include "engine/platform/Browser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The opener captures this fixture, so TearDown has to remove it before the fixture is
        // gone. Its result is read on each call, which lets a test change it later.
        SetUrlOpener([this](std::string_view url) {
            opened_.emplace_back(url);
            return openerResult_;
        });
    }
    void TearDown() override { SetUrlOpener(nullptr); }

    std::vector<std::string> opened_;
    bool openerResult_ = true;
};

TEST_F(OpenUrlTest, OnlyCleanHttpAndHttpsUrlsReachTheOpener) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // Schemes are matched without regard to case and a host is required: user info or a port alone
    // is not enough. Spaces, control characters and malformed UTF-8 are refused wherever they
    // stand.
    const std::vector<Case> cases = {
        {"https://example.com", true},
        {"http://example.com/path?q=1&r=%20x#frag", true},
        {"HTTPS://Example.COM/", true},
        {"https://user@example.com:8080/a", true},
        {"https://пример.рф/страница", true},
        {"https://[::1]:8080/", true},
        {"", false},
        {"example.com", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"-https://example.com", false},
        {"https:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@/path", false},
        {"https://:80/", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/\r", false},
        {"https://example.com/\t", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\x7f", false},
        {"https://example.com/\xc2\x85", false},      // C1 next-line
        {"https://example.com/\xc2\xa0", false},      // no-break space
        {"https://example.com/\xe2\x80\xa8", false},  // line separator
        {"https://example.com/\xff", false},          // not UTF-8
        {"https://example.com/\xc0\xaf", false},      // overlong '/'
        {"https://example.com/" + std::string(9000, 'a'), false},
    };
    for (const Case& c : cases) {
        opened_.clear();
        // A new capture for each case keeps the error counts of different URLs apart.
        LogCapture log;
        const bool result = OpenUrl(c.url);
        EXPECT_EQ(result, c.accepted) << c.url;
        // The check on its own must give the same answer as opening does.
        EXPECT_EQ(IsOpenableUrl(c.url), c.accepted) << c.url;
        if (c.accepted) {
            // An assertion that stops the test, because the next line reads the first element.
            ASSERT_EQ(opened_.size(), 1u) << c.url;
            EXPECT_EQ(opened_[0], c.url);
            EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.url;
        } else {
            EXPECT_TRUE(opened_.empty()) << c.url;
            EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.url;
        }
    }
}

TEST_F(OpenUrlTest, OpenerFailureIsReported) {
    openerResult_ = false;
    // The URL is accepted and reaches the opener once, so the false comes from the opener's own
    // result.
    EXPECT_FALSE(OpenUrl("https://example.com"));
    EXPECT_EQ(opened_.size(), 1u);
}

// With no xdg-open to be found the default opener fails cleanly instead of hanging or
// leaving a child behind.
TEST(OpenUrlDefaultTest, MissingXdgOpenReturnsFalseWithALogLine) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build opens a tab of the browser, not xdg-open";
#endif
    SetUrlOpener(nullptr);
    const char* saved = std::getenv("PATH");
    // The value is copied because the pointer from getenv may no longer hold once setenv changes
    // the variable.
    const std::string savedValue = saved ? saved : "";
    const std::string empty = (std::filesystem::temp_directory_path() / "no-such-bin-dir").string();
    ::setenv("PATH", empty.c_str(), 1);
    LogCapture log;
    // The result is kept and PATH put back before anything is checked, so a failed check cannot
    // leave later tests with the changed PATH.
    const bool result = OpenUrl("https://example.com");
    // A PATH that was not set is removed again, since an empty value is not the same as none.
    if (saved) {
        ::setenv("PATH", savedValue.c_str(), 1);
    } else {
        ::unsetenv("PATH");
    }
    EXPECT_FALSE(result);
    EXPECT_TRUE(log.Contains("xdg-open"));
}

}  // namespace
}  // namespace engine

/*
 * Checks where the game looks for its data and its assets. The data directory comes from
 * XDG_DATA_HOME or HOME unless a test overrides it, and both directories return to their default
 * when set to an empty path. Environment and overrides are shared by the process, so the fixture
 * restores them after each test.
 */
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class PathsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        SetDataDirectory({});
        SetAssetsDirectory({});
    }
    void Env(const std::string& name, const char* value) {
        // Just the first change of a name saves the old value. The case loop sets XDG_DATA_HOME
        // four times, and saving again would make TearDown restore a test value.
        if (saved_.find(name) == saved_.end()) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

    // nullopt means the variable was unset before, which differs from an empty value, so TearDown
    // removes it.
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(PathsTest, DataDirectoryFollowsTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty XDG_DATA_HOME counts as unset and falls back to HOME.
    const Case cases[] = {
        {"/xdg/data", "/home/player", "/xdg/data/portal-horde"},
        {nullptr, "/home/player", "/home/player/.local/share/portal-horde"},
        {"", "/home/player", "/home/player/.local/share/portal-horde"},
        // Relative XDG values are ignored, as the XDG rules say.
        {"relative/data", "/home/player", "/home/player/.local/share/portal-horde"},
    };
    for (const Case& c : cases) {
        Env("XDG_DATA_HOME", c.xdg);
        Env("HOME", c.home);
        EXPECT_EQ(DataDirectory(), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "<unset>");
    }
}

TEST_F(PathsTest, SetDataDirectoryWinsAndEmptyRestores) {
    Env("XDG_DATA_HOME", "/xdg/data");
    SetDataDirectory("/tmp/test-data");
    EXPECT_EQ(DataDirectory(), std::filesystem::path("/tmp/test-data"));
    SetDataDirectory({});
    EXPECT_EQ(DataDirectory(), std::filesystem::path("/xdg/data/portal-horde"));
}

TEST_F(PathsTest, SetAssetsDirectoryWinsAndEmptyRestores) {
    // Read while no override is set, so it is the default to compare with later.
    const std::filesystem::path builtIn = AssetsDirectory();
    EXPECT_FALSE(builtIn.empty());
    SetAssetsDirectory("/opt/assets");
    EXPECT_EQ(AssetsDirectory(), std::filesystem::path("/opt/assets"));
    SetAssetsDirectory({});
    EXPECT_EQ(AssetsDirectory(), builtIn);
}

}  // namespace
}  // namespace engine

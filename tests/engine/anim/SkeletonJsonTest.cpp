/*
 * Checks that faulty skeleton files are refused with a useful message and that loaded ones are
 * cached. Rows of faulty JSON go through SkeletonData::Parse, and the FormatError that comes back
 * has to give the file, the JSON path of the fault and a word on it. The cache tests write real
 * files into a temporary assets directory and ask SkeletonCache for them by path. Cache and assets
 * directory are shared by the whole process, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/SkeletonCache.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Errors.h"
#include "engine/platform/Paths.h"
#include "support/Process.h"

namespace engine {
namespace {

struct BadCase {
    const char* name;
    // A whole document, or a fragment behind S:, K: or D:, which the test expands with Shape, Keys
    // or Doc.
    const char* json;
    const char* where;  // the JSON path the error must name
    const char* what;   // and a word of what is wrong
};

// Wraps a fragment in an otherwise valid document: bones b and c, slot s on b.
std::string Doc(const std::string& inner) {
    // The inner text is one or more whole members without a leading comma. An empty one adds no
    // comma either, since a trailing comma would be a JSON error of its own.
    return R"({"version": 1, "bones": [{"name": "b"}, {"name": "c", "parent": "b"}],
               "slots": [{"name": "s", "bone": "b"}])" +
           (inner.empty() ? std::string() : ", " + inner) + "}";
}

// Puts the shape in as attachment a of slot s in the default skin, so its faults are reported
// under /skins/default/attachments/s/a.
std::string Shape(const std::string& shape) {
    return Doc(R"("skins": {"default": {"attachments": {"s": {"a": )" + shape + "}}}}");
}

// Makes the timelines the body of animation run, so paths start with /animations/run.
std::string Keys(const std::string& timelines) {
    return Doc(R"("animations": {"run": )" + timelines + "}");
}

class BadSkeletonFileTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSkeletonFileTest, IsAFormatErrorNamingTheFileAndThePath) {
    const BadCase& c = GetParam();
    std::string text = c.json;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // Text without a prefix is parsed as it stands, for faults in the parts Doc would supply.
    if (text.rfind("S:", 0) == 0)
        text = Shape(text.substr(2));
    else if (text.rfind("K:", 0) == 0)
        text = Keys(text.substr(2));
    else if (text.rfind("D:", 0) == 0)
        text = Doc(text.substr(2));
    try {
        SkeletonData::Parse(text, "units/bad.json");
        FAIL() << "expected a FormatError";
    } catch (const FormatError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("units/bad.json: ", 0), 0u) << message;
        // The separators on both sides pin the whole path: TextForANumber needs ": /bones/0/x: "
        // in the message, so a path that stops at /bones/0 does not match.
        EXPECT_NE(message.find(std::string(": ") + c.where + ": "), std::string::npos) << message;
        EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
}

// The name of a row becomes part of its test's name, so it must be unique and hold no spaces or
// punctuation. Paths count array elements from 0: in KeysOutOfOrder the key at 0.2 follows the one
// at 0.5, so the error is at rotate/1. Keys are escaped as in JSON Pointer, ~ as ~0 and / as ~1,
// which turns a/b into a~1b and x~y into x~0y.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSkeletonFileTest,
    ::testing::Values(
        BadCase{"NotJson", R"({"version": 1, "bones": [)", "/", "not valid JSON"},
        BadCase{"NotAnObject", "[1, 2]", "/", "expected an object"},
        BadCase{"NoVersion", R"({"bones": [{"name": "b"}]})", "/version", "missing"},
        BadCase{"LaterVersion", R"({"version": 2, "bones": [{"name": "b"}]})", "/version",
                "unsupported"},
        BadCase{"NoBones", R"({"version": 1, "bones": []})", "/bones", "needs a bone"},
        BadCase{"ParentAfterChild",
                R"({"version": 1, "bones": [{"name": "a", "parent": "z"}, {"name": "z"}]})",
                "/bones/0/parent", "no earlier bone"},
        BadCase{"SecondBoneOfAName", R"({"version": 1, "bones": [{"name": "b"}, {"name": "b"}]})",
                "/bones/1/name", "second bone"},
        BadCase{"MisspeltField", R"({"version": 1, "bones": [{"name": "b", "rotaton": 3}]})",
                "/bones/0/rotaton", "unknown field"},
        BadCase{"TextForANumber", R"({"version": 1, "bones": [{"name": "b", "x": "1"}]})",
                "/bones/0/x", "expected a number"},
        BadCase{"SlotOnNoBone", R"({"version": 1, "bones": [{"name": "b"}],
                "slots": [{"name": "s", "bone": "arm"}]})",
                "/slots/0/bone", "no bone"},
        BadCase{"SkinForNoSlot", R"(D:"skins": {"red": {"attachments": {"hat": {}}}})",
                "/skins/red/attachments/hat", "no slot"},
        BadCase{"BadColour", R"(S:{"type": "circle", "radius": 1, "color": "#12345"})",
                "/skins/default/attachments/s/a/color", "colour"},
        BadCase{"BadHexDigit", R"(S:{"type": "circle", "radius": 1, "color": "#12345g"})",
                "/skins/default/attachments/s/a/color", "hex"},
        BadCase{"UnknownShape", R"(S:{"type": "star"})", "/skins/default/attachments/s/a/type",
                "unknown shape"},
        BadCase{"CrossingOutline", R"(S:{"type": "polygon", "vertices": [0,0, 1,1, 1,0, 0,1]})",
                "/skins/default/attachments/s/a/vertices", "crosses"},
        BadCase{"OddVertexList", R"(S:{"type": "polygon", "vertices": [0,0, 1,0, 1]})",
                "/skins/default/attachments/s/a/vertices", "pairs"},
        BadCase{"CircleWithoutRadius", R"(S:{"type": "circle"})",
                "/skins/default/attachments/s/a/radius", "missing"},
        BadCase{"FlatRect", R"(S:{"type": "rect", "width": 1, "height": 0})",
                "/skins/default/attachments/s/a/height", "positive"},
        BadCase{
            "KeysOutOfOrder",
            R"(K:{"bones": {"c": {"rotate": [{"time": 0.5, "angle": 1}, {"time": 0.2, "angle": 2}]}}})",
            "/animations/run/bones/c/rotate/1/time", "out of time order"},
        BadCase{"KeyForNoBone", R"(K:{"bones": {"nose": {"rotate": [{"time": 0, "angle": 1}]}}})",
                "/animations/run/bones/nose", "no bone"},
        BadCase{"UnknownCurve",
                R"(K:{"bones": {"c": {"translate": [{"time": 0, "curve": "bezier"}]}}})",
                "/animations/run/bones/c/translate/0/curve", "unknown curve"},
        BadCase{"AttachmentKeyWithoutName", R"(K:{"slots": {"s": {"attachment": [{"time": 0}]}}})",
                "/animations/run/slots/s/attachment/0/name", "missing"},
        BadCase{
            "ShortDuration",
            R"(K:{"duration": 0.5, "slots": {"s": {"color": [{"time": 1, "color": "#ffffff"}]}}})",
            "/animations/run/duration", "shorter"},
        BadCase{"SlashInAKeyIsEscaped", R"(D:"skins": {"a/b": {"attachments": {"x~y": {}}}})",
                "/skins/a~1b/attachments/x~0y", "no slot"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be read has to surface as the same exception type as a malformed one.
TEST(SkeletonFileTest, MissingFileIsAFormatErrorNamingIt) {
    const std::string path = "/nonexistent/skeletons/ghost.json";
    try {
        SkeletonData::Load(path);
        FAIL() << "expected a FormatError";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

class SkeletonCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own for every run: suites run side by side must not share it.
        dir = folder.path();
        std::filesystem::create_directories(dir / "skeletons");
        SetAssetsDirectory(dir);
        SkeletonCache::Clear();
    }
    void TearDown() override {
        SkeletonCache::Clear();
        SetAssetsDirectory({});
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the next Get. An existing file is replaced.
        std::ofstream(dir / "skeletons" / name) << text;
    }
    testing_support::TempDir folder;
    std::filesystem::path dir;
};

TEST_F(SkeletonCacheTest, LoadsAFileOnceUnderTheAssetsDirectory) {
    Write("one.json", R"({"version": 1, "bones": [{"name": "root"}]})");
    auto first = SkeletonCache::Get("skeletons/one.json");
    EXPECT_EQ(first->name, "one");  // the file's stem when the file names none
    Write("one.json", "not read again");
    EXPECT_EQ(SkeletonCache::Get("skeletons/one.json"), first);
    // An absolute path with a "." segment has to lead to the same entry. Comparing pointers shows
    // it is the same object, not an equal copy.
    EXPECT_EQ(SkeletonCache::Get(dir / "skeletons" / "." / "one.json"), first);
}

TEST_F(SkeletonCacheTest, AFileThatFailsIsNotKept) {
    Write("two.json", "{");
    EXPECT_THROW(SkeletonCache::Get("skeletons/two.json"), FormatError);
    // Had the failure been remembered, the repaired file would still throw below.
    Write("two.json", R"({"version": 1, "name": "fixed", "bones": [{"name": "root"}]})");
    EXPECT_EQ(SkeletonCache::Get("skeletons/two.json")->name, "fixed");
}

// Files are also kept by the path as asked, which names a file only together with the assets
// directory it was asked under.
TEST_F(SkeletonCacheTest, TheSamePathUnderAnotherAssetsDirectoryIsAnotherFile) {
    Write("three.json", R"({"version": 1, "name": "here", "bones": [{"name": "root"}]})");
    EXPECT_EQ(SkeletonCache::Get("skeletons/three.json")->name, "here");
    const std::filesystem::path other = dir / "other";
    std::filesystem::create_directories(other / "skeletons");
    std::ofstream(other / "skeletons" / "three.json")
        << R"({"version": 1, "name": "there", "bones": [{"name": "root"}]})";
    SetAssetsDirectory(other);
    EXPECT_EQ(SkeletonCache::Get("skeletons/three.json")->name, "there");
    // Going back must not give the skeleton last loaded for this relative path, which is the other
    // directory's.
    SetAssetsDirectory(dir);
    EXPECT_EQ(SkeletonCache::Get("skeletons/three.json")->name, "here");
}

}  // namespace
}  // namespace engine

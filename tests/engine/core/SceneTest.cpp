/*
 * Checks how an engine switches scenes and finds objects by name. A scene is registered under a
 * build index with a function that creates its objects; LoadSceneNow runs that function at once,
 * while LoadScene leaves it to the end of the next Step. The switch destroys the old scene's
 * objects except the persistent ones. These tests create their own engines, so they control
 * registration, loading and stepping themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "support/EngineFixture.h"

using engine::Engine;
using testing_support::Recorder;
using Journal = std::vector<std::string>;

TEST(SceneTest, LoadRequestReplacesSceneAfterTheFrameAndKeepsPersistentObjects) {
    Journal j;
    {
        Engine e;
        e.RegisterScene(0, {"Boot", [&](Engine& en) {
                                en.CreateObject("boot-only").AddComponent<Recorder>(j, "boot");
                                auto& keep = en.CreateObject("keep");
                                keep.AddComponent<Recorder>(j, "keep");
                                // Marks this object to survive the switch; "boot-only" has no such
                                // mark and shows the contrast.
                                keep.DontDestroyOnLoad();
                            }});
        e.RegisterScene(1, {"Game", [&](Engine& en) {
                                en.CreateObject("game-only").AddComponent<Recorder>(j, "game");
                            }});
        e.LoadSceneNow(0);
        e.Step(0.1);
        // Drops the entries from building and running the first scene, so the searches below see
        // only what the switch caused.
        j.clear();
        e.LoadScene(1);
        EXPECT_NE(e.Find("boot-only"), nullptr) << "the switch happens after the frame";
        e.Step(0.1);
        EXPECT_EQ(e.ActiveScene().BuildIndex(), 1);
        EXPECT_EQ(e.Find("boot-only"), nullptr);
        EXPECT_NE(e.Find("keep"), nullptr);
        EXPECT_NE(e.Find("game-only"), nullptr);
        EXPECT_NE(std::find(j.begin(), j.end(), "boot:destroyed"), j.end());
        // Finding the object again is not enough, as it could have been rebuilt; the missing entry
        // shows that it was never destroyed.
        EXPECT_EQ(std::find(j.begin(), j.end(), "keep:destroyed"), j.end());
        EXPECT_NE(std::find(j.begin(), j.end(), "game:created"), j.end());
    }
}

// A scene is built at the end of the frame that asked for it, after that frame's hooks: its
// components have their first frame in the next one, and only then is it started.
TEST(SceneTest, ASceneIsStartedOnceItsComponentsHadTheirFirstFrame) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine e;
    e.RegisterScene(0, {"Boot", [&](Engine& en) {
                            en.CreateObject("boot").AddComponent<Recorder>(j, "boot");
                        }});
    e.RegisterScene(1, {"Game", [&](Engine& en) {
                            en.CreateObject("game").AddComponent<Recorder>(j, "game");
                        }});
    e.LoadSceneNow(0);
    EXPECT_FALSE(e.SceneStarted()) << "built before any frame";
    e.Step(0.1);
    EXPECT_TRUE(e.SceneStarted());
    e.LoadScene(1);
    EXPECT_TRUE(e.SceneStarted()) << "still the started scene until the frame ends";
    e.Step(0.1);
    EXPECT_FALSE(e.SceneStarted());
    // The new scene exists by now, but it was built after this frame's hooks, so its Recorder has
    // not had a first frame.
    EXPECT_EQ(std::find(j.begin(), j.end(), "game:first"), j.end());
    e.Step(0.1);
    EXPECT_TRUE(e.SceneStarted());
    EXPECT_NE(std::find(j.begin(), j.end(), "game:first"), j.end());
    e.LoadSceneNow(0);
    EXPECT_FALSE(e.SceneStarted()) << "built between frames";
    e.Step(0.1);
    EXPECT_TRUE(e.SceneStarted());
}

TEST(SceneTest, UnknownAndDuplicateBuildIndicesAreErrors) {
    Engine e;
    e.RegisterScene(0, {"A", [](Engine&) {}});
    EXPECT_THROW(e.RegisterScene(0, {"B", [](Engine&) {}}), engine::DuplicateKeyError);
    // An unregistered index is refused by the request itself, not later when the frame ends.
    EXPECT_THROW(e.LoadScene(7), engine::KeyNotFoundError);
}

TEST(SceneTest, PersistentChildBecomesRoot) {
    Engine e;
    e.RegisterScene(0, {"A", [](Engine&) {}});
    e.LoadSceneNow(0);
    auto& parent = e.CreateObject("parent");
    auto& child = e.CreateObject("child", &parent);
    // Destroying a parent takes its children along, so a child that is to persist has to leave its
    // parent. Both ends of the link are checked below.
    child.DontDestroyOnLoad();
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_TRUE(child.Persistent());
    EXPECT_EQ(parent.ChildCount(), 0u);
}

// Searches by name are kept between calls while nothing changes, so every change that can
// alter an answer must be seen: a new object earlier in the order, a rename, a destruction,
// and more names than are kept.
TEST(SceneTest, FindSeesEveryChangeSinceTheLastSearch) {
    Engine e;
    e.RegisterScene(0, {"A", [](Engine&) {}});
    e.LoadSceneNow(0);
    auto& first = e.CreateObject("first");
    auto& target = e.CreateObject("target");
    EXPECT_EQ(e.Find("target"), &target);
    // This miss is asked for on purpose: if it were remembered too long, the search for the same
    // name after its creation would fail.
    EXPECT_EQ(e.Find("missing"), nullptr);

    // Created last but found first, because the search visits the children of one root before it
    // goes on to the next root.
    auto& earlier = e.CreateObject("target", &first);
    EXPECT_EQ(e.Find("target"), &earlier) << "a child of an earlier root comes first";
    earlier.Name("renamed");
    EXPECT_EQ(e.Find("target"), &target) << "after a rename";
    EXPECT_EQ(e.Find("renamed"), &earlier);
    auto& late = e.CreateObject("missing");
    EXPECT_EQ(e.Find("missing"), &late) << "a name not found before";
    // The object goes away only when the Step below ends, so the search for it has to come after
    // that.
    target.Destroy();
    e.Step(0.1);
    EXPECT_EQ(e.Find("target"), nullptr) << "after its destruction";

    std::vector<engine::SceneObject*> many;
    // The names differ, so each search has exactly one right answer, and a mix-up between
    // remembered entries would show as a wrong pointer.
    for (int i = 0; i < 40; ++i) many.push_back(&e.CreateObject("o" + std::to_string(i)));
    // The second round asks again for names that later ones may have pushed out, which must then
    // be found afresh.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(e.Find("o" + std::to_string(i)), many[size_t(i)]) << i << " round " << round;
}

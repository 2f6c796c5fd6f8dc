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
                                keep.DontDestroyOnLoad();
                            }});
        e.RegisterScene(1, {"Game", [&](Engine& en) {
                                en.CreateObject("game-only").AddComponent<Recorder>(j, "game");
                            }});
        e.LoadSceneNow(0);
        e.Step(0.1);
        j.clear();
        e.LoadScene(1);
        EXPECT_NE(e.Find("boot-only"), nullptr) << "the switch happens after the frame";
        e.Step(0.1);
        EXPECT_EQ(e.ActiveScene().BuildIndex(), 1);
        EXPECT_EQ(e.Find("boot-only"), nullptr);
        EXPECT_NE(e.Find("keep"), nullptr);
        EXPECT_NE(e.Find("game-only"), nullptr);
        EXPECT_NE(std::find(j.begin(), j.end(), "boot:destroyed"), j.end());
        EXPECT_EQ(std::find(j.begin(), j.end(), "keep:destroyed"), j.end());
        EXPECT_NE(std::find(j.begin(), j.end(), "game:created"), j.end());
    }
}

TEST(SceneTest, UnknownAndDuplicateBuildIndicesAreErrors) {
    Engine e;
    e.RegisterScene(0, {"A", [](Engine&) {}});
    EXPECT_THROW(e.RegisterScene(0, {"B", [](Engine&) {}}), engine::DuplicateKeyError);
    EXPECT_THROW(e.LoadScene(7), engine::KeyNotFoundError);
}

TEST(SceneTest, PersistentChildBecomesRoot) {
    Engine e;
    e.RegisterScene(0, {"A", [](Engine&) {}});
    e.LoadSceneNow(0);
    auto& parent = e.CreateObject("parent");
    auto& child = e.CreateObject("child", &parent);
    child.DontDestroyOnLoad();
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_TRUE(child.Persistent());
    EXPECT_EQ(parent.ChildCount(), 0u);
}

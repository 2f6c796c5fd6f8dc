/*
 * Drives an engine frame by frame and checks when component hooks run, how objects come and go,
 * how transforms combine and how time is scaled. Many tests attach a Recorder, which appends
 * entries such as "a:frame" to the fixture's journal, then call Frames and compare the whole list,
 * so a missing, extra or misplaced hook fails. Clearing the journal between steps limits a
 * comparison to what happened since. On an active object, creation and enabling are journaled at
 * once, first-frame and frame hooks need Frames, and destruction waits for a frame's end.
 */
#include <gtest/gtest.h>
#include "engine/core/Errors.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "support/EngineFixture.h"

using engine::Handle;
using engine::SceneObject;
using engine::Vec2;
using testing_support::EngineFixture;
using testing_support::Recorder;
using Journal = std::vector<std::string>;

class LifecycleTest : public EngineFixture {};

TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
    Journal& j = journal;
    auto& o = Make("unit");
    auto& r = o.AddComponent<Recorder>(j, "a");
    EXPECT_EQ(j, (Journal{"a:created", "a:enabled"}));
    Frames(2);
    // "a:first" comes once, just ahead of the first "a:frame", so two frames add three entries.
    EXPECT_EQ(j, (Journal{"a:created", "a:enabled", "a:first", "a:frame", "a:frame"}));
    j.clear();
    r.Enabled(false);
    Frames(1);
    r.Enabled(true);
    // The frame run while disabled leaves no entry, and enabling again repeats neither "a:created"
    // nor "a:first".
    EXPECT_EQ(j, (Journal{"a:disabled", "a:enabled"}));
    j.clear();
    o.Destroy();
    EXPECT_TRUE(j.empty()) << "destruction waits for the end of the frame";
    Frames(1);
    // The object still gets its frame hook in the frame that ends with its destruction, and it is
    // disabled before it is destroyed.
    EXPECT_EQ(j, (Journal{"a:frame", "a:disabled", "a:destroyed"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringFrameStartsNextFrame) {
    Journal& j = journal;
    struct Spawner : engine::Component {
        Journal* j;
        bool done = false;
        // Without the done flag, the second frame would add another Recorder and two more entries
        // to the journal.
        void OnFrame() override {
            if (done) return;
            done = true;
            Object().AddComponent<Recorder>(*j, "late");
        }
    };
    auto& s = Make("spawner").AddComponent<Spawner>();
    // Setting the pointer after AddComponent is early enough, because OnFrame is its only reader
    // and does not run before Frames.
    s.j = &j;
    Frames(1);
    EXPECT_EQ(j, (Journal{"late:created", "late:enabled"}));
    Frames(1);
    EXPECT_EQ(j, (Journal{"late:created", "late:enabled", "late:first", "late:frame"}));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    Journal& j = journal;
    auto& r = Make("unit").AddComponent<Recorder>(j, "a");
    r.Enabled(false);
    Frames(3);
    EXPECT_EQ(j, (Journal{"a:created", "a:enabled", "a:disabled"}));
    j.clear();
    r.Enabled(true);
    Frames(2);
    // Being enabled at creation does not use up the first-frame hook: it is still owed after three
    // disabled frames.
    EXPECT_EQ(j, (Journal{"a:enabled", "a:first", "a:frame", "a:frame"}));
    j.clear();
    r.Enabled(false);
    Frames(2);
    r.Enabled(true);
    Frames(1);
    EXPECT_EQ(j, (Journal{"a:disabled", "a:enabled", "a:frame"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated) {
    Journal& j = journal;
    auto& parent = Make("parent");
    auto& child = Make("child", &parent);
    // The parent has to be inactive before the Recorder is added, or "c:created" would be
    // journaled at once.
    parent.SetActive(false);
    child.AddComponent<Recorder>(j, "c");
    Frames(1);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    parent.SetActive(true);
    // Activation itself runs the held-back hooks; no frame is needed.
    EXPECT_EQ(j, (Journal{"c:created", "c:enabled"}));
    parent.SetActive(false);
    EXPECT_EQ(j.back(), "c:disabled");
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndInvalidatesHandles) {
    Journal& j = journal;
    auto& parent = Make("parent");
    auto& child = Make("child", &parent);
    child.AddComponent<Recorder>(j, "c");
    Handle<SceneObject> hp(&parent), hc(&child);
    parent.Destroy();
    EXPECT_TRUE(hc.Alive()) << "still there until the frame ends";
    Frames(1);
    EXPECT_FALSE(hp.Alive());
    EXPECT_FALSE(hc.Alive());
    EXPECT_EQ(j.back(), "c:destroyed");
    EXPECT_EQ(engine.ComponentCount(), 0u);
}

TEST_F(LifecycleTest, InstantiateHoldsHooksUntilTheTreeIsBuilt) {
    struct Needs : engine::Component {
        bool sawPartner = false;
        // The partner is created after this component is added, so the search succeeds only if
        // OnCreated waits until the template's function has finished.
        void OnCreated() override { sawPartner = Object().Find("partner") != nullptr; }
    };
    engine::Template t{"thing", [](SceneObject& o) {
                           o.AddComponent<Needs>();
                           o.GetEngine().CreateObject("partner", &o);
                       }};
    auto& root = Make("root");
    root.LocalPosition({10, 0});
    auto& made = engine.Instantiate(t, {3, 4}, &root);
    EXPECT_TRUE(made.GetComponent<Needs>()->sawPartner);
    EXPECT_EQ(made.Parent(), &root);
    EXPECT_EQ(made.Position(), (Vec2{3, 4}));
    // Instantiate takes a world position: under a root at (10, 0), world (3, 4) is local (3 - 10,
    // 4 - 0) = (-7, 4).
    EXPECT_EQ(made.LocalPosition(), (Vec2{-7, 4}));
    EXPECT_EQ(made.Name(), "thing");
}

TEST_F(LifecycleTest, ExceptionInHookIsLoggedAndFrameGoesOn) {
    struct Throws : engine::Component {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    Journal& j = journal;
    Make("bad").AddComponent<Throws>();
    Make("good").AddComponent<Recorder>(j, "g");
    engine::LogCapture log;
    Frames(2);
    // One error for each of the two frames: a component that throws is still called in the next
    // frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(std::count(j.begin(), j.end(), "g:frame"), 2);
}

TEST_F(LifecycleTest, ApplicationNoticesReachEnabledComponentsOnly) {
    Journal& j = journal;
    Make("on").AddComponent<Recorder>(j, "on");
    auto& off = Make("off").AddComponent<Recorder>(j, "off");
    off.Enabled(false);
    j.clear();
    engine.SendFocus(false);
    engine.SendPause(true);
    engine.SendQuit();
    // The notices arrive inside the Send calls, without a frame, and losing focus is journaled as
    // "blur".
    EXPECT_EQ(j, (Journal{"on:blur", "on:pause", "on:quit"}));
}

TEST_F(LifecycleTest, TransformComposesThroughParents) {
    auto& a = Make("a");
    a.LocalPosition({1, 1});
    a.LocalRotation(90);
    a.LocalScale({2, 2});
    auto& b = Make("b", &a);
    b.LocalPosition({1, 0});
    // Local (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2), then moved by (1, 1) to
    // (1, 3).
    Vec2 p = b.Position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    // Setting a world position has to undo the parent: (5, 5) less (1, 1) is (4, 4), turned back
    // (4, -4), halved (2, -2) as the local position.
    b.Position({5, 5});
    Vec2 q = b.Position();
    EXPECT_NEAR(q.x, 5, 1e-5);
    EXPECT_NEAR(q.y, 5, 1e-5);
    // Detaching keeps the world position, so the local one has to change from (2, -2) to (5, 5).
    b.SetParent(nullptr);
    EXPECT_NEAR(b.Position().x, 5, 1e-5);
    EXPECT_EQ(b.Parent(), nullptr);
    EXPECT_THROW(a.SetParent(&a), engine::InvalidOperationError);
}

TEST_F(LifecycleTest, TimeScaleScalesGameTimeOnly) {
    engine.TimeScale(0.5f);
    Frames(4, 0.25);
    EXPECT_DOUBLE_EQ(engine.Time().time, 0.5);
    EXPECT_DOUBLE_EQ(engine.Time().unscaledTime, 1.0);
    EXPECT_DOUBLE_EQ(engine.Time().deltaTime, 0.125);
    EXPECT_EQ(engine.Time().frameCount, 4u);
}

// A system that removes itself is still whole while it runs (what it captured lives on), and is
// not run again; the others keep their order.
TEST_F(LifecycleTest, SystemThatRemovesItselfFinishesItsRun) {
    Journal& j = journal;
    engine::Engine::SystemId self = 0;
    engine.AddSystem(engine::FramePhase::Late,
                     [&j](const engine::FrameTime&) { j.push_back("first"); });
    // The id exists only once AddSystem has returned, so the lambda captures self by reference and
    // reads the assigned value when a frame runs it.
    self =
        engine.AddSystem(engine::FramePhase::Late,
                         [&j, &self, this, name = std::string(64, 'x')](const engine::FrameTime&) {
                             // Removal comes before name is read. Its 64 characters are more than
                             // common std::string implementations store in place, so the read
                             // below needs the captured string to still own its memory.
                             engine.RemoveSystem(self);
                             j.push_back("once " + std::to_string(name.size()));
                         });
    Frames(2);
    EXPECT_EQ(j, (Journal{"first", "once 64", "first"}));
}

// Levels with and without rotation mixed: each applies its scale, then its rotation, then its
// position, from the object up.
TEST_F(LifecycleTest, TransformMixesRotatedAndUnrotatedLevels) {
    auto& top = Make("top");
    top.LocalPosition({10, 0});
    top.LocalRotation(90);
    auto& mid = Make("mid", &top);
    mid.LocalPosition({0, 2});
    mid.LocalScale({3, 1});
    auto& leaf = Make("leaf", &mid);
    leaf.LocalPosition({1, 1});
    leaf.LocalRotation(-90);
    // leaf's (1, 0) -> (0, -1) -> (1, 0) in mid -> (3, 2) in top -> (-2, 3) -> (8, 3).
    const Vec2 world = leaf.TransformPoint({1, 0});
    EXPECT_NEAR(world.x, 8, 1e-5);
    EXPECT_NEAR(world.y, 3, 1e-5);
    const Vec2 back = leaf.InverseTransformPoint(world);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
    // A level's own scale does not move its origin: (0, 2) turns to (-2, 0) under top and lands at
    // (8, 0).
    EXPECT_EQ(mid.Position(), top.TransformPoint({0, 2}));
}

/*
 * Covers the boot sequence: Startup initialises its list in order, waits until the active entries
 * are ready, then loads the scene with build index 1 and raises onLoaded. Delayed stands for parts
 * that need some frames and Throwing for one that fails. Tests fill the list through AddInit,
 * build the Startup object with BootWith and then count frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/VornFixture.h"
#include "vorn/core/Manager.h"

using testing_support::VornFixture;

namespace {

// Completes after a set number of frames (0: inside Initialize).
class Delayed : public Vorn::Initializable {
public:
    int framesToWait = 0;
    int initializeCalls = 0;
    void Initialize() override {
        ++initializeCalls;
        if (framesToWait == 0) InitCompleted();
    }

protected:
    void OnFrame() override {
        // The countdown begins only after Initialize and stops once ready. Starting from 3 it goes
        // 2, 1, 0 and completes in the third frame.
        if (initializeCalls && !initialized() && --framesToWait <= 0) InitCompleted();
    }
};

class Throwing : public Vorn::Initializable {
public:
    void Initialize() override { throw std::runtime_error("cannot start"); }
};

}  // namespace

class StartupTest : public VornFixture {
protected:
    StartupTest() {
        // GameRoot exists only in this scene, so finding it proves that the scene's builder ran.
        engine.RegisterScene(1, {"Game", [](engine::Engine& e) { e.CreateObject("GameRoot"); }});
    }
    Delayed& AddInit(int frames, bool active = true) {
        auto& o = Make("init" + std::to_string(inits.size()));
        o.SetActive(active);
        auto& d = o.AddComponent<Delayed>();
        d.framesToWait = frames;
        inits.push_back(&d);
        return d;
    }
    // The list is assigned inside Build because Startup calls Initialize on its entries before
    // Build returns. Tests can therefore check the call counts without running a frame.
    Vorn::Startup& BootWith(std::vector<Vorn::Initializable*> list) {
        Vorn::Startup* made = nullptr;
        engine.Build([&] {
            made = &Make("Startup").AddComponent<Vorn::Startup>();
            made->_initializables = std::move(list);
        });
        return *made;
    }
    std::vector<Vorn::Initializable*> inits;
};

TEST_F(StartupTest, ReadyAtOnceRequestsGameSceneOneFrameLater) {
    AddInit(0);
    BootWith(inits);
    EXPECT_FALSE(Vorn::Startup::loaded());
    EXPECT_FALSE(engine.PendingScene());
    Frames(1);
    EXPECT_TRUE(Vorn::Startup::loaded());
    EXPECT_EQ(engine.ActiveScene().BuildIndex(), 1) << "requested in frame 1, switched after it";
    EXPECT_NE(engine.Find("GameRoot"), nullptr);
}

TEST_F(StartupTest, InactiveInitialisableIsSkippedAndDoesNotBlock) {
    auto& active = AddInit(0);
    auto& inactive = AddInit(0, /*active=*/false);
    BootWith(inits);
    EXPECT_EQ(active.initializeCalls, 1);
    EXPECT_EQ(inactive.initializeCalls, 0);
    Frames(1);
    EXPECT_TRUE(Vorn::Startup::loaded());
}

TEST_F(StartupTest, SlowInitialisableDelaysTheLoadToTheFrameAfterItIsSeenReady) {
    AddInit(3);
    BootWith(inits);
    int frames = 0;
    // The limit of 10 frames turns a boot that never finishes into a failed check instead of an
    // endless loop.
    while (!Vorn::Startup::loaded() && frames < 10) {
        Frames(1);
        ++frames;
    }
    // Ready in frame 3's hooks, seen by that frame's pass, so the load comes in frame 4.
    EXPECT_EQ(frames, 4);
}

TEST_F(StartupTest, OnLoadedSubscribersSeeLoadedTrue) {
    AddInit(0);
    bool sawLoaded = false;
    int owner = 0;
    // The address of owner serves only as the subscriber's identity; its value is not used.
    Vorn::Startup::onLoaded.Add(&owner, "check", [&] { sawLoaded = Vorn::Startup::loaded(); });
    BootWith(inits);
    Frames(1);
    EXPECT_TRUE(sawLoaded);
}

TEST_F(StartupTest, ErrorInInitializeStopsTheBootAndIsLogged) {
    auto& first = AddInit(0);
    auto& thrower = Make("thrower").AddComponent<Throwing>();
    auto& after = AddInit(0);
    engine::LogCapture log;
    BootWith({&first, &thrower, &after});
    // A healthy boot of entries that are ready at once loads within one frame, so three frames
    // without a load show that the error really stopped it.
    Frames(3);
    EXPECT_EQ(after.initializeCalls, 0);
    EXPECT_FALSE(Vorn::Startup::loaded());
    EXPECT_TRUE(log.Contains("cannot start"));
}

TEST_F(StartupTest, GlobalObjectBecomesRootAndSurvivesTheSceneSwitch) {
    auto& parent = Make("parent");
    // GlobalObject starts as a child here. It has to leave its parent, because the parent goes
    // away with the old scene and would take its children along.
    engine.Build([&] { Make("framework", &parent).AddComponent<Vorn::GlobalObject>(); });
    AddInit(0);
    BootWith(inits);
    Frames(2);
    auto* kept = engine.Find("framework");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Parent(), nullptr);
    EXPECT_EQ(engine.Find("parent"), nullptr);
}

/*
 * Pins down how a manager picks and starts a service, using a fake service that counts calls and a
 * fake manager that records its hook. Initialize walks the service list in order, starts the first
 * supported entry and becomes initialised when that service reports completion, at once or later.
 * The environment settings and the shared message texts are covered as well.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/VornFixture.h"
#include "vorn/core/Core.h"
#include "vorn/core/Manager.h"

using testing_support::VornFixture;

namespace {

class FakeService : public Vorn::Service {
public:
    bool isSupported = true;
    bool completeAtOnce = true;
    // Mutable because supported() is const, yet the tests need to know how often it was asked.
    mutable int supportedAsked = 0;
    int initializeCalls = 0;
    bool supported() const override {
        ++supportedAsked;
        return isSupported;
    }
    void Initialize() override {
        ++initializeCalls;
        if (completeAtOnce) InitCompleted();
    }
    void Complete() { InitCompleted(); }
};

class FakeManager : public Vorn::Manager {
public:
    std::string managerName() const override { return "Vorn Fake"; }
    bool hookSawFlag = false;

protected:
    void OnInitialized() override {
        // Records whether the flag was already set when the hook ran, since code in the hook may
        // rely on initialized() being true.
        hookSawFlag = initialized();
        Log(Vorn::Core::Message::Initialized(managerName()));
    }
};

}  // namespace

class ManagerTest : public VornFixture {
protected:
    FakeService& AddService(bool supported) {
        auto& s = Make("service").AddComponent<FakeService>();
        s.isSupported = supported;
        return s;
    }
    // The base fixture is constructed before this member, so Make can be used here, and each test
    // gets a fresh manager.
    FakeManager& manager = Make("manager").AddComponent<FakeManager>();
};

TEST_F(ManagerTest, ChoosesFirstSupportedServiceAndAsksNoFurther) {
    auto& a = AddService(false);
    auto& b = AddService(true);
    auto& c = AddService(true);
    manager._services = {&a, &b, &c};
    manager.Initialize();
    EXPECT_EQ(a.initializeCalls, 0);
    EXPECT_EQ(b.initializeCalls, 1);
    // The search stops at b: c is supported too, but it is not even asked.
    EXPECT_EQ(c.supportedAsked, 0);
    EXPECT_EQ(c.initializeCalls, 0);
    EXPECT_TRUE(manager.initialized())
        << "a service that completes at once completes the manager at once";
    EXPECT_TRUE(manager.hookSawFlag);
}

TEST_F(ManagerTest, InitialisedOnlyWhenALateServiceCompletes) {
    auto& s = AddService(true);
    // The service now holds back its completion, so Initialize returns with the manager still
    // waiting.
    s.completeAtOnce = false;
    manager._services = {&s};
    manager.Initialize();
    EXPECT_FALSE(manager.initialized());
    s.Complete();
    EXPECT_TRUE(manager.initialized());
}

TEST_F(ManagerTest, NoSupportedServiceRaisesThePrefixedError) {
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty list" : "none supported");
        auto& m = Make("m").AddComponent<FakeManager>();
        // An empty list and a list without a supported entry must end in the same error, prefixed
        // with the manager's name, and leave the manager uninitialised.
        if (!empty) m._services = {&AddService(false)};
        try {
            m.Initialize();
            FAIL() << "expected an error";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Vorn Fake: No supported service.");
        }
        EXPECT_FALSE(m.initialized());
    }
}

TEST_F(ManagerTest, DebugLogsSwitchGovernsEveryLine) {
    for (bool debug : {false, true}) {
        auto& m = Make("m").AddComponent<FakeManager>();
        m._debugLogs = debug;
        m._services = {&AddService(true)};
        // The capture starts before Initialize, so it also holds the line that the hook logs. With
        // the switch off, that line and the direct Log call must both vanish.
        engine::LogCapture log;
        m.Initialize();
        m.Log("hello");
        if (debug)
            EXPECT_EQ(log.Texts(engine::LogLevel::Info),
                      (std::vector<std::string>{"Vorn Fake: Initialized.", "Vorn Fake: hello"}));
        else
            EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(ManagerTest, EnvironmentCopiesTestFlagAndSetsFrameRate) {
    // The flag is static, so its starting value is checked before the component copies
    // _testVersion into it.
    EXPECT_FALSE(Vorn::Environment::test());
    auto& env = Make("env").AddComponent<Vorn::Environment>();
    env._testVersion = true;
    env.Initialize();
    EXPECT_TRUE(Vorn::Environment::test());
    EXPECT_TRUE(env.initialized());
    EXPECT_EQ(engine.TargetFrameRate(), 60);
#ifdef __EMSCRIPTEN__
    EXPECT_EQ(Vorn::Environment::platform(), Vorn::Environment::Platform::WebGL);
#else
    EXPECT_EQ(Vorn::Environment::platform(), Vorn::Environment::Platform::Desctop);
#endif
    EXPECT_FALSE(Vorn::Environment::editor());
}

TEST(CoreTest, PrefixAndTexts) {
    EXPECT_EQ(Vorn::Core::Prefix("Vorn Ads"), "Vorn Ads: ");
    // Green adds no colour markup to its text here.
    EXPECT_EQ(Vorn::Core::Green("x"), "x");
    EXPECT_EQ(Vorn::Core::Message::Initialized("anything"), "Initialized.");
    EXPECT_STREQ(Vorn::Core::version, "v.1.2.0");
}

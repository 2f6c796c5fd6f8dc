/*
 * Follows the status displays of a boot: a list with a row per initialisable, a colour indicator,
 * a language line and a version label. Boot builds the list and Startup under one persistent root,
 * and running frames then lets Startup advance and the list refresh its colours. The slow
 * initialisable holds the boot open until a test calls Complete, so each test decides which stage
 * it looks at.
 */
#include "vorn/bootstatus/BootStatus.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "support/VornFixture.h"
#include "vorn/core/Startup.h"

using engine::Color;

namespace {

// InitCompleted is made reachable through Complete, so a test can finish the initialisation at a
// moment of its choosing. atOnce has to be set before Initialize runs.
struct Manual : Vorn::Initializable {
    bool atOnce = false;
    void Initialize() override {
        if (atOnce) InitCompleted();
    }
    void Complete() { InitCompleted(); }
};

// A boot with three initialisables: one ready at once, one that completes when told, and one on
// an inactive object that Startup never starts.
class BootStatusTest : public testing_support::VornFixture {
protected:
    void Boot(bool show) {
        engine.RegisterScene(1, {"Game", [](engine::Engine&) {}});
        // All objects are wired inside one Build callback, so pointers and flags assigned after
        // AddComponent are in place when Startup begins initialising.
        engine.Build([&] {
            // Kept across the switch to the game scene, so the test can look after the boot.
            auto& boot = Make("Boot");
            boot.DontDestroyOnLoad();
            auto& vorn = Make("Vorn", &boot);
            quick = &Make("Quick", &vorn).AddComponent<Manual>();
            quick->atOnce = true;
            slow = &Make("Slow", &vorn).AddComponent<Manual>();
            auto& off = Make("Off", &vorn);
            off.SetActive(false);
            inactive = &off.AddComponent<Manual>();
            container = &Make("Rows", &boot);
            list = &Make("StatusList", &boot).AddComponent<Vorn::StatusList>();
            list->_showStatusList = show;
            list->_container = container;
            list->_statusItemTemplate = {"Row", [](engine::SceneObject& o) {
                                             o.AddComponent<Vorn::StatusItem>()._text =
                                                 &o.AddComponent<engine::Text>("");
                                         }};
            // Made after the list, as the boot scene makes it.
            auto& startup = Make("Startup", &boot).AddComponent<Vorn::Startup>();
            startup._initializables = {quick, slow, inactive};
        });
    }
    // Rows follow the order of Startup's list, so 0 is quick, 1 is slow and 2 is the inactive one.
    engine::Text& Row(size_t i) { return *container->Child(i).GetComponent<engine::Text>(); }

    Manual* quick = nullptr;
    Manual* slow = nullptr;
    Manual* inactive = nullptr;
    engine::SceneObject* container = nullptr;
    Vorn::StatusList* list = nullptr;
};

}  // namespace

TEST_F(BootStatusTest, RowsNameEachInitialisableAndTurnGreenWhenReady) {
    Boot(true);
    Frames(1);
    ASSERT_EQ(container->ChildCount(), 3u);
    EXPECT_EQ(container->Child(1).Name(), "Slow");
    EXPECT_EQ(Row(0).text(), "Quick");
    EXPECT_EQ(Row(0).color(), (Color{0, 1, 0, 1})) << "ready inside Initialize: green at once";
    EXPECT_EQ(Row(1).color(), Color::White());
    // Completing does not recolour the row by itself; the list picks up the new state in the next
    // frame.
    slow->Complete();
    Frames(1);
    EXPECT_EQ(Row(1).color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(Row(2).color(), Color::White()) << "never started, never green";
    EXPECT_TRUE(container->ActiveSelf());
}

TEST_F(BootStatusTest, ListHidesItselfOnceTheBootIsOver) {
    Boot(true);
    Frames(1);
    slow->Complete();
    // Startup first sees that the last initialisable is ready and loads the game scene a frame
    // later, so several frames are needed before the list can notice the end and hide.
    Frames(3);
    ASSERT_TRUE(Vorn::Startup::loaded());
    EXPECT_EQ(engine.ActiveScene().Name(), "Game");
    EXPECT_FALSE(list->Enabled());
    EXPECT_FALSE(container->ActiveSelf());
}

TEST_F(BootStatusTest, HiddenListMakesItsRowsButNeverRefreshesThem) {
    Boot(false);
    Frames(2);
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_FALSE(list->Enabled());
    ASSERT_EQ(container->ChildCount(), 3u);
    // Quick was ready inside Initialize, so a single refresh would have turned this row green.
    EXPECT_EQ(Row(0).color(), Color::White()) << "no refresh ran";
}

TEST_F(BootStatusTest, IndicatorIsYellowUntilItsInitialisableIsReady) {
    auto& waited = Make("Waited").AddComponent<Manual>();
    auto& indicator = Make("Indicator").AddComponent<Vorn::InitializingColor_BootStatus>();
    indicator._initializable = &waited;
    std::vector<Color> seen;
    indicator._onStatusColor.Add(this, "c", [&](Color c) { seen.push_back(c); });
    Frames(1);
    waited.Complete();
    Frames(1);
    // Exactly two calls: yellow for waiting, then green. The colour is raised on a change of
    // state, not in every frame.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Color{1, 235.0f / 255.0f, 4.0f / 255.0f, 1}));
    EXPECT_EQ(seen[1], (Color{0, 1, 0, 1}));
    // The callback refers to the local vector, so it is removed before that vector goes away.
    indicator._onStatusColor.Clear();
}

TEST_F(BootStatusTest, LanguageLineAndVersionLabel) {
    auto& line = Make("Language").AddComponent<Vorn::DefinedLanguage_BootStatus>();
    std::vector<std::string> seen;
    line._onLanguageDefined.Add(this, "t", [&](std::string s) { seen.push_back(s); });
    line.SetLanguage(Vorn::Language::EN);
    line.SetLanguage(Vorn::Language::TR);
    EXPECT_EQ(seen, (std::vector<std::string>{"Language: EN", "Language: TR"}));

    auto& o = Make("Version");
    auto& text = o.AddComponent<engine::Text>("");
    // The label is given no pointer; it fills the Text on its own object, which therefore has to
    // be added first. The text is there without running a frame.
    o.AddComponent<Vorn::VersionLabel>();
    EXPECT_EQ(text.text(), "v.1.2.0");
}

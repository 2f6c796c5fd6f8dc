/*
 * Exercises analytics from three sides: turning a parameter map into JSON text, carrying an event
 * from Analytics::SendEvent through a service to a file or a web page, and keeping that file whole
 * when writing fails or a line was cut short. Fixture tests boot the saves first, because the day
 * count comes from the stored last time, then the manager with a single service.
 * AppMetrica::Activate names the output file, and events wait in memory until a flush key,
 * quitting or SendEventsBuffer writes them. The SDK, the saves and the page connection are reached
 * through static calls, so they are shared state.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "support/FullDisk.h"
#include "support/Process.h"
#include "support/VornFixture.h"
#include "vorn/analytics/AnalyticsEventsHandler.h"
#include "vorn/analytics/AppMetrica.h"
#include "vorn/analytics/AppMetrica_AnalyticsService.h"
#include "vorn/analytics/YandexMetrica_AnalyticsService.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/yandexgames/YG_Bridge.h"

using nlohmann::json;
using testing_support::VornFixture;
using Vorn::Analytics;
using Vorn::EventParameters;
using YM = Vorn::YandexMetrica_AnalyticsService;

namespace {

// Each line is parsed on its own, and json::parse throws on a blank or partial one, so a damaged
// record fails the calling test. A final newline adds no extra element, because getline finds
// nothing after it.
std::vector<json> JsonLines(const std::filesystem::path& file) {
    std::vector<json> out;
    std::stringstream s(testing_support::ReadFile(file));
    for (std::string line; std::getline(s, line);) out.push_back(json::parse(line));
    return out;
}

}  // namespace

TEST(AnalyticsJsonTest, EventDataFollowsTheValueRulesAndIsAlwaysValidJson) {
    struct Case {
        YM::TextMap map;
        std::string expected;
    };
    // Results are compared as text, so the order of the keys counts too: "plus", "zeros", "spaced"
    // must come out as they went in. An entry with an empty key or an empty value is dropped, and
    // when none is left the result is the empty text, not "{}".
    const Case cases[] = {
        {{{"stage", "3"}}, R"({"stage":3})"},
        {{{"a", "12"}, {"b", "-3"}, {"c", "1.5"}, {"d", "True"}, {"e", "abc"}},
         R"({"a":12,"b":-3,"c":1.5,"d":true,"e":"abc"})"},
        {{{"plus", "+7"}, {"zeros", "007"}, {"spaced", " FALSE "}},
         R"({"plus":7,"zeros":7,"spaced":false})"},
        {{{"", "1"}, {"x", ""}, {"y", "2"}, {"z", ""}}, R"({"y":2})"},
        {{{"a", ""}, {"", "b"}}, ""},
        {{}, ""},
        // Texts and keys are escaped as JSON requires.
        {{{"path", R"(C:\dir)"}, {"say", R"(he said "hi")"}},
         R"({"path":"C:\\dir","say":"he said \"hi\""})"},
        {{{"k\"ey", "v"}}, R"({"k\"ey":"v"})"},
        {{{"lines", "one\ntwo"}, {"tab", "a\tb"}, {"bell", std::string("x\x07y")}},
         R"({"lines":"one\ntwo","tab":"a\tb","bell":"x\u0007y"})"},
        // Not JSON numbers, so they stay texts.
        {{{"n", "NaN"}, {"i", "-Infinity"}, {"big", "1e40"}},
         R"({"n":"NaN","i":"-Infinity","big":"1e40"})"},
        {{{"ru", "Счетчик"}, {"bad", std::string("\xff\xfe")}},
         R"({"ru":"Счетчик","bad":"\ufffd\ufffd"})"},
        {{{"grouped", "1,000.5"}, {"exp", "2.5e3"}}, R"({"grouped":1000.5,"exp":2500})"},
    };
    for (const auto& c : cases) {
        std::string text = YM::ToJson(c.map);
        EXPECT_EQ(text, c.expected);
        // The empty text is not valid JSON, so the check skips the maps that produce nothing.
        if (!text.empty()) {
            EXPECT_TRUE(json::accept(text)) << text;
        }
    }
    // A round trip through the parser shows that escaping loses nothing: the raw literal is one
    // backslash, written as two in the JSON and read back as one.
    auto parsed = json::parse(YM::ToJson({{"lines", "one\ntwo"}, {"k\"ey", R"(\)"}}));
    EXPECT_EQ(parsed["lines"], "one\ntwo");
    EXPECT_EQ(parsed["k\"ey"], "\\");
}

class AnalyticsTest : public VornFixture {
protected:
    void BootSaves() {
        auto& o = Make("Saves");
        auto& saves = o.AddComponent<Vorn::Saves>();
        saves._services = {&Make("Local", &o).AddComponent<Vorn::LocalPrefs_SaveService>()};
        saves.Initialize();
    }
    // Boots the manager with S as its only service. The configure callback runs before Initialize,
    // so settings that bear on whether the service is chosen are already in place. The service is
    // returned so that a test can change its other settings afterwards.
    template <typename S>
    S& BootWith(std::function<void(S&)> configure = nullptr) {
        auto& o = Make("Analytics");
        manager = &o.AddComponent<Analytics>();
        manager->_debugLogs = true;
        auto& s = Make("Service", &o).AddComponent<S>();
        if (configure) configure(s);
        manager->_services = {&s};
        manager->Initialize();
        return s;
    }
    // Stores the text as given, which lets a test plant a value that is no date. Readable dates
    // put the month first, as in "12/20/2026 11:00:00".
    void SetLastTime(const std::string& text) {
        Vorn::Saves::String[Vorn::Key_Save::last_time].Value(text);
    }
    std::filesystem::path File() const { return dir.path() / "data" / "analytics.jsonl"; }

    Analytics* manager = nullptr;
    testing_support::TempDir dir;
};

TEST_F(AnalyticsTest, EventWithoutMapGetsTheDayCountButTheManagerLogsNoParameters) {
    clock.Set({2026, 12, 23, 10, 0, 0, 0});
    BootSaves();
    SetLastTime("12/20/2026 11:00:00");  // 2 days 23 hours ago: 2 whole days
    BootWith<Vorn::AppMetrica_AnalyticsService>();
    Vorn::AppMetrica::Activate(File());
    engine::LogCapture log;
    Analytics::SendEvent("test_event");
    EXPECT_TRUE(log.Contains("Vorn Analytics: Event sent: test_event"));
    // The service adds the day count itself. With no caller's map there is nothing for the
    // manager's line to show, yet the count reaches the file, as the last check proves.
    EXPECT_FALSE(log.Contains("days since reg"));
    ASSERT_TRUE(Vorn::AppMetrica::Instance()->SendEventsBuffer());
    auto lines = JsonLines(File());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], json::parse(R"({"event": "test_event", "params": {"days since reg": 2}})"));
}

TEST_F(AnalyticsTest, ServiceAddsTheDayCountToTheCallersMapAndTheLogShowsIt) {
    BootSaves();  // "lt" is now: 0 days
    BootWith<Vorn::AppMetrica_AnalyticsService>();
    Vorn::AppMetrica::Activate(File());
    engine::LogCapture log;
    EventParameters p;
    p.Add("stage", 1);
    Analytics::SendEvent("stage_clear", &p);
    // The count stands in the manager's line, so that line is written after the service has
    // extended the map. The caller's own object is changed: p still holds the extra entry after
    // the call.
    EXPECT_TRUE(log.Contains("Event sent: stage_clear\nstage: 1\ndays since reg: 0"));
    EXPECT_TRUE(p.Contains("days since reg"));
}

TEST_F(AnalyticsTest, UnreadableLastTimeLeavesTheDayCountOut) {
    BootSaves();
    SetLastTime("yesterday");
    auto& s = BootWith<Vorn::AppMetrica_AnalyticsService>();
    // With this switch on, the service logs its own line with the parameters it would send, so the
    // negative check below covers that line as well as the manager's.
    s.bLogEventsOnDevice = true;
    Vorn::AppMetrica::Activate(File());
    engine::LogCapture log;
    Analytics::SendEvent("test_event");
    EXPECT_TRUE(log.Contains("Event: test_event and params: "));
    EXPECT_FALSE(log.Contains("days since reg"));
}

TEST_F(AnalyticsTest, SdkBuffersUntilAFlushKeyOrQuitAndWritesOneJsonLinePerEvent) {
    BootSaves();
    auto& s = BootWith<Vorn::AppMetrica_AnalyticsService>();
    // An event with this key sends the whole buffer, not just itself, so the event reported before
    // it lands in the file first.
    s._sendBufferEventKeys = {"stage_clear"};
    Vorn::AppMetrica::Activate(File());

    // The values cover each kind of parameter plus characters that JSON must escape. 0.25 is exact
    // in binary, so the float can be compared for equality after its trip through text.
    EventParameters odd;
    odd.Add("text", "quote \" backslash \\ line\nfeed")
        .Add("flag", true)
        .Add("ratio", 0.25f)
        .Add("n", -4);
    Analytics::SendEvent("odd \"name\"", &odd);
    EXPECT_FALSE(std::filesystem::exists(File())) << "buffered, not yet written";

    EventParameters stage;
    stage.Add("stage", 1);
    Analytics::SendEvent("stage_clear", &stage);
    auto lines = JsonLines(File());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "odd \"name\"");
    EXPECT_EQ(lines[0]["params"]["text"], "quote \" backslash \\ line\nfeed");
    EXPECT_EQ(lines[0]["params"]["flag"], true);
    EXPECT_EQ(lines[0]["params"]["ratio"], 0.25);
    EXPECT_EQ(lines[0]["params"]["n"], -4);
    EXPECT_EQ(lines[1]["params"]["stage"], 1);
    EXPECT_TRUE(lines[1]["params"]["days since reg"].is_number_integer());

    // This name is not a flush key, so the event stays buffered until the quit signal: two lines
    // before, three after.
    Analytics::SendEvent("test_event");
    engine.SendQuit();
    EXPECT_EQ(JsonLines(File()).size(), 3u) << "quitting sends what is buffered";
}

TEST_F(AnalyticsTest, AbsentSdkIsAnErrorLineAndNothingElseWhenDeviceLogsAreOff) {
    BootSaves();
    auto& s = BootWith<Vorn::AppMetrica_AnalyticsService>();
    // BootWith turned the manager's log on. Both log switches must be off here, or the count of
    // exactly one line would fail. Activate is not called, which is what leaves the service
    // without an SDK instance.
    manager->_debugLogs = false;
    s.bLogEventsOnDevice = false;
    engine::LogCapture log;
    Analytics::SendEvent("test_event");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "YandexMetrica instance is null");
}

TEST_F(AnalyticsTest, ClearedWorldIsReportedWithItsOneBasedNumber) {
    BootSaves();
    BootWith<Vorn::Editor_AnalyticsService>([](auto& s) { s._useInBuild = true; });
    engine::Event<> worldCleared;
    auto& handler = Make("Handler").AddComponent<Vorn::AnalyticsEventsHandler>();
    handler._onEndStage = &worldCleared;
    // The event pointer is assigned only after the component exists, so a frame has to pass for
    // the handler to subscribe before Invoke.
    Frames(1);
    // The saved stage counts from zero, so a stored 2 is reported as "stage: 3".
    Vorn::Saves::Int[Vorn::Key_Save::stage].Value(2);
    engine::LogCapture log;
    worldCleared.Invoke();
    EXPECT_TRUE(log.Contains("Editor mode: </color>Event sent: stage_clear\nstage: 3"));
    // The event is a local of this test, so the handler must unsubscribe before it goes out of
    // scope. The check waits a frame for the destruction to take effect.
    handler.Object().Destroy();
    Frames(1);
    EXPECT_TRUE(worldCleared.Empty()) << "the handler leaves the event when destroyed";
}

TEST_F(AnalyticsTest, PortalServiceSendsTheJsonTextThroughTheBridge) {
    // Records each request name with its arguments instead of passing them to a browser.
    struct Page : Vorn::YandexGames::PageTransport {
        std::vector<std::pair<std::string, std::vector<std::string>>> sent;
        void Send(std::string_view r, const std::vector<std::string>& a) override {
            sent.emplace_back(r, a);
        }
    } page;
    Vorn::YandexGames::YG_Page::Connect(&page);
    // The service is called directly, without a manager to choose it, so sending can be tested
    // even where supported() is false.
    auto& service = Make("YM").AddComponent<YM>();
#ifdef __EMSCRIPTEN__
    EXPECT_TRUE(service.supported()) << "the web portal build";
#else
    EXPECT_FALSE(service.supported()) << "only the web portal build";
#endif
    service._counterId = 42;
    EventParameters p;
    p.Add("stage", 3).Add("who", "orc");
    service.SendEvent("stage_clear", &p);
    service.SendEvent("test_event", nullptr);
    ASSERT_EQ(page.sent.size(), 2u);
    EXPECT_EQ(page.sent[0].first, "SendAnalyticsEvent");
    // The arguments are the counter id as text, the event name and the JSON text. The number 3
    // stays unquoted.
    EXPECT_EQ(page.sent[0].second,
              (std::vector<std::string>{"42", "stage_clear", R"({"stage":3,"who":"orc"})"}));
    EXPECT_EQ(page.sent[1].second[2], "") << "no parameters: the empty text";
}

TEST(AppMetricaFileTest, AFullDiskLeavesNoPartOfALineAndTheEventsStayBuffered) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "analytics.jsonl";
    Vorn::AppMetrica sdk(file);
    // One event is written first so that the file has content which the failed writes must leave
    // untouched.
    sdk.ReportEvent("first", EventParameters());
    ASSERT_TRUE(sdk.SendEventsBuffer());
    const std::string before = testing_support::ReadFile(file);

    EventParameters stage;
    stage.Add("stage", 1);
    sdk.ReportEvent("stage_clear", stage);
    sdk.ReportEvent("test_event", EventParameters());
    // With no room nothing fits, and 15 bytes end inside the first line. 60 bytes hold the whole
    // stage_clear line but only part of the next, so even a complete line must be taken back: both
    // events remain buffered and would otherwise be written twice on the retry.
    for (size_t room : {size_t(0), size_t(15), size_t(60)}) {
        testing_support::FullDisk full(room);
        engine::LogCapture log;
        EXPECT_FALSE(sdk.SendEventsBuffer()) << room;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << room;
        EXPECT_EQ(testing_support::ReadFile(file), before) << "room for " << room << " bytes";
        EXPECT_EQ(sdk.BufferedCount(), 2u);
    }
    // FullDisk lives inside the loop body, so its limit is gone here. Three lines in all means
    // that the failed attempts left no duplicates.
    ASSERT_TRUE(sdk.SendEventsBuffer()) << "room again";
    auto lines = JsonLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["event"], "stage_clear");
    EXPECT_EQ(lines[2]["event"], "test_event");
}

TEST(AppMetricaFileTest, ATornLastLineIsDroppedAtTheNextStart) {
    const std::string whole = "{\"event\": \"first\", \"params\": {}}\n";
    struct Case {
        std::string before, after;
    };
    // Text after the last newline counts as torn. It is cut back to that newline, or to an empty
    // file if there is none, while whole and empty files stay as they are.
    for (const Case& c : {Case{whole + "{\"event\": \"stag", whole}, Case{"{\"event\": \"stag", ""},
                          Case{whole, whole}, Case{"", ""}}) {
        testing_support::TempDir dir;
        const auto file = dir.path() / "analytics.jsonl";
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before Activate reads the file.
        std::ofstream(file, std::ios::binary) << c.before;
        Vorn::AppMetrica::Activate(file);
        EXPECT_EQ(testing_support::ReadFile(file), c.after) << c.before;
        Vorn::AppMetrica::Instance()->ReportEvent("next", EventParameters());
        // Deactivate writes the buffered event. Had the fragment survived, "next" would be glued
        // to it and the parse below would throw.
        Vorn::AppMetrica::Deactivate();
        auto lines = JsonLines(file);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["event"], "next") << c.before;
    }
    Vorn::AppMetrica::ResetForTests();
}

// Page messages against the real portal services and managers: saves, ads, review and the
// system language. The fuzzer's bytes are a script of page messages (well-named or not, with
// any argument), game requests and frames. Nothing a page sends may throw out of the bridge,
// crash, answer a request twice or never, leave the game stopped once every ad and dialog has
// closed, or leave the saves manager holding a store it cannot write back.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PrefsStore.h"
#include "fuzz/FuzzSupport.h"
#include "vorn/ads/Ads.h"
#include "vorn/analytics/Analytics.h"
#include "vorn/core/Environment.h"
#include "vorn/core/Startup.h"
#include "vorn/langdefiner/LangDefiner.h"
#include "vorn/localization/Localization.h"
#include "vorn/review/Review.h"
#include "vorn/saves/Saves.h"
#include "vorn/time/TimeQueue.h"
#include "vorn/yandexgames/YG_Bridge.h"
#include "vorn/yandexgames/YandexGames_Services.h"

using namespace Vorn::YandexGames;

namespace {

struct Page : PageTransport {
    int requests = 0;
    void Send(std::string_view, const std::vector<std::string>&) override { ++requests; }
};

struct Name {
    const char* object;
    const char* handler;
};
constexpr Name kHandlers[] = {
    {"YG_Sdk", "HTML_OnSdkInitChecked"},      {"YG_Sdk", "HTML_OnLanguageReceived"},
    {"YG_Saves", "HTML_OnPlayerInitChecked"}, {"YG_Saves", "HTML_OnSavesReceived"},
    {"YG_Saves", "HTML_OnSavesSent"},         {"YG_Ads", "HTML_OnInterstitialAction"},
    {"YG_Ads", "HTML_OnRewardedAction"},      {"YG_Review", "HTML_OnReviewOpened"},
    {"YG_Review", "HTML_OnReviewClosed"},
};
const char* const kWords[] = {"0",
                              "1",
                              "-1",
                              "2147483648",
                              "Opened",
                              "Closed",
                              "Failed",
                              "Rewarded",
                              "ru",
                              "tr",
                              "en",
                              "",
                              "money: 900 | stage: 2 | \n\n\n",
                              "money: x | \n\n\n"};

void ResetStatics() {
    Vorn::Saves::ResetForTests();
    Vorn::Startup::ResetForTests();
    Vorn::Environment::ResetForTests();
    Vorn::TimeQueue::ResetForTests();
    Vorn::Localization::ResetForTests();
    Vorn::LangDefiner::ResetForTests();
    Vorn::Ads::ResetForTests();
    Vorn::Analytics::ResetForTests();
    Vorn::Review::ResetForTests();
    ResetBridgeForTests();
}

void Receive(const std::string& object, const std::string& handler, const std::string& argument) {
    // No exception may leave the bridge: the page's call has nobody to hand it to.
    (void)YG_Page::Receive(object, handler, argument);
}

// Answers the game's requests got, one counter per request.
std::vector<int> answers;
std::vector<const char*> kinds;

size_t Unanswered() {
    return size_t(std::count(answers.begin(), answers.end(), 0));
}

std::string UnansweredKinds() {
    std::string out;
    for (size_t i = 0; i < answers.size(); ++i)
        if (answers[i] == 0) out += std::string(out.empty() ? "" : ", ") + kinds[i];
    return out;
}

// A callback for one new request that counts its answers; a second answer fails at once.
template <typename... Args>
std::function<void(Args...)> Answer(const char* kind) {
    const size_t request = answers.size();
    answers.push_back(0);
    kinds.push_back(kind);
    return [request](Args...) {
        if (++answers[request] > 1) fuzz::Fail("a request was answered twice", "");
    };
}

// Whatever the saves manager holds now, it must be able to write and read again.
void CheckStoreWritable() {
    const std::string text = Vorn::SaveStore::Data::Get();
    try {
        Vorn::SaveStore::Data::Load(text);
    } catch (const engine::Error& e) {
        fuzz::Fail(std::string("the store cannot read its own text: ") + e.what(), text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static engine::MemoryPrefsStore* prefs = nullptr;
    static engine::ManualClock clock({2026, 12, 23, 10, 0, 0, 0});
    ResetStatics();
    answers.clear();
    kinds.clear();
    delete prefs;
    prefs = new engine::MemoryPrefsStore;
    engine::SetPrefs(prefs);
    engine::SetClock(&clock);
    Page page;
    YG_Page::Connect(&page);

    {
        engine::Engine engine;
        engine.RegisterScene(0, {"Fuzz", [](engine::Engine&) {}});
        engine.LoadSceneNow(0);

        auto& savesObject = engine.CreateObject("Saves");
        auto& saves = savesObject.AddComponent<Vorn::Saves>();
        saves._services = {
            &engine.CreateObject("Portal", &savesObject).AddComponent<YandexGames_SaveService>()};
        auto& adsObject = engine.CreateObject("Ads");
        auto& ads = adsObject.AddComponent<Vorn::Ads>();
        ads._services = {
            &engine.CreateObject("Portal", &adsObject).AddComponent<YandexGames_AdService>()};
        auto& reviewObject = engine.CreateObject("Review");
        auto& review = reviewObject.AddComponent<Vorn::Review>();
        review._services = {&engine.CreateObject("Portal", &reviewObject)
                                 .AddComponent<YandexGames_ReviewService>()};
        auto& langObject = engine.CreateObject("Language");
        auto& lang = langObject.AddComponent<Vorn::LangDefiner>();
        lang._services = {&engine.CreateObject("Portal", &langObject)
                               .AddComponent<YandexGames_LangDefinerService>()};
        saves.Initialize();
        ads.Initialize();
        review.Initialize();
        lang.Initialize();

        fuzz::Bytes in(data, size);
        int steps = 0;
        while (!in.empty() && ++steps < 400) {
            const uint8_t op = in.Byte();
            switch (op % 10) {
                case 0:
                case 1:
                case 2: {  // a known handler with a known word or any text
                    const Name& n = kHandlers[in.Byte() % std::size(kHandlers)];
                    const uint8_t pick = in.Byte();
                    std::string argument =
                        pick < 200 ? kWords[pick % std::size(kWords)] : in.Text(200);
                    Receive(n.object, n.handler, argument);
                    break;
                }
                case 3: {  // any names at all
                    std::string object = in.Text(16), handler = in.Text(32);
                    Receive(object, handler, in.Text(64));
                    break;
                }
                // The game asks for ads and reviews only once the boot has ended.
                case 4:
                    if (Vorn::Ads::instance && Vorn::Saves::Initialized())
                        Vorn::Ads::Interstitial::Show(
                            "fuzz", in.Byte() & 1,
                            Answer<Vorn::Ads::Interstitial::Result>("interstitial"));
                    break;
                case 5:
                    if (Vorn::Ads::instance && Vorn::Saves::Initialized())
                        Vorn::Ads::Rewarded::Show("fuzz", in.Byte() & 1,
                                                  Answer<Vorn::Ads::Rewarded::Result>("rewarded"));
                    break;
                case 6:
                    if (Vorn::Saves::Initialized()) Vorn::Saves::Commit(Answer<bool>("commit"));
                    break;
                case 7:
                    if (Vorn::Review::instance && Vorn::Saves::Initialized())
                        Vorn::Review::Request(nullptr, Answer<>("review"));
                    break;
                case 8:
                    if (Vorn::Saves::Initialized() && (in.Byte() & 7) == 0) Vorn::Saves::Delete();
                    break;
                default: {
                    const int frames = 1 + in.Byte() % 8;
                    const double dt = (op & 0x80) ? 0.5 : 1.0 / 60.0;
                    for (int i = 0; i < frames; ++i) engine.Step(dt);
                    break;
                }
            }
            if (Vorn::Saves::Initialized()) CheckStoreWritable();
        }
        // A page that keeps the contract from here on answers everything still open, oldest first
        // (the saves manager's own uploads too): then every request has had its one answer and
        // nothing holds the game stopped.
        for (int round = 0; round < 1000 && Unanswered() > 0; ++round) {
            Receive("YG_Ads", "HTML_OnInterstitialAction", "Closed");
            Receive("YG_Ads", "HTML_OnRewardedAction", "Closed");
            Receive("YG_Review", "HTML_OnReviewClosed", "");
            Receive("YG_Saves", "HTML_OnSavesSent", "1");
            engine.Step(1.0 / 60.0);
        }
        if (Unanswered() > 0) fuzz::Fail("a request was never answered", UnansweredKinds());
        const auto& held = Vorn::TimeQueue::timeChanges();
        if (std::count(held.begin(), held.end(), Vorn::TimeQueue::TimeType::StopAll) != 0)
            fuzz::Fail("the game stays stopped after every ad and dialog has closed", "");
    }
    YG_Page::Connect(nullptr);
    ResetStatics();
    return 0;
}

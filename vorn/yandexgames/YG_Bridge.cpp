/*
 * Carries the game's requests to the portal page and turns the page's text messages back into
 * calls on the waiting callers. A request such as YG_Ads::ShowRewarded queues its callback in a
 * PendingRequests, which sends the request's name through the connected transport. The answer
 * enters at YG_Page::Receive, which picks a handler by object and handler name; the handler
 * converts the argument and hands it to the oldest caller in its queue. Status messages set static
 * flags instead, which the portal's services read. Connect has to come before a request that
 * should reach the page.
 */
#include "vorn/yandexgames/YG_Bridge.h"

#include "engine/core/Invariant.h"
#include "engine/core/Log.h"
#include "engine/render/Pictures.h"
#include "vorn/core/Core.h"

namespace Vorn::YandexGames {
namespace {

const std::string& Prefix() {
    static const std::string prefix = Core::Prefix("Vorn YandexGames");
    return prefix;
}

// Only logs: the caller still has to return or fall through without acting on the message.
void Reject(std::string_view objectName, std::string_view handlerName, std::string_view why) {
    engine::Log::Error(Prefix() + "Page message " + std::string(objectName) + "." +
                       std::string(handlerName) + " ignored: " + std::string(why));
}

// Standard base64 with its padding; none for any other character.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    // Maps a character to its six-bit value, or -1 outside the alphabet. The padding sign also
    // gives -1, so the loop below has to test for it first.
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + size_t(k)];
            // Padding counts only as the third or fourth character of the last group. Once one is
            // seen, pad > 0 makes any further character but padding fail, so "TQ=A" is refused
            // while "TQ==" passes.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++pad;
            } else if (pad > 0 || (v[k] = value(c)) < 0) {
                return std::nullopt;
            }
        }
        // Four six-bit values make 24 bits, written out from the top byte down. "TWE=" gives 19,
        // 22, 4, 0, so n is 0x4D6100; with pad at 1 the bytes 0x4D and 0x61 are kept and the last
        // is dropped.
        const uint32_t n =
            uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12 | uint32_t(v[2]) << 6 | uint32_t(v[3]);
        out.push_back(uint8_t(n >> 16));
        if (pad < 2) out.push_back(uint8_t(n >> 8));
        if (pad < 1) out.push_back(uint8_t(n));
    }
    return out;
}

}  // namespace

void YG_Page::Connect(PageTransport* transport) {
    transport_ = transport;
}

void YG_Page::Send(std::string_view request, const std::vector<std::string>& arguments) {
    // Without a transport the request is dropped silently, yet a caller registered in a queue
    // stays there until a message or a Clear.
    if (transport_) transport_->Send(request, arguments);
}

bool YG_Page::Receive(std::string_view objectName, std::string_view handlerName,
                      std::string_view argument) {
    using IntHandler = void (*)(int32_t);
    using TextHandler = void (*)(std::string_view);
    using NoArgHandler = void (*)();
    // Exactly one kind of handler counts per route: onInt is tried first, then onText, and onNone
    // is called without a check. A new row must therefore fill one of the three, with nullptr in
    // the places before it.
    struct Route {
        std::string_view object, handler;
        IntHandler onInt = nullptr;
        TextHandler onText = nullptr;
        NoArgHandler onNone = nullptr;
    };
    static const Route routes[] = {
        {"YG_Sdk", "HTML_OnSdkInitChecked", &YG_Sdk::HTML_OnSdkInitChecked},
        {"YG_Sdk", "HTML_OnLanguageReceived", nullptr,
         [](std::string_view t) { YG_Sdk::HTML_OnLanguageReceived(std::string(t)); }},
        {"YG_Saves", "HTML_OnPlayerInitChecked", &YG_Saves::HTML_OnPlayerInitChecked},
        {"YG_Saves", "HTML_OnSavesReceived", nullptr,
         [](std::string_view t) { YG_Saves::HTML_OnSavesReceived(std::string(t)); }},
        {"YG_Saves", "HTML_OnSavesSent", &YG_Saves::HTML_OnSavesSent},
        {"YG_Ads", "HTML_OnInterstitialAction", nullptr, &YG_Ads::HTML_OnInterstitialAction},
        {"YG_Ads", "HTML_OnRewardedAction", nullptr, &YG_Ads::HTML_OnRewardedAction},
        {"YG_Review", "HTML_OnReviewOpened", nullptr, nullptr, &YG_Review::HTML_OnReviewOpened},
        {"YG_Review", "HTML_OnReviewClosed", nullptr, nullptr, &YG_Review::HTML_OnReviewClosed},
        {"YG_Leaderboards", "HTML_OnSignedIn", &YG_Leaderboards::HTML_OnSignedIn},
        {"YG_Leaderboards", "HTML_OnLeaderboardReceived", nullptr,
         [](std::string_view t) { YG_Leaderboards::HTML_OnLeaderboardReceived(std::string(t)); }},
        {"YG_Leaderboards", "HTML_OnLeaderboardFailed", nullptr,
         [](std::string_view t) { YG_Leaderboards::HTML_OnLeaderboardFailed(std::string(t)); }},
        {"YG_Leaderboards", "HTML_OnSignInDone", &YG_Leaderboards::HTML_OnSignInDone},
        {"YG_Leaderboards", "HTML_OnAvatarLoaded", nullptr, &YG_Leaderboards::HTML_OnAvatarLoaded},
    };
    for (const auto& r : routes) {
        if (r.object != objectName || r.handler != handlerName) continue;
        if (r.onInt) {
            // The number is parsed before the handler is called, so a malformed one changes no
            // flag and retires no waiting caller.
            auto value = engine::Invariant::ParseInt32(argument);
            if (!value) {
                Reject(objectName, handlerName, "the argument is not an integer");
                return false;
            }
            r.onInt(*value);
        } else if (r.onText) {
            r.onText(argument);
        } else {
            // Whatever argument came with the message is ignored here.
            r.onNone();
        }
        // True means that the handler was called, not that it accepted the text: an unknown ad
        // action or a broken avatar is rejected inside the handler and still ends here.
        return true;
    }
    Reject(objectName, handlerName, "no such handler");
    return false;
}

void YG_Sdk::HTML_OnSdkInitChecked(int32_t initialized) {
    _sdkInitialized = initialized != 0;
}

void YG_Sdk::HTML_OnLanguageReceived(std::string language) {
    _receivedLanguage = std::move(language);
}

void YG_Sdk::ResetForTests() {
    _sdkInitialized = false;
    _receivedLanguage.clear();
}

void YG_Ads::ShowInterstitial(OnInterstitialAction onAction) {
    // The send closure runs at once if no interstitial is under way, otherwise when the ones
    // before it have closed. Rewarded ads have a queue of their own, so the two kinds do not wait
    // for each other.
    _onInterstitialAction.Add(std::move(onAction),
                              [] { YG_Page::Send(YG_Page::kShowInterstitial); });
}

void YG_Ads::ShowRewarded(OnRewardedAction onAction) {
    _onRewardedAction.Add(std::move(onAction), [] { YG_Page::Send(YG_Page::kShowRewarded); });
}

std::optional<YG_Ads::InterstitialAction> YG_Ads::ParseInterstitialAction(std::string_view t) {
    if (t == "Opened") return InterstitialAction::Opened;
    if (t == "Closed") return InterstitialAction::Closed;
    if (t == "Failed") return InterstitialAction::Failed;
    return std::nullopt;
}

std::optional<YG_Ads::RewardedAction> YG_Ads::ParseRewardedAction(std::string_view t) {
    if (t == "Opened") return RewardedAction::Opened;
    if (t == "Closed") return RewardedAction::Closed;
    if (t == "Rewarded") return RewardedAction::Rewarded;
    if (t == "Failed") return RewardedAction::Failed;
    return std::nullopt;
}

void YG_Ads::HTML_OnInterstitialAction(std::string_view actionTypeString) {
    auto action = ParseInterstitialAction(actionTypeString);
    if (!action) {
        // An unknown name must not pass for "Opened" and report an ad that never showed.
        Reject("YG_Ads", "HTML_OnInterstitialAction",
               "unknown action \"" + std::string(actionTypeString) + "\"");
        return;
    }
    // Only "Closed" retires the request. "Failed" is passed on but leaves the caller at the front,
    // so the next ad is not sent until "Closed" arrives.
    _onInterstitialAction.Answer(*action == InterstitialAction::Closed, *action);
}

void YG_Ads::HTML_OnRewardedAction(std::string_view actionTypeString) {
    auto action = ParseRewardedAction(actionTypeString);
    if (!action) {
        Reject("YG_Ads", "HTML_OnRewardedAction",
               "unknown action \"" + std::string(actionTypeString) + "\"");
        return;
    }
    // "Rewarded" and "Failed" are steps within one ad: the same caller gets them and then the
    // "Closed" that retires it.
    _onRewardedAction.Answer(*action == RewardedAction::Closed, *action);
}

void YG_Ads::ResetForTests() {
    _onInterstitialAction.Clear();
    _onRewardedAction.Clear();
}

void YG_Saves::RequestSaves(std::function<void(std::string)> onSavesDataReceived) {
    _onSavesDataReceived.Add(std::move(onSavesDataReceived),
                             [] { YG_Page::Send(YG_Page::kRequestSaves); });
}

void YG_Saves::SendSaves(const std::string& savesData, std::function<void(bool)> onSavesSent) {
    // The closure stays in the queue until the page answers, so it holds its own copy of the data
    // rather than a reference to the caller's string.
    _onSavesSent.Add(std::move(onSavesSent),
                     [savesData] { YG_Page::Send(YG_Page::kSendSaves, {savesData}); });
}

void YG_Saves::HTML_OnPlayerInitChecked(int32_t initialized) {
    _playerInitialized = initialized != 0;
}

void YG_Saves::HTML_OnSavesReceived(std::string savesData) {
    // One message completes a request, so it always retires the oldest caller. With nobody
    // waiting, Answer returns false and the data is dropped.
    _onSavesDataReceived.Answer(true, std::move(savesData));
}

void YG_Saves::HTML_OnSavesSent(int32_t success) {
    _onSavesSent.Answer(true, success != 0);
}

void YG_Saves::ResetForTests() {
    _playerInitialized = false;
    _onSavesDataReceived.Clear();
    _onSavesSent.Clear();
}

void YG_Review::Request(std::function<void()> onOpened, std::function<void()> onClosed) {
    // Both callbacks are folded into one that takes a flag, so the opening and the closing of a
    // dialog go to the same queue entry. Either may be empty.
    _pending.Add(
        [onOpened = std::move(onOpened), onClosed = std::move(onClosed)](bool closed) {
            const auto& handler = closed ? onClosed : onOpened;
            if (handler) handler();
        },
        [] { YG_Page::Send(YG_Page::kRequestReview); });
}

void YG_Review::HTML_OnReviewOpened() {
    // The first false keeps the entry waiting for its close; the second tells the folded callback
    // that the dialog opened.
    _pending.Answer(false, false);
}

void YG_Review::HTML_OnReviewClosed() {
    // Retires the entry, runs onClosed, and then lets the next queued dialog go out.
    _pending.Answer(true, true);
}

void YG_Review::ResetForTests() {
    _pending.Clear();
}

void YG_Leaderboards::GetLeaderboard(const std::string& key, int32_t top,
                                     std::function<void(bool, std::string)> onAnswer) {
    // The key is captured by value because the closure outlives this call. The answer carries no
    // key, so callers are matched to boards purely by the order of their requests.
    _onLeaderboard.Add(std::move(onAnswer), [key, top] {
        YG_Page::Send(YG_Page::kGetLeaderboard, {key, engine::Invariant::FormatInt(top)});
    });
}

void YG_Leaderboards::SetScore(const std::string& key, int32_t score) {
    // Sent without a queue entry: no answer is expected, and the caller is not told the outcome.
    YG_Page::Send(YG_Page::kSetLeaderboardScore, {key, engine::Invariant::FormatInt(score)});
}

void YG_Leaderboards::SignIn(std::function<void(bool)> onDone) {
    _onSignIn.Add(std::move(onDone), [] { YG_Page::Send(YG_Page::kSignIn); });
}

void YG_Leaderboards::HTML_OnSignedIn(int32_t signedIn) {
    _signedIn = signedIn != 0;
}

void YG_Leaderboards::HTML_OnLeaderboardReceived(std::string json) {
    _onLeaderboard.Answer(true, true, std::move(json));
}

void YG_Leaderboards::HTML_OnLeaderboardFailed(std::string code) {
    // Failures go through the same queue as boards, so a failed read also uses up its turn and
    // later answers still match their callers. The payload is then the error code instead of JSON.
    _onLeaderboard.Answer(true, false, std::move(code));
}

void YG_Leaderboards::HTML_OnSignInDone(int32_t signedIn) {
    // The flag is updated before the callback runs, so code asking signedIn() inside it already
    // sees the new state.
    _signedIn = signedIn != 0;
    _onSignIn.Answer(true, _signedIn);
}

std::string YG_Leaderboards::AvatarPicture(std::string_view url) {
    // The name is built from the address text alone, so a board entry can refer to a picture
    // before it has loaded. Both sides must use the same spelling of the address for the names to
    // match.
    return std::string(engine::Pictures::kPrefix) + "avatar:" + std::string(url);
}

void YG_Leaderboards::HTML_OnAvatarLoaded(std::string_view picture) {
    // "url width height pixels": the address has no spaces (the page sends it encoded).
    std::vector<std::string_view> parts;
    // Cuts at the first three spaces and takes the rest as pixels: "u 2 1 AAAAAAAAAAA=" gives "u",
    // "2", "1" and the base64 text. With fewer than three spaces the list stays shorter than four,
    // which the checks below treat as a failure.
    for (size_t at = 0; parts.size() < 3;) {
        const size_t space = picture.find(' ', at);
        if (space == std::string_view::npos) break;
        parts.push_back(picture.substr(at, space - at));
        at = space + 1;
        if (parts.size() == 3) parts.push_back(picture.substr(at));
    }
    const auto width = parts.size() == 4 ? engine::Invariant::ParseInt32(parts[1]) : std::nullopt;
    const auto height = parts.size() == 4 ? engine::Invariant::ParseInt32(parts[2]) : std::nullopt;
    auto pixels = width && height ? DecodeBase64(parts[3]) : std::nullopt;
    // Pixels exist only when all four parts were found and both sizes parsed, so the short-circuit
    // keeps parts[0], width and height from being read otherwise. A refusal by Pictures::Set is
    // logged the same way.
    if (!pixels ||
        !engine::Pictures::Set(AvatarPicture(parts[0]), *width, *height, std::move(*pixels)))
        Reject("YG_Leaderboards", "HTML_OnAvatarLoaded", "not a picture");
}

void YG_Leaderboards::ResetForTests() {
    _signedIn = false;
    _onLeaderboard.Clear();
    _onSignIn.Clear();
}

void YG_Analytics::SendEvent(int32_t yandexMetricaCounterId, const std::string& eventName,
                             const std::string& eventData) {
    YG_Page::Send(YG_Page::kSendAnalyticsEvent,
                  {engine::Invariant::FormatInt(yandexMetricaCounterId), eventName, eventData});
}

// Waiting callers are dropped without being called. Disconnecting comes last; a test that needs
// the page must connect a transport again.
void ResetBridgeForTests() {
    YG_Sdk::ResetForTests();
    YG_Ads::ResetForTests();
    YG_Saves::ResetForTests();
    YG_Review::ResetForTests();
    YG_Leaderboards::ResetForTests();
    YG_Page::Connect(nullptr);
}

}  // namespace Vorn::YandexGames

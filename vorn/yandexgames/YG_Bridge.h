#pragma once

// The game's side of the portal page: requests go out through one transport, the page's
// messages come in through YG_Page::Receive and reach the HTML_On handlers. The bridge's state
// is static, so any code can use it without a reference to a component.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Vorn::YandexGames {

// Carries requests to the page. The web build connects one; elsewhere there is none and
// requests go nowhere.
class PageTransport {
public:
    virtual ~PageTransport() = default;
    virtual void Send(std::string_view request, const std::vector<std::string>& arguments) = 0;
};

enum class RequestSending { AtOnce, Serial };

// The callers waiting for the page's answers to one kind of request, oldest first. The page's
// messages carry no request, so each goes to the oldest caller, and the message that ends a
// request retires it: every caller gets its own answers, once. Serial requests (an ad, a
// dialog) go to the page one at a time, the next once the current has ended; the others go
// out at once.
template <typename... Args>
class PendingRequests {
public:
    using Callback = std::function<void(Args...)>;
    using Sending = RequestSending;

    explicit PendingRequests(Sending sending) : sending_(sending) {}

    // Registers the caller and asks the page through send, now or when its turn comes.
    void Add(Callback callback, std::function<void()> send) {
        waiting_.push_back({std::move(callback), std::move(send)});
        if (sending_ == Sending::AtOnce) {
            waiting_.back().send();
            return;
        }
        SendNext();
    }
    // Passes a message to the oldest caller; `ends` retires it first. False when none waits.
    // A callback that throws ends only its own answer: the next request still goes out.
    bool Answer(bool ends, Args... args) {
        if (waiting_.empty()) return false;
        // A copy: the callback may make the next request.
        Callback callback = waiting_.front().callback;
        if (ends) {
            waiting_.pop_front();
            sent_ = false;
        }
        if (!callback) {
            if (sending_ == Sending::Serial) SendNext();
            return true;
        }
        try {
            callback(args...);
        } catch (...) {
            if (sending_ == Sending::Serial) SendNext();
            throw;
        }
        if (sending_ == Sending::Serial) SendNext();
        return true;
    }
    size_t Count() const { return waiting_.size(); }
    void Clear() {
        waiting_.clear();
        sent_ = false;
    }

private:
    void SendNext() {
        if (sent_ || waiting_.empty()) return;
        sent_ = true;
        waiting_.front().send();
    }

    struct Waiting {
        Callback callback;
        std::function<void()> send;
    };
    Sending sending_;
    std::deque<Waiting> waiting_;
    bool sent_ = false;  // whether the oldest serial request has gone to the page
};

struct YG_Page {
    // Request names the page answers to.
    static constexpr const char* kShowInterstitial = "ShowInterstitial";
    static constexpr const char* kShowRewarded = "ShowRewarded";
    static constexpr const char* kRequestSaves = "RequestSaves";
    static constexpr const char* kSendSaves = "SendSaves";
    static constexpr const char* kRequestReview = "RequestReview";
    static constexpr const char* kSendAnalyticsEvent = "SendAnalyticsEvent";
    static constexpr const char* kGetLeaderboard = "GetLeaderboard";
    static constexpr const char* kSetLeaderboardScore = "SetLeaderboardScore";
    static constexpr const char* kSignIn = "SignIn";

    // nullptr disconnects. Not owned.
    static void Connect(PageTransport* transport);
    static bool connected() { return transport_ != nullptr; }
    static void Send(std::string_view request, const std::vector<std::string>& arguments = {});

    // One message from the page: the bridge object it names (named after its class), the
    // handler and the argument text. Unknown names and malformed arguments are logged and
    // ignored; the answer says whether a handler ran.
    static bool Receive(std::string_view objectName, std::string_view handlerName,
                        std::string_view argument);

private:
    static inline PageTransport* transport_ = nullptr;
};

class YG_Sdk : public engine::Component {
public:
    static bool available() { return _sdkInitialized; }
    static const std::string& GetLanguage() { return _receivedLanguage; }

    static void HTML_OnSdkInitChecked(int32_t initialized);
    static void HTML_OnLanguageReceived(std::string language);

    static void ResetForTests();

private:
    static inline bool _sdkInitialized = false;
    static inline std::string _receivedLanguage;
};

class YG_Ads : public engine::Component {
public:
    enum class InterstitialAction : int32_t { Opened = 0, Closed = 1, Failed = 2 };
    enum class RewardedAction : int32_t { Opened = 0, Closed = 1, Rewarded = 2, Failed = 3 };
    using OnInterstitialAction = std::function<void(InterstitialAction)>;
    using OnRewardedAction = std::function<void(RewardedAction)>;

    // Ads are shown one at a time: a request made while another is open waits for its
    // "Closed". Each handler gets the messages of its own ad, "Closed" last.
    static void ShowInterstitial(OnInterstitialAction onAction);
    static void ShowRewarded(OnRewardedAction onAction);

    // Exact names, letter case included; anything else is none.
    static std::optional<InterstitialAction> ParseInterstitialAction(std::string_view text);
    static std::optional<RewardedAction> ParseRewardedAction(std::string_view text);

    static void HTML_OnInterstitialAction(std::string_view actionTypeString);
    static void HTML_OnRewardedAction(std::string_view actionTypeString);

    static void ResetForTests();

private:
    using Sending = RequestSending;
    static inline PendingRequests<InterstitialAction> _onInterstitialAction{Sending::Serial};
    static inline PendingRequests<RewardedAction> _onRewardedAction{Sending::Serial};
};

class YG_Saves : public engine::Component {
public:
    static bool available() { return _playerInitialized; }

    // Each request goes out at once; the page's answers reach the callers in request order.
    static void RequestSaves(std::function<void(std::string)> onSavesDataReceived);
    static void SendSaves(const std::string& savesData, std::function<void(bool)> onSavesSent);

    static void HTML_OnPlayerInitChecked(int32_t initialized);
    static void HTML_OnSavesReceived(std::string savesData);
    static void HTML_OnSavesSent(int32_t success);

    static void ResetForTests();

private:
    using Sending = RequestSending;
    static inline bool _playerInitialized = false;
    static inline PendingRequests<std::string> _onSavesDataReceived{Sending::AtOnce};
    static inline PendingRequests<bool> _onSavesSent{Sending::AtOnce};
};

class YG_Review : public engine::Component {
public:
    // One dialog at a time, like the ads.
    static void Request(std::function<void()> onOpened, std::function<void()> onClosed);

    static void HTML_OnReviewOpened();
    static void HTML_OnReviewClosed();

    static void ResetForTests();

private:
    // Called with false when the dialog opens and with true when it closes.
    static inline PendingRequests<bool> _pending{RequestSending::Serial};
};

// The portal's own leaderboards: the page reads a board and the player's place on it, writes
// the player's score (it keeps the portal's limits), signs a guest in, and sends the players'
// pictures as they load.
class YG_Leaderboards : public engine::Component {
public:
    // Whether the player is signed in on the portal (a guest is not), as the page last said.
    static bool signedIn() { return _signedIn; }

    // Each read goes out at once; the page answers each, in order, with the board as JSON
    // ({"entries": [{"rank", "name", "score", "avatar"}...], "player": {...} or null}) or with
    // an error's code.
    static void GetLeaderboard(const std::string& key, int32_t top,
                               std::function<void(bool ok, std::string payload)> onAnswer);
    static void SetScore(const std::string& key, int32_t score);
    // One sign-in dialog at a time; the answer says whether the player is signed in after it.
    static void SignIn(std::function<void(bool signedIn)> onDone);

    static void HTML_OnSignedIn(int32_t signedIn);
    static void HTML_OnLeaderboardReceived(std::string json);
    static void HTML_OnLeaderboardFailed(std::string code);
    static void HTML_OnSignInDone(int32_t signedIn);
    // "url width height base64-RGBA", the picture of the avatar at that address.
    static void HTML_OnAvatarLoaded(std::string_view picture);

    // The Pictures name of the avatar at an address.
    static std::string AvatarPicture(std::string_view url);

    static void ResetForTests();

private:
    using Sending = RequestSending;
    static inline bool _signedIn = false;
    static inline PendingRequests<bool, std::string> _onLeaderboard{Sending::AtOnce};
    static inline PendingRequests<bool> _onSignIn{Sending::Serial};
};

class YG_Analytics : public engine::Component {
public:
    // Passes the event (its name and JSON data) to the Yandex Metrica counter.
    static void SendEvent(int32_t yandexMetricaCounterId, const std::string& eventName,
                          const std::string& eventData);
};

// Sits in the scene for the page's sake; it sends nothing.
class YG_GameReady : public engine::Component {};

// Clears the whole bridge and disconnects the page (tests).
void ResetBridgeForTests();

}  // namespace Vorn::YandexGames

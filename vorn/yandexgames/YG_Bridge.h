#pragma once

// The game's side of the portal page: requests go out through one transport, the page's
// messages come in through YG_Page::Receive and reach the HTML_On handlers. The bridge's state
// is static, so any code can use it without a reference to a component.
#include <cstdint>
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

struct YG_Page {
    // Request names the page answers to.
    static constexpr const char* kShowInterstitial = "ShowInterstitial";
    static constexpr const char* kShowRewarded = "ShowRewarded";
    static constexpr const char* kRequestSaves = "RequestSaves";
    static constexpr const char* kSendSaves = "SendSaves";
    static constexpr const char* kRequestReview = "RequestReview";
    static constexpr const char* kSendAnalyticsEvent = "SendAnalyticsEvent";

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

    // Each request replaces the pending handler of its kind.
    static void ShowInterstitial(OnInterstitialAction onAction);
    static void ShowRewarded(OnRewardedAction onAction);

    // Exact names, letter case included; anything else is none.
    static std::optional<InterstitialAction> ParseInterstitialAction(std::string_view text);
    static std::optional<RewardedAction> ParseRewardedAction(std::string_view text);

    static void HTML_OnInterstitialAction(std::string_view actionTypeString);
    static void HTML_OnRewardedAction(std::string_view actionTypeString);

    static void ResetForTests();

private:
    static inline OnInterstitialAction _onInterstitialAction;
    static inline OnRewardedAction _onRewardedAction;
};

class YG_Saves : public engine::Component {
public:
    static bool available() { return _playerInitialized; }

    static void RequestSaves(std::function<void(std::string)> onSavesDataReceived);
    static void SendSaves(const std::string& savesData, std::function<void(bool)> onSavesSent);

    static void HTML_OnPlayerInitChecked(int32_t initialized);
    static void HTML_OnSavesReceived(std::string savesData);
    static void HTML_OnSavesSent(int32_t success);

    static void ResetForTests();

private:
    static inline bool _playerInitialized = false;
    static inline std::function<void(std::string)> _onSavesDataReceived;
    static inline std::function<void(bool)> _onSavesSent;
};

class YG_Review : public engine::Component {
public:
    static void Request(std::function<void()> onOpened, std::function<void()> onClosed);

    static void HTML_OnReviewOpened();
    static void HTML_OnReviewClosed();

    static void ResetForTests();

private:
    static inline std::function<void()> _onOpened;
    static inline std::function<void()> _onClosed;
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

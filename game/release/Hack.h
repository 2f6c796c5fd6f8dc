#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "vorn/core/Initializable.h"
#include "vorn/ui/Info.h"

namespace game {

// Decides once per run whether the game runs in release mode: stored as on, forced by the
// scene, or a platform price whose leading number reaches hackPrice.
class Hack : public Vorn::Initializable {
public:
    static constexpr const char* kReleasedKey = "Released";
    // The platform's price text; absent or empty when no price is known.
    using PriceQuery = std::function<std::optional<std::string>()>;

    bool alwaysRelease = false;
    int32_t hackPrice = 0;
    // The price test writes its steps to the log only with this on (a development build).
    bool _debugLogs = false;
    engine::Handle<Vorn::Initializable> _priceSource;
    // The desktop has no price: it answers the empty text.
    PriceQuery _priceQuery = [] { return std::optional<std::string>(""); };

    static bool release() { return release_; }
    // Every later boot starts in release mode; this run stays as it is.
    static void SetRelease();

    void Initialize() override;

    // The price test on a price text, with its log lines when `log` is on.
    static bool PriceIsRelease(const std::optional<std::string>& price, int32_t hackPrice,
                               bool log = true);

    static void ResetForTests() { release_ = false; }

private:
    engine::Routine WaitForPrice();
    bool priceIsRelease() const {
        return PriceIsRelease(_priceQuery ? _priceQuery() : "", hackPrice, _debugLogs);
    }

    static inline bool release_ = false;
};

// Shows the warning object while ads are on and release mode is off.
class AdWarning_Info : public Vorn::Info {
public:
    engine::Handle<engine::SceneObject> _warning;

protected:
    void Subscribe() override;
    void Unsubscribe() override;
    void UpdateValue() override;
};

// Shows its own object while ads are on and release mode is off.
// Inside the ad warning: shows its notice only while an interstitial ad has been asked of the
// ad service and has not yet answered ("an ad will start in a moment"), for at most
// maxSeconds of real time, so a service that never answers does not leave it up.
class AdComing_Notice : public engine::Component {
public:
    engine::Handle<engine::SceneObject> notice;
    float maxSeconds = 4;

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    uint64_t request_ = 0;
    float pendingFor_ = 0;
};

class HackedAdIcon_Info : public Vorn::Info {
protected:
    void Subscribe() override;
    void Unsubscribe() override;
    void UpdateValue() override;
};

}  // namespace game

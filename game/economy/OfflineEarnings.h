#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/data/EconomySO.h"
#include "game/economy/Context.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

// Follows the real-time clock from the boot on, in the boot scene. It keeps the absence the
// clock measured at the end of the boot for the game scene, and the latest time it has seen,
// so time already counted (or a clock set back) is never counted again.
class OfflineClock : public engine::Component {
public:
    // Seconds added to the measured absence (a developer's option).
    double extraAwaySeconds = 0;

    // The absence measured at the end of this boot; given once, then nothing.
    static std::optional<double> TakeAwaySeconds();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnTimePassed(float time);

    bool booted_ = false;
    static std::optional<double> away_;
};

// Money earned while the game was closed: a share of the recent income for every second away,
// up to a cap, kept in the save until the player takes it from the window (or twice as much
// after a rewarded ad). It also measures the recent income, in game time.
class OfflineEarnings : public Context {
public:
    static OfflineEarnings* instance;

    const EconomySO* economy = nullptr;
    engine::SceneObject* window = nullptr;
    engine::Text* amountText = nullptr;
    // "×2 for an ad" shows only where an ad can be shown; the single collect then stands alone
    // in the middle.
    engine::SceneObject* doubleButton = nullptr;
    engine::RectTransform* collectButton = nullptr;
    // Shows a rewarded ad and answers once whether it was watched to the end. The ad manager
    // unless set.
    std::function<void(std::function<void(bool rewarded)>)> showRewarded;

    void Initialize() override;
    // The money waiting in the window.
    int32_t Pending() const;
    // Money per second the player earned lately.
    float IncomeRate() const { return rate_; }
    void Collect();
    void CollectDouble();
    // The window shows while something waits in it.
    void Show();

    // What an absence earns at that income: nothing below the minimum, at most the cap.
    static int32_t Earned(const EconomySO& economy, float incomePerSecond, double awaySeconds);

protected:
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnEarned(int32_t amount);
    void Pay(int64_t amount);
    void SavePending(int32_t amount);

    float rate_ = 0;
    double sampleSeconds_ = 0;
    int64_t sampleMoney_ = 0;
    bool paying_ = false;
    bool adOpen_ = false;
    std::optional<engine::Vec2> collectPlace_;
};

}  // namespace game

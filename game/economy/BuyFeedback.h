#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

// How a buy button tells the player what a press will do: its picture and price colour follow
// the balance (a price that cannot be paid looks so), a press it cannot pay shakes it and says
// how much gold is missing, and a purchase makes it pop. The animations run on real time, so
// they play in a paused game too.
class BuyFeedback : public engine::Component {
public:
    enum class State { Affordable, Unaffordable, Done };

    engine::Image* image = nullptr;
    engine::Text* priceText = nullptr;  // optional
    // "Not enough gold" and the sum missing, shown for a moment after a press it cannot pay;
    // optional, hidden at rest.
    engine::SceneObject* notice = nullptr;
    engine::Text* missingText = nullptr;
    std::string affordableSprite = "button_green";
    std::string unaffordableSprite = "button_locked";
    std::string doneSprite = "button_done";
    engine::Color priceColor{0.12f, 0.1f, 0.08f, 1};
    engine::Color unaffordablePriceColor{0.62f, 0.1f, 0.08f, 1};
    // What the button's owner says about the next purchase; unset, it always looks affordable.
    std::function<State()> state;

    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kShakeWidth = 14;  // canvas units, at the start of the shake
    static constexpr float kPopSeconds = 0.22f;
    static constexpr float kPopScale = 1.15f;  // at the top of the pop
    static constexpr float kNoticeSeconds = 1.6f;

    void Shake();
    // A press that cannot pay: the shake, and the notice with the gold still missing.
    void Short(int64_t missing);
    bool NoticeShown() const { return noticeLeft_ > 0; }
    void Pop();
    // Shows the state now instead of on the next frame.
    void UpdateLook();
    bool Shaking() const { return shakeLeft_ > 0; }
    bool Popping() const { return popLeft_ > 0; }
    State shown() const { return shown_; }

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Settle();
    void HideNotice();
    State shown_ = State::Affordable;
    float shakeLeft_ = 0;
    float popLeft_ = 0;
    float noticeLeft_ = 0;
    engine::Vec2 restPosition_{};
    bool resting_ = true;
};

// The balance on screen: a gain counts up to the new balance in a moment instead of jumping;
// a payment shows at once, so the counter never shows money the player no longer has.
class MoneyCounter : public engine::Component {
public:
    engine::Text* text = nullptr;
    static constexpr float kCountSeconds = 0.6f;

    // The first value is shown at once; later gains count up.
    void Show(int32_t balance);
    int32_t target() const { return target_; }
    int64_t shownValue() const { return int64_t(shown_); }

protected:
    void OnFrame() override;

private:
    void Write();
    bool started_ = false;
    int32_t target_ = 0;
    double shown_ = 0;
    double rate_ = 0;  // money per second while counting up
};

}  // namespace game

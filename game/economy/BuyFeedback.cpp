/*
 * Animates a buy button and a money label. Shake, Short and Pop start countdowns; OnFrame runs
 * them down, derives the offset and scale from the time left, and lets Settle put the button back
 * at rest. UpdateLook asks the state callback every frame, and its answer also decides whether the
 * notice may stay up. MoneyCounter works apart from this: Show sets a target and a rate, and its
 * own OnFrame moves the shown sum there.
 */
#include "game/economy/BuyFeedback.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/MoneyController.h"
#include "game/ui/LocalText.h"

namespace game {

void BuyFeedback::UpdateLook() {
    shown_ = state ? state() : State::Affordable;
    if (image) {
        const std::string& sprite = shown_ == State::Affordable     ? affordableSprite
                                    : shown_ == State::Unaffordable ? unaffordableSprite
                                                                    : doneSprite;
        if (image->sprite().name != sprite) image->sprite({sprite});
    }
    if (priceText)
        priceText->color(shown_ == State::Unaffordable ? unaffordablePriceColor : priceColor);
}

void BuyFeedback::Shake() {
    // A second shake during the first must not take the displaced position as the rest, or the
    // button would drift.
    if (resting_) restPosition_ = engine::RectTransform::Of(Object()).anchoredPosition();
    resting_ = false;
    shakeLeft_ = kShakeSeconds;
}

void BuyFeedback::Short(int64_t missing) {
    Shake();
    if (!notice) return;
    const auto sum = int32_t(std::clamp<int64_t>(missing, 0, INT32_MAX));
    if (missingText)
        missingText->text(FillIn(LocalText("gold_missing", "{missing} more"),
                                 {{"missing", MoneyController::FormatMoney(sum)}}));
    notice->SetActive(true);
    noticeLeft_ = kNoticeSeconds;
}

void BuyFeedback::Pop() {
    popLeft_ = kPopSeconds;
}

void BuyFeedback::OnFrame() {
    UpdateLook();
    if (shakeLeft_ <= 0 && popLeft_ <= 0 && noticeLeft_ <= 0) return;
    const float dt = float(GetEngine().Time().unscaledDeltaTime);
    if (noticeLeft_ > 0) {
        noticeLeft_ = std::max(0.0f, noticeLeft_ - dt);
        // A purchase made meanwhile, or the time run out, takes it away.
        if (noticeLeft_ <= 0 || shown_ != State::Unaffordable) HideNotice();
    }
    // The notice (1.6 s) outlasts the motion, so frames with only the notice left stop here.
    if (shakeLeft_ <= 0 && popLeft_ <= 0) return;
    if (shakeLeft_ > 0) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
        // Three swings that die away.
        const float t = 1 - shakeLeft_ / kShakeSeconds;
        // t runs from 0 to 1, so the sine makes three full periods; at t = 1/12 it peaks and x is
        // 14 * 11/12, about 12.8.
        const float x = kShakeWidth * (1 - t) * std::sin(t * 6 * engine::kPi);
        engine::RectTransform::Of(Object()).anchoredPosition(restPosition_ + engine::Vec2{x, 0});
    }
    if (popLeft_ > 0) {
        popLeft_ = std::max(0.0f, popLeft_ - dt);
        const float t = 1 - popLeft_ / kPopSeconds;
        const float s = 1 + (kPopScale - 1) * std::sin(t * engine::kPi);
        Object().LocalScale({s, s});
    }
    if (shakeLeft_ <= 0 && popLeft_ <= 0) Settle();
}

void BuyFeedback::OnDisabled() {
    shakeLeft_ = popLeft_ = 0;
    Settle();
    HideNotice();
}

void BuyFeedback::HideNotice() {
    noticeLeft_ = 0;
    if (notice && notice->ActiveSelf()) notice->SetActive(false);
}

void BuyFeedback::Settle() {
    if (!resting_) engine::RectTransform::Of(Object()).anchoredPosition(restPosition_);
    resting_ = true;
    Object().LocalScale({1, 1});
}

void MoneyCounter::Show(int32_t balance) {
    target_ = balance;
    // A payment during a count-up may still leave the balance above the shown sum: with 400 shown,
    // a fall from 1000 to 800 only lowers the target.
    if (!started_ || double(balance) <= shown_) {
        started_ = true;
        shown_ = balance;
        rate_ = 0;
    } else {
        // From 100 shown to a balance of 400 the rate is 300 / 0.6 = 500 per second.
        rate_ = (double(balance) - shown_) / kCountSeconds;
    }
    Write();
}

void MoneyCounter::OnFrame() {
    if (rate_ <= 0) return;
    shown_ = std::min(double(target_), shown_ + rate_ * GetEngine().Time().unscaledDeltaTime);
    if (shown_ >= double(target_)) rate_ = 0;
    Write();
}

void MoneyCounter::Write() {
    if (text) text->text(MoneyController::FormatMoney(int32_t(std::floor(shown_))));
}

}  // namespace game

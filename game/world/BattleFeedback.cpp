/*
 * Shows hits as sparks, damage numbers and coins, all taken from pools built once on the first
 * frame. Each damage event passes through OnHit, which filters it and wakes free slots; OnFrame
 * then ages, moves and fades the live ones and frees them when their time is up. An item's age is
 * the whole state of its slot: below zero it is free and its object inactive, otherwise it is
 * playing. Per-frame counters limit new sparks and numbers, and OnFrame resets them.
 */
#include "game/world/BattleFeedback.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/Unit.h"

namespace game {
namespace {

constexpr engine::Color kNumber{1.0f, 0.95f, 0.55f, 1};
constexpr engine::Color kShadow{0.15f, 0.05f, 0.02f, 1};

// Returns null when the pool is full, and the caller then drops the effect. The pointer stays
// valid because the pools do not grow after Build.
template <typename T>
T* FreeSlot(std::vector<T>& pool) {
    for (T& item : pool)
        if (item.age < 0) return &item;
    return nullptr;
}

template <typename T>
int Active(const std::vector<T>& pool) {
    return int(std::count_if(pool.begin(), pool.end(), [](const T& i) { return i.age >= 0; }));
}

// unused
std::string DamageText(float damage) {
    // Small blows keep their tenths, so a 3.6 does not read as a 4.
    if (damage < 10 && std::fabs(damage - std::round(damage)) > 0.05f) {
        const int tenths = int(std::lround(damage * 10));
        return "-" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    }
    return "-" + std::to_string(std::lround(damage));
}

}  // namespace

int BattleFeedback::ActiveSparks() const {
    return Active(sparks_);
}
int BattleFeedback::ActiveNumbers() const {
    return Active(numbers_);
}
int BattleFeedback::ActiveCoins() const {
    return Active(coins_);
}

// The texts come in pool order, which is not the order the hits landed in.
std::vector<std::string> BattleFeedback::NumberTexts() const {
    std::vector<std::string> texts;
    for (const Number& n : numbers_)
        if (n.age >= 0) texts.push_back(n.text->text());
    return texts;
}

void BattleFeedback::OnFirstFrame() {
    Build();
    // The name is the handle under which OnDestroyed removes this listener, so both strings must
    // match. Subscribing after Build means the pools exist by the first hit.
    Unit::onDamaged.Add(this, "BattleFeedback",
                        [this](Unit& u, float damage, bool died) { OnHit(u, damage, died); });
}

void BattleFeedback::OnDestroyed() {
    Unit::onDamaged.Remove(this, "BattleFeedback");
}

void BattleFeedback::Build() {
    if (built_) return;
    // Set before anything is created, so a second call cannot double the pools.
    built_ = true;
    auto& engine = GetEngine();
    if (worldParent)
        for (int i = 0; i < sparks; ++i) {
            auto& o = engine.CreateObject("Spark", worldParent);
            auto& art = o.AddComponent<engine::SpriteRenderer>(engine::Sprite{"spark"});
            art.sortingOrder(20000);  // over the units
            o.SetActive(false);
            sparks_.push_back({&o, &art, -1});
        }
    // Sparks need only worldParent; without an overlay the number and coin pools stay empty.
    if (!overlay) return;
    for (int i = 0; i < numbers; ++i) {
        auto& o = engine.CreateObject("DamageNumber", &overlay->Object());
        auto& rect = engine::RectTransform::Of(o);
        // Both anchors sit on one corner, so a point from ToCanvas can be used directly as the
        // anchored position.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSize({200, 60});
        // The shadow is on the parent and the bright text on its child, so moving or hiding the
        // parent handles both.
        auto& shadow = o.AddComponent<engine::Text>("");
        shadow.fontSize(44);
        shadow.color(kShadow);
        auto& front = engine.CreateObject("Text", &o);
        auto& frontRect = engine::RectTransform::Of(front);
        // Stretched anchors with a zero size delta give the child the parent's size; the offset
        // then leaves the shadow showing to the lower right.
        frontRect.SetAnchors({0, 0}, {1, 1});
        frontRect.sizeDelta({0, 0});
        frontRect.anchoredPosition({-3, 3});
        auto& text = front.AddComponent<engine::Text>("");
        text.fontSize(44);
        text.color(kNumber);
        o.SetActive(false);
        numbers_.push_back({&rect, &text, &shadow, {}, -1});
    }
    for (int i = 0; i < coins; ++i) {
        auto& o = engine.CreateObject("KillCoin", &overlay->Object());
        auto& rect = engine::RectTransform::Of(o);
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSize({64, 64});
        auto& image = o.AddComponent<engine::Image>(engine::Sprite{"coin"});
        // A flying coin must not catch presses meant for the interface under it.
        image.raycastTarget(false);
        o.SetActive(false);
        coins_.push_back({&rect, &image, {}, -1});
    }
}

float BattleFeedback::Jitter(float range) {
    // The unsigned arithmetic wraps on overflow, as the generator needs. The top 24 bits become a
    // fraction from 0 up to but not including 1, then a value from -range up to just below range:
    // a fraction of 0.75 with range 0.08 gives 0.04.
    seed_ = seed_ * 1664525u + 1013904223u;
    return (float(seed_ >> 8) / float(1 << 24) * 2 - 1) * range;
}

bool BattleFeedback::Visible(engine::Vec2 world) const {
    if (!camera) return false;
    const engine::Vec2 v = camera->WorldToViewport(world);
    return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

// Needs both overlay and camera; OnHit checks them before any call gets here.
engine::Vec2 BattleFeedback::ToCanvas(engine::Vec2 world) const {
    return overlay->ScreenToCanvas(camera->WorldToScreen(world));
}

void BattleFeedback::OnHit(Unit& unit, float damage, bool died) {
    if (!camera || !unit.Object().ActiveInHierarchy()) return;
    const engine::Vec2 at = unit.WorldPosition();
    const engine::Vec2 chest = at + engine::Vec2{0, 0.3f};
    // The chest point decides for the whole hit: when it is off screen there is no spark, number
    // or coin.
    if (!Visible(chest)) return;
    if (sparksThisFrame_ < sparksPerFrame)
        if (Spark* s = FreeSlot(sparks_)) {
            // Counted only when a slot was found, so a full pool does not use up the frame's
            // allowance.
            ++sparksThisFrame_;
            s->age = 0;
            s->object->Position(chest + engine::Vec2{Jitter(0.08f), Jitter(0.08f)});
            s->object->LocalScale({0.6f, 0.6f});
            s->object->SetActive(true);
        }
    // Hits on allies end here, with a spark at most.
    if (!overlay || unit.isAlly) return;
    if (damage > 0) ShowNumber(at, damage);
    if (died && coinTarget)
        if (Coin* c = FreeSlot(coins_)) {
            c->age = 0;
            c->from = ToCanvas(chest);
            c->rect->anchoredPosition(c->from);
            c->rect->Object().SetActive(true);
        }
}

void BattleFeedback::ShowNumber(engine::Vec2 at, float damage) {
    const engine::Vec2 spot = ToCanvas(at + engine::Vec2{0, 0.6f});
    Number* join = nullptr;
    // Squared distances avoid a root: 90 units become 8100. The limit shrinks with each match, so
    // the nearest young number wins. Distance is measured from where a number started, not from
    // where it has risen to.
    float nearest = mergeDistance * mergeDistance;
    for (Number& n : numbers_)
        if (n.age >= 0 && n.age < mergeSeconds && (n.from - spot).SqrLength() <= nearest)
            join = &n, nearest = (n.from - spot).SqrLength();
    if (join) {
        // The age is left alone, so a steady stream of hits cannot keep one number alive; after
        // mergeSeconds a new one starts. The raw total is kept and formatted again, so 3.6 and 4.5
        // show "-8.1" without adding up rounding errors.
        join->total += damage;
        join->text->text(DamageText(join->total));
        join->shadow->text(join->text->text());
    } else if (numbersThisFrame_ < numbersPerFrame) {
        if (Number* n = FreeSlot(numbers_)) {
            // Only new numbers count against the frame's limit; joined hits do not.
            ++numbersThisFrame_;
            n->age = 0;
            n->total = damage;
            n->from = ToCanvas(at + engine::Vec2{Jitter(0.1f), 0.6f});
            n->text->text(DamageText(damage));
            n->shadow->text(n->text->text());
            n->rect->anchoredPosition(n->from);
            n->rect->Object().SetActive(true);
        }
    }
}

void BattleFeedback::OnFrame() {
    sparksThisFrame_ = numbersThisFrame_ = 0;
    const float dt = float(GetEngine().Time().deltaTime);
    for (Spark& s : sparks_) {
        if (s.age < 0) continue;
        s.age += dt;
        const float t = s.age / sparkLife;
        if (t >= 1) {
            s.age = -1;
            s.object->SetActive(false);
            continue;
        }
        const float k = 0.6f + 0.8f * t;
        s.object->LocalScale({k, k});
        // The fade starts slowly: halfway through its life a spark is still 75% opaque.
        s.art->color({1, 1, 1, 1 - t * t});
    }
    for (Number& n : numbers_) {
        if (n.age < 0) continue;
        n.age += dt;
        const float t = n.age / numberLife;
        if (t >= 1) {
            n.age = -1;
            n.rect->Object().SetActive(false);
            continue;
        }
        // The rise slows towards its end: of the 90 units, 67.5 are covered by half the life.
        n.rect->anchoredPosition(n.from + engine::Vec2{0, 90 * (1 - (1 - t) * (1 - t))});
        // Fully opaque for the first 60% of the life, then a straight fade: at 0.8 the alpha is
        // 0.5.
        const float a = t < 0.6f ? 1 : 1 - (t - 0.6f) / 0.4f;
        n.text->color({kNumber.r, kNumber.g, kNumber.b, a});
        n.shadow->color({kShadow.r, kShadow.g, kShadow.b, a});
    }
    // Where the money counter is, asked only while a coin flies (it walks the interface).
    std::optional<engine::Vec2> to;
    for (Coin& c : coins_) {
        if (c.age < 0) continue;
        // overlay needs no check, since coins exist only if Build found one. The target is read
        // once per frame and shared by the coins, so they follow a counter that moves.
        if (!to)
            to = coinTarget ? overlay->ScreenToCanvas(coinTarget->ScreenRect().center())
                            : engine::Vec2{};
        c.age += dt;
        const float t = c.age / coinFlight;
        if (t >= 1) {
            c.age = -1;
            c.rect->Object().SetActive(false);
            continue;
        }
        // Up first, then quickly to the money: a short hop and a fast fall into the counter.
        const float e = t * t;
        // At half the flight the coin has covered a quarter of the way and is at the full 140
        // units of the hop; at the end the sine is back near zero, so it lands on the target.
        const engine::Vec2 p =
            c.from + (*to - c.from) * e + engine::Vec2{0, 140 * std::sin(t * 3.14159f)};
        c.rect->anchoredPosition(p);
        const float k = 1 - 0.35f * t;
        c.rect->Object().LocalScale({k, k});
    }
}

}  // namespace game

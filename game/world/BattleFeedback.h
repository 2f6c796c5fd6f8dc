#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class SceneObject;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

class Unit;

// What the player sees of the blows: a spark where a hit lands, the damage rising from the
// enemies the orcs strike, and a coin flying from a killed enemy to the money. Only what the
// camera shows, from small fixed pools (a crowded fight drops the extra ones), and with a
// random generator of its own, so the battle runs the same with it as without it. Blows that
// land close together in time and place add up in one number: a melee on a boss stacked
// "-68-75-75" into one unreadable cluster.
class BattleFeedback : public engine::Component {
public:
    engine::Camera* camera = nullptr;
    engine::SceneObject* worldParent = nullptr;   // holds the sparks
    engine::RectTransform* overlay = nullptr;     // fills the canvas: numbers and coins
    engine::RectTransform* coinTarget = nullptr;  // where the coins fly: the money's coin
    int sparks = 24, numbers = 12, coins = 10;
    float sparkLife = 0.25f, numberLife = 0.8f, coinFlight = 0.65f;
    // New ones a frame at most, so a crowd's hundreds of hits stay a few.
    int sparksPerFrame = 3, numbersPerFrame = 2;
    // A hit within this distance (canvas units) of where a number this young rose from adds
    // to it.
    float mergeSeconds = 0.35f, mergeDistance = 90;

    // Living effects, for tests.
    int ActiveSparks() const;
    int ActiveNumbers() const;
    int ActiveCoins() const;
    // The texts of the living numbers, for tests.
    std::vector<std::string> NumberTexts() const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    struct Spark {
        engine::SceneObject* object = nullptr;
        engine::SpriteRenderer* art = nullptr;
        float age = -1;  // below 0: free
    };
    struct Number {
        engine::RectTransform* rect = nullptr;
        engine::Text* text = nullptr;
        engine::Text* shadow = nullptr;
        engine::Vec2 from;  // canvas units
        float age = -1;
        float total = 0;  // the damage it shows
    };
    struct Coin {
        engine::RectTransform* rect = nullptr;
        engine::Image* image = nullptr;
        engine::Vec2 from;
        float age = -1;
    };

    void Build();
    void OnHit(Unit& unit, float damage, bool died);
    // A new number where the blow landed, or the blow added to a young one beside it.
    void ShowNumber(engine::Vec2 at, float damage);
    bool Visible(engine::Vec2 world) const;
    engine::Vec2 ToCanvas(engine::Vec2 world) const;
    float Jitter(float range);

    std::vector<Spark> sparks_;
    std::vector<Number> numbers_;
    std::vector<Coin> coins_;
    int sparksThisFrame_ = 0, numbersThisFrame_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
    bool built_ = false;
};

}  // namespace game

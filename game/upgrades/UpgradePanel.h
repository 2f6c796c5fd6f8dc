#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Template.h"
#include "game/data/UpgradesSO.h"
#include "vorn/ui/ButtonHandler.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class UpgradesContext;
class UpgradeBuyButton;
class WaveManager;

// Builds one row per upgrade entry.
class UpgradesManager : public engine::Component {
public:
    engine::Template rowTemplate;
    // Where the wave-rate row reads the interval it shortens; none: that row shows no interval.
    const WaveManager* waveManager = nullptr;
    void Initialize(const UpgradesContext& data);
};

// What one upgrade level does, as the rows show it: "+4 → +6" before the next level and "+70"
// at the last one. The wave rate shows the wave interval, which every level shortens.
struct UpgradeEffect {
    // A number with at most two decimals, signed when `sign` is on: "+4", "+0.08", "18.5".
    static std::string Number(float value, bool sign);
    // The value part of the effect text; `waveInterval` is the interval now (for "spawnRate").
    static std::string Value(const Parameter& parameter, float waveInterval);
    // The level line, from its pattern with "{level}" and "{max}".
    static std::string Level(std::string pattern, const Parameter& parameter);
    // `pattern` with every "{name}" replaced by `value`.
    static std::string Fill(std::string pattern, const std::string& name, const std::string& value);
};

// One row of the panel: the entry's name and description in the current language, its level,
// what the next level does, its picture and buy button. The name's key is the entry's name;
// the description's and the effect's keys add "_desc" and "_effect" to it.
class UpgradeView : public engine::Component {
public:
    const UpgradeEntryData* upgradeEntryData = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* descriptionText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* effectText = nullptr;
    UpgradeBuyButton* upgradeButton = nullptr;
    engine::Image* image = nullptr;
    const WaveManager* waveManager = nullptr;
    std::string parameterKey;

    void Initialize(const UpgradeEntryData& data);
    // Shows the level and the effect again (after an upgrade or a language change).
    void Refresh();

protected:
    void OnDestroyed() override;

private:
    void OnUpgrade(float) { Refresh(); }
    bool subscribed_ = false;
};

// Shows the price of the next level and buys it. At the last level it shows "MAX" and buys
// nothing; a row whose parameter is unknown cannot be pressed. With a BuyFeedback on its
// object, a price the balance cannot pay looks so and shakes the button when pressed.
class UpgradeBuyButton : public Vorn::ButtonHandler {
public:
    static constexpr const char* kMax = "MAX";
    // Raised after every level bought.
    static inline engine::Event<> onUpgradeBought;

    engine::Text* priceText = nullptr;
    std::string parameterKey;
    int32_t price = 0;

    void Initialize(const std::string& name);
    void OnClick() override;
    bool AtMax() const;
    // The price, or "MAX" in the current language at the last level.
    void UpdateText();

protected:
    void OnDestroyed() override;

private:
    void Parameter_OnUpgrade(float obj);
};

// Opens and closes the lower panel with a scale animation.
class LowerWindowAnimation : public engine::Component {
public:
    engine::RectTransform* rect = nullptr;
    engine::Canvas* canvas = nullptr;
    bool isPlaying = false;

    void Appear();
    void Disappear();
};

// Marks the button that opens the panel while some upgrade can be bought: a badge on it that
// beats, so a player who has never opened the panel sees where the gold can go.
class UpgradesBadge : public engine::Component {
public:
    const UpgradesContext* upgrades = nullptr;
    engine::SceneObject* badge = nullptr;
    static constexpr float kBeatSeconds = 1.0f;

    // Whether some entry's next level is for sale at a price the balance pays.
    static bool AnyAffordable(const UpgradesContext& upgrades);

protected:
    void OnFrame() override;

private:
    double beat_ = 0;
};

class OpenLowerWindow : public Vorn::ButtonHandler {
public:
    LowerWindowAnimation* anim = nullptr;
    void OnClick() override {
        if (anim) anim->Appear();
    }
};

class CloseLowerWindow : public Vorn::ButtonHandler {
public:
    LowerWindowAnimation* anim = nullptr;
    void OnClick() override {
        if (anim) anim->Disappear();
    }
};

class ClickerButton : public Vorn::ButtonHandler {
public:
    static inline engine::Event<> OnClicked;
    void OnClick() override { OnClicked.Invoke(); }
};

// Hides some objects and shows others.
class EnableObject : public Vorn::ButtonHandler {
public:
    std::vector<engine::SceneObject*> objectsToEnable;
    std::vector<engine::SceneObject*> objectsToDisable;
    void OnClick() override;
};

}  // namespace game

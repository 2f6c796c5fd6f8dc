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

// Builds one row per upgrade entry.
class UpgradesManager : public engine::Component {
public:
    engine::Template rowTemplate;
    void Initialize(const UpgradesContext& data);
};

// One row of the panel: the entry's name, picture and buy button.
class UpgradeView : public engine::Component {
public:
    const UpgradeEntryData* upgradeEntryData = nullptr;
    engine::Text* nameText = nullptr;
    UpgradeBuyButton* upgradeButton = nullptr;
    engine::Image* image = nullptr;
    std::string parameterKey;

    void Initialize(const UpgradeEntryData& data);
};

// Shows the price of the next level and buys it. At the last level it shows "MAX" and buys
// nothing; a row whose parameter is unknown cannot be pressed.
class UpgradeBuyButton : public Vorn::ButtonHandler {
public:
    static constexpr const char* kMax = "MAX";

    engine::Text* priceText = nullptr;
    std::string parameterKey;
    int32_t price = 0;

    void Initialize(const std::string& name);
    void OnClick() override;
    bool AtMax() const;

protected:
    void OnDestroyed() override;

private:
    void Parameter_OnUpgrade(float obj);
    void UpdateText();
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

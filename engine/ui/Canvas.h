#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

// A surface the interface is drawn on: its object's rect and everything below it, down to the
// next canvas. A root canvas (on a rect without a parent rect) fills the screen and sets the
// units of its tree; a canvas lower down (a panel's own) takes its units from the root.
// Switching the component off hides its tree and that of every canvas below it: nothing there
// is drawn or hit. Canvases with a higher sortingOrder are drawn above the others; at equal
// orders, a canvas below another is drawn above it, and otherwise the later one in the
// hierarchy is.
class Canvas : public Component {
public:
    enum class ScaleMode {
        ConstantPixelSize,    // scaleFactor screen pixels per unit
        ScaleWithScreenSize,  // the reference resolution fitted to the screen by screenMatchMode
    };
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  // a blend of width and height fit by matchWidthOrHeight
        Shrink,              // the reference fits inside the screen (the smaller fit)
        Expand,              // the reference covers the screen (the larger fit)
    };

    // A setting that counts its changes, so sizes worked out from the scale stay valid until
    // one of them really changes. Reads and writes like a plain field.
    template <typename T>
    class Setting {
    public:
        Setting(T v) : value_(v) {}  // NOLINT: assigned and read as a plain value
        Setting& operator=(T v) {
            // By bits, so a zero changing sign still counts.
            if (std::memcmp(&value_, &v, sizeof v) != 0) ++settingsVersion_;
            value_ = v;
            return *this;
        }
        operator T() const { return value_; }  // NOLINT
        const T& get() const { return value_; }

    private:
        T value_;
    };
    // Changes with every setting of any canvas.
    static uint64_t SettingsVersion() { return settingsVersion_; }

    // Screen pixels per canvas unit of this canvas's tree.
    float ScaleFactor() const;
    // The root canvas of this one's tree (itself for a root).
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    // Enabled and active, and every canvas above it enabled.
    bool IsDrawn() const;

    // The live canvases of an engine, in no particular order.
    static std::vector<Canvas*> All(const Engine& engine);

    Setting<ScaleMode> uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Setting<Vec2> referenceResolution = Vec2{1080, 1920};
    Setting<ScreenMatchMode> screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Setting<float> matchWidthOrHeight =
        0.0f;                           // 0 fits the width, 1 the height; blended geometrically
    Setting<float> scaleFactor = 1.0f;  // for ConstantPixelSize
    int sortingOrder = 0;

    ~Canvas() override;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    // Every rect asks for the scale at every size it works out; the walk up to the root and the
    // blend are only redone when the scene's structure, the screen or the settings change.
    struct Cached {
        uint64_t structureVersion = 0;
        Canvas* root = nullptr;
        int screenW = -1, screenH = -1;
        uint64_t settingsVersion = 0;
        float value = 0;
        bool valueKnown = false;
    };
    static inline uint64_t settingsVersion_ = 1;
    float ComputeScaleFactor() const;
    mutable Cached cached_;
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class SceneObject;
class UiPath;
}  // namespace engine

namespace game {

class ScrollCamera;

// Lays the game out for the screen's shape. Upright, the field is on top, under a bar with the
// money and the stage, and the base below it; wide, the base is a column on the left under
// that bar, and the field fills the rest. The field is the world camera's viewport,
// zoomed so the stages' band fills its height (or a stage most of its width), and the base
// grows taller rather than leave bare ground at a tall screen's sides.
class ScreenLayout : public engine::Component {
public:
    // Interface units: the base is kBaseWidth wide and at least kBaseHeight high.
    static constexpr float kBaseWidth = 1080;
    static constexpr float kBaseHeight = 960;
    static constexpr float kTopBar = 130;
    // Upright: the least field height, and the widest field before the base grows instead.
    static constexpr float kFieldMinHeight = 700;
    static constexpr float kFieldMaxAspect = 0.8f;
    // Wide: the base column's largest share of the screen's width, and the ground it keeps
    // above the base's least height (none: a phone on its side, 360 to 390 px high, shows the
    // base at the size it has upright, where a thumb can hit its buttons).
    static constexpr float kColumnShare = 0.45f;
    static constexpr float kColumnSpare = 0;

    struct Frame {
        bool landscape = false;
        float scale = 1;  // screen pixels per interface unit
        // In interface units from the screen's bottom-left.
        engine::Vec2 screen;
        engine::Rect base, topBar, field;
        float orthographicSize = 5;
    };
    // `bandHalfHeight`: half the height of the world band the field must show;
    // `minHalfWidth`: the least half width of world it shows.
    static Frame Compute(engine::Vec2 screenPixels, float bandHalfHeight, float minHalfWidth);

    // A walker path: its points near the barracks, measured from the base's bottom edge (the
    // walkers' parent's x), and its last point, the portal, in the walkers' own space.
    struct PathSetup {
        engine::UiPath* path = nullptr;
        std::vector<engine::Vec2> fromBottom;
        engine::Vec2 portal;
    };

    // Set in the scene.
    engine::Canvas* canvas = nullptr;           // the root canvas
    engine::RectTransform* base = nullptr;      // the base panel
    engine::RectTransform* backdrop = nullptr;  // ground behind the base, edge to edge
    engine::RectTransform* topBar = nullptr;
    engine::RectTransform* stageBar = nullptr;  // in the top bar, right of the money
    engine::RectTransform* walkers = nullptr;   // the walkers' parent, inside the base
    float walkersBelowTop = 540;                // its origin, measured from the base's top
    std::vector<PathSetup> paths;
    engine::Camera* camera = nullptr;
    engine::SceneObject* cameraRig = nullptr;  // the camera's parent: its height frames the band
    ScrollCamera* scroll = nullptr;
    float bandBottom = 0.6f, bandTop = 5.4f;   // world heights the field shows
    float fieldLeft = -3.6f, fieldRight = 50;  // world x of the drawn field's ends
    float minHalfWidth = 2.0f;
    // Windows sized otherwise wide than upright: a wide screen has room across, not up, so
    // their rows can take longer lines in larger type.
    struct WindowSizes {
        engine::RectTransform* rect = nullptr;
        engine::Vec2 upright, wide;
    };
    std::vector<WindowSizes> windows;

    const Frame& Current() const { return frame_; }
    // Lays out for the present screen now (done each frame the screen's size changes).
    void Apply();

protected:
    void OnFrame() override;

private:
    Frame frame_;
    engine::Vec2 laidOutFor_{-1, -1};
};

}  // namespace game

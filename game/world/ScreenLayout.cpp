/*
 * Splits the screen into base, top bar and field, and fits the interface and the world camera to
 * them. Compute is pure arithmetic and yields a Frame; Apply pushes that Frame into whichever
 * scene objects are set. OnFrame calls Apply when the screen size differs from the last one used,
 * which the starting value of -1 makes true at first.
 */
#include "game/world/ScreenLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPath.h"
#include "game/ui/OrientationLayout.h"
#include "game/world/ScrollCamera.h"

namespace game {
namespace {

// Places a rect given in canvas units from the screen's bottom-left.
void Place(engine::RectTransform* r, const engine::Rect& at) {
    if (!r) return;
    r->SetAnchors({0, 0}, {0, 0});
    r->pivot({0.5f, 0.5f});
    r->anchoredPosition(at.center());
    r->SetSize(at.size());
}

}  // namespace

ScreenLayout::Frame ScreenLayout::Compute(engine::Vec2 screenPixels, float bandHalfHeight,
                                          float minHalfWidth) {
    Frame f;
    const float W = std::max(1.0f, screenPixels.x), H = std::max(1.0f, screenPixels.y);
    f.landscape = IsLandscape({W, H});
    if (f.landscape) {
        // The tighter of width and height decides. At 1920 x 1080 the width gives 0.45 * 1920 /
        // 1080 = 0.8 and the height 1080 / 1090 = 0.99, so the scale is 0.8 and the screen 2400 x
        // 1350 units.
        f.scale =
            std::min(kColumnShare * W / kBaseWidth, H / (kTopBar + kBaseHeight + kColumnSpare));
        f.screen = {W / f.scale, H / f.scale};
        const float baseHeight = f.screen.y - kTopBar;
        f.base = {0, 0, kBaseWidth, baseHeight};
        f.topBar = {0, baseHeight, kBaseWidth, kTopBar};
        f.field = {kBaseWidth, 0, f.screen.x - kBaseWidth, f.screen.y};
    } else {
        f.scale = std::min(W / kBaseWidth, H / (kTopBar + kBaseHeight + kFieldMinHeight));
        f.screen = {W / f.scale, H / f.scale};
        // The field takes the height left over, up to its cap. At 1080 x 2600 the scale is 1 and
        // 1510 units are left, but the cap is 1080 / 0.8 = 1350, so the base grows from 960 to
        // 1120.
        const float fieldHeight =
            std::min(f.screen.y - kTopBar - kBaseHeight, f.screen.x / kFieldMaxAspect);
        const float baseHeight = f.screen.y - kTopBar - fieldHeight;
        f.base = {(f.screen.x - kBaseWidth) / 2, 0, kBaseWidth, baseHeight};
        f.field = {0, baseHeight, f.screen.x, fieldHeight};
        f.topBar = {0, f.screen.y - kTopBar, f.screen.x, kTopBar};
    }
    const float fieldAspect = f.field.height > 0 ? f.field.width / f.field.height : 1;
    // The size is half the view's height, and half its width is size * aspect. With a band half
    // height of 2.4, a least half width of 2 and an aspect of 0.8, the width needs 2 / 0.8 = 2.5
    // and wins.
    f.orthographicSize = std::max(bandHalfHeight, minHalfWidth / fieldAspect);
    return f;
}

void ScreenLayout::OnFrame() {
    if (engine::Screen::size() != laidOutFor_) Apply();
}

void ScreenLayout::Apply() {
    laidOutFor_ = engine::Screen::size();
    frame_ = Compute(laidOutFor_, (bandTop - bandBottom) / 2, minHalfWidth);
    const Frame& f = frame_;
    if (canvas) {
        canvas->uiScaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
        canvas->scaleFactor = f.scale;
    }
    Place(base, f.base);
    Place(backdrop, f.landscape ? f.base : engine::Rect{0, 0, f.screen.x, f.base.height});
    Place(topBar, f.topBar);
    for (const WindowSizes& w : windows)
        if (w.rect) w.rect->SetSize(f.landscape ? w.wide : w.upright);
    if (stageBar) {
        const engine::Vec2 size = stageBar->sizeDelta();
        // In the top bar, right of the money (and clear of the buttons at the screen's top
        // right); wide, the bar is the base column's, so the field keeps its whole height.
        const float x = f.topBar.x + 625;
        const float y = f.topBar.y + kTopBar / 2;
        Place(stageBar, {x - size.x / 2, y - size.y / 2, size.x, size.y});
    }
    if (walkers) {
        // The walkers' origin hangs from the base's top, while the path points are measured from
        // its bottom, so y is taken off them. In a base 960 high y is 420, and a point at 100
        // becomes -320. The portal is already in the walkers' space and goes in unshifted.
        const float y = f.base.height - walkersBelowTop;
        walkers->anchoredPosition({walkers->anchoredPosition().x, y});
        for (const PathSetup& p : paths) {
            if (!p.path) continue;
            std::vector<engine::Vec2> points;
            for (engine::Vec2 q : p.fromBottom) points.push_back({q.x, q.y - y});
            points.push_back(p.portal);
            p.path->localPoints = std::move(points);
        }
    }
    const float fieldAspect = f.field.height > 0 ? f.field.width / f.field.height : 1;
    if (camera) {
        camera->viewport = {f.field.x / f.screen.x, f.field.y / f.screen.y,
                            f.field.width / f.screen.x, f.field.height / f.screen.y};
        camera->orthographicSize = f.orthographicSize;
    }
    if (cameraRig) cameraRig->Position({0, (bandBottom + bandTop) / 2});
    if (scroll) {
        const float half = f.orthographicSize * fieldAspect;
        // The camera's centre stops half a view short of each end. If the view is wider than the
        // field, left passes right, and both limits become the middle so the view stays put.
        const float left = fieldLeft + half, right = fieldRight - half;
        scroll->horizontalLimits = left <= right ? engine::Vec2{left, right}
                                                 : engine::Vec2{(fieldLeft + fieldRight) / 2,
                                                                (fieldLeft + fieldRight) / 2};
    }
}

}  // namespace game

/*
 * Draws small UI scenes into an offscreen 64 by 48 target and checks the pixels read back. The
 * fixture sets up a blue camera and a canvas measured in pixels, and the tests hang rects under
 * that canvas. Render then builds a draw list from the scene, draws it and returns four bytes per
 * pixel for At to index. Screen size and main camera are shared state, so the destructor restores
 * the size and clears the camera.
 */
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class OffscreenTest : public testing_support::EngineFixture {
protected:
    // The initializers read the old size before the body replaces it.
    OffscreenTest() : savedW_(Screen::width()), savedH_(Screen::height()) {
        Screen::SetSize(kW, kH);
        auto& cam = Make("Main Camera");
        auto& camera = cam.AddComponent<Camera>(5.0f);
        camera.backgroundColor = {0, 0, 1, 1};
        Camera::main(&camera);
        auto& canvasObject = Make("canvas");
        RectTransform::Of(canvasObject);
        auto& canvas = canvasObject.AddComponent<Canvas>();
        canvas.uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;  // canvas units are pixels
        canvasRoot = &canvasObject;
    }
    ~OffscreenTest() override {
        Camera::main(nullptr);
        Screen::SetSize(savedW_, savedH_);
    }
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "the web build's SDL has no software renderer: it draws through WebGL "
                        "(the browser tests look at its frames)";
#endif
    }
    // A rect by its top-left corner and size in screen pixels.
    RectTransform& PixelRect(const std::string& name, int x, int y, int w, int h) {
        auto& r = RectTransform::Of(Make(name, canvasRoot));
        // Anchors and pivot all sit at the top-left corner, so the position is the offset of that
        // corner. Canvas y points up, hence the minus: y = 5 is placed at -5.
        r.SetAnchors({0, 1}, {0, 1});
        r.pivot({0, 1});
        r.anchoredPosition({float(x), -float(y)});
        r.sizeDelta({float(w), float(h)});
        return r;
    }
    std::vector<uint8_t> Render(int& w, int& h) {
        auto backend = SdlRenderBackend::CreateOffscreen(kW, kH);
        EXPECT_TRUE(backend);
        // Returning here leaves w and h at the caller's 0, so its size assertion stops the test
        // before At can index an empty vector.
        if (!backend) return {};
        FrameBuilder builder(GlyphAtlas::Shared());
        DrawList list;
        builder.Build(engine, list);
        backend->Draw(list, GlyphAtlas::Shared());
        return backend->ReadPixels(w, h);
    }
    // Rows are kW pixels of four bytes: pixel (10, 5) starts at byte (5 * 64 + 10) * 4 = 1320.
    static const uint8_t* At(const std::vector<uint8_t>& px, int x, int y) {
        return &px[(size_t(y) * kW + size_t(x)) * 4];
    }

    static constexpr int kW = 64, kH = 48;
    SceneObject* canvasRoot = nullptr;

private:
    int savedW_, savedH_;
};

TEST_F(OffscreenTest, DrawsARedQuadWhereItsRectIsOverTheCameraBackground) {
    PixelRect("quad", 10, 5, 20, 10).Object().AddComponent<Image>().color(Color::Red());
    int w = 0, h = 0;
    auto px = Render(w, h);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    struct Probe {
        int x, y;
        uint8_t r, b;
    };
    // The rect covers x 10 to 29 and y 5 to 14. The first three probes are two opposite corners
    // and an inner point; the other four lie one pixel beyond each side.
    for (Probe p :
         {Probe{10, 5, 255, 0}, Probe{29, 14, 255, 0}, Probe{20, 10, 255, 0}, Probe{9, 10, 0, 255},
          Probe{30, 10, 0, 255}, Probe{20, 4, 0, 255}, Probe{20, 15, 0, 255}}) {
        EXPECT_EQ(At(px, p.x, p.y)[0], p.r) << p.x << "," << p.y;
        EXPECT_EQ(At(px, p.x, p.y)[2], p.b) << p.x << "," << p.y;
        EXPECT_EQ(At(px, p.x, p.y)[3], 255);
    }
}

TEST_F(OffscreenTest, TextInksOnlyItsRectInItsColour) {
    if (!GlyphAtlas::Shared()) GTEST_SKIP() << "no font";
    auto& rect = PixelRect("label", 4, 10, 56, 28);
    auto& text = rect.Object().AddComponent<Text>("Şğ");
    text.fontSize(24);
    text.color({1, 1, 1, 1});
    int w = 0, h = 0;
    auto px = Render(w, h);
    ASSERT_EQ(w, kW);
    int inked = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= 4 && x < 60 && y >= 10 && y < 38;
            const bool ink = At(px, x, y)[0] > 128;  // white over blue
            if (ink) ++inked;
            EXPECT_FALSE(ink && !inside) << x << "," << y;
        }
    // Without a minimum, a frame with no text at all would pass the loop above.
    EXPECT_GT(inked, 40);
}

}  // namespace
}  // namespace engine

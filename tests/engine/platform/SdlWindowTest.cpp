// The SDL window on SDL's dummy video driver: where a mouse press and a finger land in the play
// area, with bars beside it and without. The events are pushed into SDL's own queue, so they
// pass SDL's renderer on their way as a real touch does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/DrawList.h"
#include "support/EngineFixture.h"

namespace {

class SdlWindowTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        if (!std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setVideoDriver_ = true;
        }
    }
    void TearDown() override {
        window.reset();
        if (setVideoDriver_) unsetenv("SDL_VIDEODRIVER");
        engine::Screen::SetSize(720, 1280);
    }

    // A window of this size after one frame drawn (the play area's viewport set, as in play).
    bool Open(int width, int height) {
        engine::WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.fillHost = true;  // no fitting to a display
        window = engine::SdlWindow::Open(settings);
        if (!window) return false;
        engine::DrawList list;
        list.width = engine::Screen::width();
        list.height = engine::Screen::height();
        window->Draw(list, nullptr);
        window->Present();
        window->PumpEvents(engine);
        size_ = {float(width), float(height)};
        return true;
    }

    // Presses and releases at a window point, by mouse or by finger; where the press landed.
    engine::Vec2 PressAt(float x, float y, bool finger) {
        for (Uint32 type : finger ? std::vector<Uint32>{SDL_FINGERDOWN, SDL_FINGERUP}
                                  : std::vector<Uint32>{SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            if (finger) {
                e.tfinger.touchId = 1;
                e.tfinger.fingerId = 7;
                e.tfinger.x = x / size_.x;
                e.tfinger.y = y / size_.y;
            } else {
                e.button.which = 0;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = int(x);
                e.button.y = int(y);
            }
            SDL_PushEvent(&e);
        }
        window->PumpEvents(engine);
        Frames(1);
        return engine::PointerInput::Of(engine).downPosition();
    }

    std::unique_ptr<engine::SdlWindow> window;

private:
    engine::Vec2 size_;
    bool setVideoDriver_ = false;
};

TEST_F(SdlWindowTest, MouseAndFingerLandOnTheSamePlayAreaPoint) {
    struct Case {
        const char* name;
        int width, height;
        int playWidth, playHeight;  // what is left after the bars
    };
    for (const Case& c :
         {Case{"a phone's landscape screen, filled", 844, 390, 844, 390},
          Case{"a tall phone upright, filled", 360, 900, 360, 900},
          Case{"wider than the play area: bars left and right", 1000, 200, 500, 200},
          Case{"taller than the play area: bars above and below", 200, 1000, 200, 500}}) {
        SCOPED_TRACE(c.name);
        if (!Open(c.width, c.height)) GTEST_SKIP() << "no SDL video here";
        ASSERT_EQ(engine::Screen::width(), c.playWidth);
        ASSERT_EQ(engine::Screen::height(), c.playHeight);
        const float barX = float(c.width - c.playWidth) / 2;
        const float barY = float(c.height - c.playHeight) / 2;
        // The play area's corners and middle, and a point a little inside each edge.
        for (auto [px, py] :
             std::vector<std::pair<float, float>>{{4, 4},
                                                  {float(c.playWidth) / 2, float(c.playHeight) / 2},
                                                  {float(c.playWidth) - 4, float(c.playHeight) - 4},
                                                  {12, float(c.playHeight) / 3}}) {
            SCOPED_TRACE(std::to_string(px) + "," + std::to_string(py));
            const engine::Vec2 mouse = PressAt(barX + px, barY + py, false);
            const engine::Vec2 finger = PressAt(barX + px, barY + py, true);
            EXPECT_NEAR(mouse.x, px, 1);
            EXPECT_NEAR(mouse.y, py, 1);
            EXPECT_NEAR(finger.x, px, 1);
            EXPECT_NEAR(finger.y, py, 1);
        }
        window.reset();
    }
}

}  // namespace

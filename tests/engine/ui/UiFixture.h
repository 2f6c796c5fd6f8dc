/*
 * Builds canvases, rects, images and buttons for interface tests and feeds them pointer input.
 * UiBuilder does the building on an engine it is given, so it also works without the fixture;
 * UiFixture owns one on its own engine and forwards to it. The input helpers pass an event to the
 * engine's PointerInput and then step a frame, so a test can check the outcome as soon as they
 * return. Screen size is shared static state, which the fixture sets for each test and puts back.
 */
#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace testing_support {

// Builds interface objects on one engine.
struct UiBuilder {
    // Held by reference, so the engine must outlive the builder. The member shares its name with
    // the namespace; engine:: still finds the namespace, because a name before :: is never looked
    // up as a variable.
    engine::Engine& engine;

    engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0,
                               engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = engine.CreateObject(name, parent);
        // The object is given its RectTransform before the Canvas is added.
        engine::RectTransform::Of(o);
        auto& canvas = o.AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }
    // A rect anchored at its parent's centre.
    engine::RectTransform& MakeRect(const std::string& name, engine::SceneObject& parent,
                                    engine::Vec2 position = {}, engine::Vec2 size = {200, 200}) {
        // The anchors meet at one point, so sizeDelta is the size itself rather than a difference
        // from the parent's.
        auto& r = engine::RectTransform::Of(engine.CreateObject(name, &parent));
        r.anchoredPosition(position);
        r.sizeDelta(size);
        return r;
    }
    engine::Image& MakeImage(const std::string& name, engine::SceneObject& parent,
                             engine::Vec2 position = {}, engine::Vec2 size = {200, 200}) {
        return MakeRect(name, parent, position, size).Object().AddComponent<engine::Image>();
    }
    // An image with a button that counts its clicks into clicks.
    engine::Button& MakeButton(const std::string& name, engine::SceneObject& parent, int& clicks,
                               engine::Vec2 position = {}, engine::Vec2 size = {200, 200}) {
        auto& image = MakeImage(name, parent, position, size);
        auto& button = image.Object().AddComponent<engine::Button>();
        button.targetGraphic(&image);
        // The counter is captured by reference and its address is the listener's owner, so it must
        // live as long as the button can be clicked.
        button.onClick.Add(&clicks, "count", [&clicks] { ++clicks; });
        return button;
    }
};

// An engine with a phone-sized screen (restored afterwards), interface builders and helpers
// that feed the pointer and step one frame.
class UiFixture : public EngineFixture {
protected:
    // The old size is read in the initialisers, before the body overwrites it.
    UiFixture() : savedWidth_(engine::Screen::width()), savedHeight_(engine::Screen::height()) {
        engine::Screen::SetSize(1080, 1920);
    }
    // Runs even when a test fails, so the next one does not inherit this screen size.
    ~UiFixture() override { engine::Screen::SetSize(savedWidth_, savedHeight_); }

    // Makes root canvases only; for one under a parent, call ui.MakeCanvas.
    engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        return ui.MakeCanvas(name, sortingOrder);
    }
    engine::RectTransform& MakeRect(const std::string& name, engine::SceneObject& parent,
                                    engine::Vec2 position = {}, engine::Vec2 size = {200, 200}) {
        return ui.MakeRect(name, parent, position, size);
    }
    engine::Image& MakeImage(const std::string& name, engine::SceneObject& parent,
                             engine::Vec2 position = {}, engine::Vec2 size = {200, 200}) {
        return ui.MakeImage(name, parent, position, size);
    }
    engine::Button& MakeButton(const std::string& name, engine::SceneObject& parent, int& clicks,
                               engine::Vec2 position = {}, engine::Vec2 size = {200, 200}) {
        return ui.MakeButton(name, parent, clicks, position, size);
    }

    engine::PointerInput& Pointer() { return engine::PointerInput::Of(engine); }
    void Press(engine::Vec2 at) {
        Pointer().PointerDown(at);
        Frames(1);
    }
    void Release(engine::Vec2 at) {
        Pointer().PointerUp(at);
        Frames(1);
    }
    // Takes one frame for the whole click, while Press and Release take one each and let a test
    // look in between.
    void ClickAt(engine::Vec2 at) {
        Pointer().Click(at);
        Frames(1);
    }

    // The engine comes from the base class, which is constructed before this member and destroyed
    // after it.
    UiBuilder ui{engine};

private:
    int savedWidth_;
    int savedHeight_;
};

}  // namespace testing_support

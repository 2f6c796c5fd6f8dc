#pragma once

// Small builders for the scenes' interface: a rect placed by anchor and position, an image, a
// label, a button. Positions and sizes are in the canvas's reference units.
#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/FitText.h"
#include "game/ui/TextShadow.h"

namespace game::ui {

inline constexpr engine::Vec2 kBottomLeft{0, 0};
inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kTopLeft{0, 1};
inline constexpr engine::Vec2 kTopRight{1, 1};
inline constexpr engine::Vec2 kBottom{0.5f, 0};
inline constexpr engine::Vec2 kTop{0.5f, 1};

// A rect whose pivot sits at `anchor` of its parent, moved by `position`.
inline engine::RectTransform& Rect(engine::SceneObject& parent, const std::string& name,
                                   engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    auto& o = parent.GetEngine().CreateObject(name, &parent);
    auto& r = engine::RectTransform::Of(o);
    r.SetAnchors(anchor, anchor);
    r.pivot({0.5f, 0.5f});
    r.anchoredPosition(position);
    r.SetSize(size);
    return r;
}

// A rect that fills its parent.
inline engine::RectTransform& Fill(engine::SceneObject& parent, const std::string& name) {
    auto& o = parent.GetEngine().CreateObject(name, &parent);
    auto& r = engine::RectTransform::Of(o);
    r.SetAnchors({0, 0}, {1, 1});
    r.sizeDelta({0, 0});
    r.anchoredPosition({0, 0});
    return r;
}

inline engine::Image& Picture(engine::RectTransform& r, const std::string& sprite,
                              engine::Color color = engine::Color::White()) {
    auto& image = r.Object().AddComponent<engine::Image>(engine::Sprite{sprite});
    image.color(color);
    return image;
}

inline engine::Text& Label(engine::SceneObject& parent, const std::string& name,
                           const std::string& text, int size,
                           engine::Color color = engine::Color::White()) {
    auto& r = Fill(parent, name);
    auto& label = r.Object().AddComponent<engine::Text>(text);
    label.fontSize(size);
    label.color(color);
    return label;
}

// The least font size a player must read, in canvas units: 12 CSS px on a phone 360 px wide
// upright or high on its side.
inline constexpr int kReadableFont = 40;

// Keeps a label on one line, its font shrinking from `size` to fit its rect's width, never
// below the readable size.
inline engine::Text& OneLine(engine::Text& label, int size) {
    label.wrap(false);
    label.fontSize(size);
    auto& fit = label.Object().AddComponent<FitText>();
    fit.text = &label;
    fit.maxFontSize = size;
    fit.minFontSize = std::min(size, kReadableFont);
    return label;
}

// The least hit area of a control a thumb must hit on a phone, in canvas units: 44 CSS px on a
// phone 360 px wide upright or high on its side.
inline constexpr engine::Vec2 kThumb{150, 150};

// Grows a control's hit area, not its picture, to at least `size`, centred on it: an
// invisible child that catches the presses around a small icon.
inline void MinHitArea(engine::SceneObject& control, engine::Vec2 size = kThumb) {
    const engine::Vec2 own = engine::RectTransform::Of(control).Size();
    if (own.x >= size.x && own.y >= size.y) return;
    auto& hit = Rect(control, control.Name() + "Hit", kCentre, {0, 0},
                     {std::max(own.x, size.x), std::max(own.y, size.y)});
    Picture(hit, "", {0, 0, 0, 0});
}

// A label over a dark copy of itself a little below it, so it reads over whatever passes
// behind.
inline engine::Text& ShadowedLabel(engine::SceneObject& parent, const std::string& name,
                                   engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size) {
    auto& shadow = Rect(parent, name + "Shadow", anchor, at + engine::Vec2{3, -3}, size);
    auto& shadowText = shadow.Object().AddComponent<engine::Text>("");
    shadowText.color({0.08f, 0.05f, 0.03f, 0.85f});
    shadowText.raycastTarget(false);
    auto& label = Rect(parent, name, anchor, at, size).Object().AddComponent<engine::Text>("");
    auto& follow = label.Object().AddComponent<TextShadow>();
    follow.label = &label;
    follow.shadow = &shadowText;
    return label;
}

// A panel on its own canvas above the game (its sorting order), hidden until something shows
// it, over the game dimmed by `shade`: the shade is a child of its own ("Shade"), so a press
// on the window is not one on it.
inline engine::SceneObject& Overlay(engine::SceneObject& parent, const std::string& name, int order,
                                    engine::Color shade) {
    auto& o = parent.GetEngine().CreateObject(name, &parent);
    o.AddComponent<engine::Canvas>().sortingOrder = order;
    auto& r = engine::RectTransform::Of(o);
    r.SetAnchors({0, 0}, {1, 1});
    r.sizeDelta({0, 0});
    Picture(Fill(o, "Shade"), "", shade);
    return o;
}

// A button with a picture; clicks run `onClick`.
template <typename F>
engine::Button& ButtonAt(engine::SceneObject& parent, const std::string& name, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size, const std::string& sprite,
                         F onClick) {
    auto& r = Rect(parent, name, anchor, position, size);
    auto& image = Picture(r, sprite);
    auto& button = r.Object().AddComponent<engine::Button>();
    button.targetGraphic(&image);
    button.onClick.Add(&button, "click", onClick);
    return button;
}

}  // namespace game::ui

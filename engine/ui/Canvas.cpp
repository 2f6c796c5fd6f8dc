/*
 * Tracks the enabled canvases and works out how many screen pixels one canvas unit takes. Enabling
 * and disabling keep a list shared by all engines, which All filters by engine. A scale request
 * goes to the root canvas, which computes the value from its settings and the screen size and
 * caches it until one of them changes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Does nothing for a canvas that is not listed, so disabling and then destroying one is fine.
void Forget(Canvas* canvas) {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), canvas), live.end());
}

}  // namespace

Canvas::~Canvas() {
    Forget(this);
}

void Canvas::OnCreated() {
    // Anything with a canvas can be pressed, so its engine needs an event system.
    EventSystem::Of(GetEngine());
}

void Canvas::OnEnabled() {
    // Removed first so that a canvas is never listed twice.
    Forget(this);
    Live().push_back(this);
}

void Canvas::OnDisabled() {
    Forget(this);
}

std::vector<Canvas*> Canvas::All(const Engine& engine) {
    std::vector<Canvas*> out;
    for (Canvas* c : Live())
        if (&c->GetEngine() == &engine) out.push_back(c);
    return out;
}

Canvas* Canvas::rootCanvas() const {
    const uint64_t version = SceneObject::StructureVersion();
    if (cached_.structureVersion != version) {
        // Starts from itself, and each canvas found higher up replaces the last, so the topmost
        // one wins even if it is disabled.
        Canvas* root = const_cast<Canvas*>(this);
        for (SceneObject* o = Object().Parent(); o; o = o->Parent())
            if (auto* c = o->GetComponent<Canvas>()) root = c;
        cached_.structureVersion = version;
        cached_.root = root;
    }
    return cached_.root;
}

bool Canvas::IsDrawn() const {
    if (!IsActiveAndEnabled()) return false;
    // Walks up anew on each call, since switching a canvas off must show at once.
    for (SceneObject* o = Object().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && !c->Enabled()) return false;
    return true;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = rootCanvas();
    // Only the root's settings count; those of a lower canvas have no effect on the scale.
    if (root != this) return root->ScaleFactor();
    Cached& c = cached_;
    if (!c.valueKnown || c.settingsVersion != settingsVersion_ || c.screenW != Screen::width() ||
        c.screenH != Screen::height()) {
        c.screenW = Screen::width();
        c.screenH = Screen::height();
        c.settingsVersion = settingsVersion_;
        c.value = ComputeScaleFactor();
        c.valueKnown = true;
    }
    return c.value;
}

float Canvas::ComputeScaleFactor() const {
    // Copied out of the Setting wrappers, which do not expose x and y.
    const Vec2 referenceResolution = this->referenceResolution;
    const float scaleFactor = this->scaleFactor;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // A minimised window or an unset reference would divide by zero further on.
    if (Screen::width() <= 0 || Screen::height() <= 0 || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0)
        return 1;
    const float w = float(Screen::width()) / referenceResolution.x;
    const float h = float(Screen::height()) / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Shrink:
            return std::min(w, h);
        case ScreenMatchMode::Expand:
            return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Geometric, so a screen twice as wide and half as high keeps the scale at a 0.5 match.
    const float t = std::clamp(float(matchWidthOrHeight), 0.0f, 1.0f);
    // With w = 2, h = 0.5 and t = 0.5 the exponents 0.5 and -0.5 cancel to a scale of 1, where a
    // plain average would give 1.25.
    return std::exp2(std::log2(w) * (1 - t) + std::log2(h) * t);
}

}  // namespace engine

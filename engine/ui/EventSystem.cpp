#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// Engines do not know their event system; its input system owns it (as for the pointer).
std::unordered_map<const Engine*, EventSystem*>& Registry() {
    static auto* registry = new std::unordered_map<const Engine*, EventSystem*>();
    return *registry;
}

// An object's place in drawing order: scene, root index, then child indices. Later keys are
// drawn later (above); a descendant's key extends its ancestor's, so it sorts after it.
std::vector<size_t> DrawKey(const SceneObject& object, Engine& engine) {
    std::vector<size_t> key;
    const SceneObject* o = &object;
    for (; o->Parent(); o = o->Parent()) {
        auto siblings = o->Parent()->Children();
        key.push_back(size_t(std::find(siblings.begin(), siblings.end(), o) - siblings.begin()));
    }
    const bool persistent = o->GetScene() == &engine.PersistentScene();
    auto roots = persistent ? engine.PersistentScene().Roots() : engine.ActiveScene().Roots();
    key.push_back(size_t(std::find(roots.begin(), roots.end(), o) - roots.begin()));
    key.push_back(persistent ? 1 : 0);
    std::reverse(key.begin(), key.end());
    return key;
}

// The top-most hit target in one canvas's part of the tree: children above their parent, later
// children above earlier ones. Lower canvases are tested on their own.
Graphic* HitIn(const SceneObject& o, Vec2 screen, bool canvasRoot) {
    if (!o.ActiveSelf() || o.Destroying()) return nullptr;
    if (!canvasRoot && o.GetComponent<Canvas>()) return nullptr;
    if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->Enabled()) {
        auto* rect = o.GetComponent<RectTransform>();
        if (rect && !rect->ScreenRect().Contains(screen)) return nullptr;
    }
    for (size_t i = o.ChildCount(); i-- > 0;)
        if (Graphic* g = HitIn(o.Child(i), screen, false)) return g;
    // Shared by every object a press visits (filled once its children are done), so a press
    // does not allocate a list per object.
    static std::vector<Graphic*> graphics;  // main thread only
    o.GetComponents(graphics);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget() || !g->IsActiveAndEnabled()) continue;
        RectTransform* rect = g->rectTransform();
        if (rect && rect->ScreenRect().Contains(screen)) return g;
    }
    return nullptr;
}

template <typename T>
T* FirstUp(const Graphic& hit) {
    for (SceneObject* o = &hit.Object(); o; o = o->Parent())
        for (T* t : o->GetComponents<T>())
            if (t->IsActiveAndEnabled()) return t;
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::Of(Engine& engine) {
    auto& registry = Registry();
    if (auto it = registry.find(&engine); it != registry.end()) return *it->second;
    PointerInput::Of(engine);  // its latch must run first in the input phase
    std::shared_ptr<EventSystem> events(new EventSystem(engine));
    registry[&engine] = events.get();
    engine.AddSystem(FramePhase::Input, [events](const FrameTime&) { events->Update(); });
    return *events;
}

EventSystem& EventSystem::current() {
    return Of(Engine::Current());
}

EventSystem::~EventSystem() {
    auto& registry = Registry();
    if (auto it = registry.find(engine_); it != registry.end() && it->second == this)
        registry.erase(it);
}

Graphic* EventSystem::Raycast(Vec2 screen) const {
    struct Entry {
        Canvas* canvas;
        std::vector<size_t> key;
    };
    std::vector<Entry> canvases;
    for (Canvas* c : Canvas::All(*engine_))
        if (c->IsDrawn()) canvases.push_back({c, DrawKey(c->Object(), *engine_)});
    std::sort(canvases.begin(), canvases.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder > b.canvas->sortingOrder;
        return a.key > b.key;
    });
    for (const Entry& e : canvases)
        if (Graphic* g = HitIn(e.canvas->Object(), screen, true)) return g;
    return nullptr;
}

void EventSystem::Update() {
    PointerInput& in = PointerInput::Of(*engine_);
    if (!in.down() && !in.up() && !in.held()) overUI_ = false;

    if (in.down()) {
        if (Selectable* old = pressed_.Get()) old->pressed_ = false;
        pressed_.Reset();
        dragTarget_.Reset();
        dragging_ = false;
        VerticalLayoutGroup::RebuildAll(*engine_);
        Graphic* hit = Raycast(in.downPosition());
        overUI_ = hit != nullptr;
        if (hit) {
            Selectable* s = FirstUp<Selectable>(*hit);
            if (s && s->IsInteractable()) {
                pressed_ = s;
                s->pressed_ = true;
            }
            dragTarget_ = FirstUp<ScrollRect>(*hit);
        }
        lastDrag_ = in.downPosition();
    }

    if (ScrollRect* scroll = dragTarget_.Get(); scroll && (in.held() || in.up())) {
        const Vec2 now = in.up() ? in.upPosition() : in.position();
        if (!dragging_ && Vec2::Distance(now, in.downPosition()) > dragThreshold) {
            dragging_ = true;
            // A press that turns into a scroll clicks nothing.
            if (Selectable* s = pressed_.Get()) s->pressed_ = false;
            pressed_.Reset();
        }
        if (dragging_) {
            scroll->Drag(lastDrag_, now);
            lastDrag_ = now;
        }
    }

    if (in.wheel() != 0 && !in.held())
        if (Graphic* hit = Raycast(in.position()))
            if (ScrollRect* scroll = FirstUp<ScrollRect>(*hit)) scroll->Scroll(in.wheel());

    if (in.up()) Release(in.upPosition());
}

void EventSystem::Release(Vec2 screen) {
    Selectable* s = pressed_.Get();
    pressed_.Reset();
    dragTarget_.Reset();
    dragging_ = false;
    if (!s) return;
    s->pressed_ = false;
    VerticalLayoutGroup::RebuildAll(*engine_);
    Graphic* hit = Raycast(screen);
    if (!hit || FirstUp<Selectable>(*hit) != s || !s->IsInteractable()) return;
    try {
        s->OnPointerClick();
    } catch (const std::exception& e) {
        Log::Error(std::string("Click: ") + e.what());
    }
}

}  // namespace engine

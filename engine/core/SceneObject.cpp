/*
 * Keeps a tree of objects whose transforms are stored relative to the parent and worked out in
 * world terms on demand, by walking the parent links. Each object is owned by a unique_ptr in its
 * parent's children_ or its scene's roots_. Moving one takes that pointer out with Detach, puts it
 * in another list and rewrites scene_ across the subtree. Activation changes and new components go
 * to the engine once the object's own fields are updated.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"

namespace engine {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float c = std::cos(degrees * kRadiansPerDegree), s = std::sin(degrees * kRadiansPerDegree);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {
    StructureChanged();
}

SceneObject::~SceneObject() {
    StructureChanged();
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    bool now = ActiveInHierarchy();
    if (was && !now) engine_->DeactivateTree(*this);
    if (!was && now) engine_->ActivateTree(*this);
}

std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& c : children_) {
        if (c->name_ != head) continue;
        if (slash == std::string_view::npos) return c.get();
        // A failed descent moves on to the next child of the same name: for "a/b" with two
        // children named a, the second is searched if the first has no b.
        if (auto* found = c->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// The caller must hold the result, since dropping it frees the whole subtree. The object must be
// in its owner's list, so one without a parent needs scene_ set.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& owner = parent_ ? parent_->children_ : scene_->roots_;
    auto it =
        std::find_if(owner.begin(), owner.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    owner.erase(it);
    parent_ = nullptr;
    StructureChanged();
    return self;
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    StructureChanged();
    std::vector<SceneObject*> stack{child.get()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scene_;
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    children_.push_back(std::move(child));
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // Starting at parent itself also catches an object put under itself. A cycle would make the
    // parent walks endless, and the throw comes before anything changes.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this)
            throw InvalidOperationError("SetParent: '" + name_ + "' cannot be its own ancestor");
    // World position and active state depend on parent_, so both are read before Detach clears it.
    Vec2 world = Position();
    bool was = ActiveInHierarchy();
    Scene* scene = parent ? parent->scene_ : scene_;
    auto self = Detach();
    if (parent) {
        parent->AdoptChild(std::move(self));
    } else {
        std::vector<SceneObject*> stack{this};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->scene_ = scene;
            for (auto& c : o->children_) stack.push_back(c.get());
        }
        scene->roots_.push_back(std::move(self));
    }
    // Only the position is restored: local rotation and scale stay as they were, so their world
    // values can change.
    if (keepWorldPosition) Position(world);
    bool now = ActiveInHierarchy();
    if (was && !now) engine_->DeactivateTree(*this);
    if (!was && now) engine_->ActivateTree(*this);
}

// The frame loop asks thousands of objects where they are, each through every level above it,
// and almost nothing is rotated: the walk is a loop and skips the rotation where there is none.
Vec2 SceneObject::TransformPoint(Vec2 local) const {
    Vec2 p = local;
    for (const SceneObject* o = this; o; o = o->parent_) {
        // Scale, then rotate, then translate: (1, 0) at scale 2, rotation 90 and position (5, 0)
        // goes to (2, 0), (0, 2) and (5, 2).
        const Vec2 scaled{p.x * o->localScale_.x, p.y * o->localScale_.y};
        p = o->localPosition_ +
            (o->localRotation_ == 0 ? scaled : Rotate(scaled, o->localRotation_));
    }
    return p;
}

// Physics sets every moving body's object through this each frame: levels of unit scale,
// nearly all of them, take no division.
Vec2 SceneObject::InverseTransformPoint(Vec2 world) const {
    // The recursion undoes the root's transform first, then each level down to this one. A scale
    // of zero cannot be undone, so that axis gives 0.
    Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec2 r = localRotation_ == 0 ? p - localPosition_ : Rotate(p - localPosition_, -localRotation_);
    if (localScale_.x == 1 && localScale_.y == 1) return r;
    return {localScale_.x != 0 ? r.x / localScale_.x : 0,
            localScale_.y != 0 ? r.y / localScale_.y : 0};
}

Vec2 SceneObject::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void SceneObject::Position(Vec2 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float SceneObject::Rotation() const {
    return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

Vec2 SceneObject::LossyScale() const {
    if (!parent_) return localScale_;
    Vec2 p = parent_->LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y};
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    // The reference is taken before the move empties the pointer. The component is linked and
    // listed before the engine hears of it.
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    StructureChanged();
    engine_->OnComponentAttached(c);
}

void SceneObject::Destroy() {
    engine_->RequestDestroy(*this);
}

void SceneObject::DontDestroyOnLoad() {
    // SetParent keeps the world position while making this a root; a bare Detach would leave the
    // parent-relative values to be read as world ones.
    if (parent_) SetParent(nullptr);
    Scene& persistent = engine_->PersistentScene();
    if (scene_ == &persistent) return;
    auto self = Detach();
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = &persistent;
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    persistent.roots_.push_back(std::move(self));
}

bool SceneObject::Persistent() const {
    return scene_ == &engine_->PersistentScene();
}

}  // namespace engine

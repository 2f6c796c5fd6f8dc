#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

// dynamic_cast<T*>(c), quicker on the common answers: a component of exactly the class asked
// for, and one of a class already seen not to be a T (the library's cast compares class names
// along the hierarchy, and lookups that miss, like a parent asked for a canvas it lacks, are
// most of them). Main thread only, as components are.
template <typename T>
T* ComponentCast(Component* c) {
    const std::type_info* type = &typeid(*c);
    if constexpr (std::is_base_of_v<Component, T>)
        if (type == &typeid(T)) return static_cast<T*>(c);
    // Classes seen so far, by the address of their type information: whether each is a T.
    struct Seen {
        const std::type_info* type = nullptr;
        bool isT = false;
    };
    constexpr size_t kSlots = 128;
    static Seen seen[kSlots];
    size_t i = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
    for (size_t probes = 0; probes < kSlots; ++probes, i = (i + 1) % kSlots) {
        if (seen[i].type == type) return seen[i].isT ? dynamic_cast<T*>(c) : nullptr;
        if (!seen[i].type) {
            T* t = dynamic_cast<T*>(c);
            seen[i] = {type, t != nullptr};
            return t;
        }
    }
    return dynamic_cast<T*>(c);  // more classes than slots: no memory of this one
}

// A node of a scene: name, active flag, parent and children, a 2D transform and components.
// Objects are owned by their parent, or by their scene when they are roots.
class alignas(64) SceneObject : public Trackable {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    // Lookups by name keep what they found while the structure stays the same.
    void Name(std::string name) {
        name_ = std::move(name);
        StructureChanged();
    }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    // Moves the object under a new parent (nullptr: a root of its scene). With
    // keepWorldPosition the object stays where it is in the world.
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(size_t index) const { return *children_.at(index); }
    std::vector<SceneObject*> Children() const;
    // The first direct child with this name; a path "a/b" descends.
    SceneObject* Find(std::string_view path) const;
    bool IsChildOf(const SceneObject& ancestor) const;
    Scene* GetScene() const { return scene_; }
    Engine& GetEngine() const { return *engine_; }

    // Transform: local values relative to the parent; world values through the hierarchy.
    Vec2 LocalPosition() const { return localPosition_; }
    void LocalPosition(Vec2 p) { localPosition_ = p; }
    float LocalRotation() const { return localRotation_; }  // degrees, counter-clockwise
    void LocalRotation(float degrees) { localRotation_ = degrees; }
    Vec2 LocalScale() const { return localScale_; }
    void LocalScale(Vec2 s) { localScale_ = s; }
    Vec2 Position() const;
    void Position(Vec2 world);
    float Rotation() const;
    Vec2 LossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // The same into a list the caller keeps, for searches that visit many objects.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) out.push_back(t);
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Changes whenever any object is made or freed, changes parent, or gains or loses a
    // component: what a lookup through the hierarchy found stays right while it is the same.
    static uint64_t StructureVersion() { return structureVersion_; }
    static void StructureChanged() { ++structureVersion_; }

    // Requests destruction of this object and its children at the end of the frame.
    void Destroy();
    bool Destroying() const { return destroying_; }

    // Keeps this object (made a root) alive when another scene is loaded.
    void DontDestroyOnLoad();
    bool Persistent() const;

private:
    friend class Engine;
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }
    std::unique_ptr<SceneObject> Detach();
    void AdoptChild(std::unique_ptr<SceneObject> child);

    // What a world position reads comes first, in the object's first cache line: the frame
    // loop asks thousands of objects where they are.
    static inline uint64_t structureVersion_ = 1;
    SceneObject* parent_ = nullptr;
    Vec2 localPosition_;
    float localRotation_ = 0;
    Vec2 localScale_{1, 1};
    bool activeSelf_ = true;
    bool destroying_ = false;
    Engine* engine_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// The root objects of one loaded scene.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    std::vector<SceneObject*> Roots() const;
    // The first object with this name, searched depth-first over the whole scene.
    SceneObject* FindObject(std::string_view name) const;

private:
    friend class Engine;
    friend class SceneObject;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

// A scene's builder: creates its objects and components.
struct SceneDefinition {
    std::string name;
    std::function<void(Engine&)> build;
};

}  // namespace engine

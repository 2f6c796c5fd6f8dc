#pragma once

#include <functional>
#include <string>

namespace engine {

class SceneObject;

// A recipe for an object tree. Instantiate makes a new object named after the template and
// hands it to the recipe, which adds components and children. Lifecycle hooks run once the
// whole tree is built, so components can find each other in OnCreated.
struct Template {
    std::string name;
    std::function<void(SceneObject&)> build;
};

}  // namespace engine

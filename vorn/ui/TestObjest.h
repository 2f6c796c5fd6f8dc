#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "vorn/core/Environment.h"

namespace Vorn {

// Shows its object in test versions only.
class TestObjest : public engine::Component {
protected:
    void OnFirstFrame() override { Object().SetActive(Environment::test()); }
};

}  // namespace Vorn

#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Vorn {

// Shows its notice object while the saves cannot be committed (from a failed commit until one
// succeeds), so the player knows that progress is not being kept.
class UnsavedNotice : public engine::Component {
public:
    engine::SceneObject* notice = nullptr;

protected:
    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void OnCommited(bool success);
    void Show();

    bool failing_ = false;
};

}  // namespace Vorn

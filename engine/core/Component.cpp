/*
 * Passes a component's requests on to its object's engine and works out from its flags and its
 * object whether it counts as active.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

Engine& Component::GetEngine() const {
    return object_->GetEngine();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_->ActiveInHierarchy();
}

void Component::Enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Until OnCreated has run, or while a build holds the hooks back, only the flag changes; the
    // engine reads it when it runs them.
    if (!created_ || heldBack_) return;
    GetEngine().SetLive(*this, IsActiveAndEnabled());
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetEngine().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetEngine().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    GetEngine().StopRoutines(*this);
}

void Component::Destroy() {
    GetEngine().RequestDestroy(*this);
}

}  // namespace engine

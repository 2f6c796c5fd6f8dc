#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;
class SceneObject;

// A behaviour attached to a scene object. The engine calls the hooks below:
//   OnCreated      once, when the component first exists on an object active in the hierarchy
//   OnEnabled      each time it becomes enabled and active (right after OnCreated the first time)
//   OnFirstFrame   once, before its first OnFrame, in the frame after it was created
//   OnFrame        every frame while enabled and active (components without one cost nothing)
//   OnDisabled     each time it stops being enabled and active
//   OnDestroyed    once, when destroyed (only if OnCreated ran)
//   OnFocus, OnPause, OnQuit: the application's notices, sent to enabled, active components.
// An exception escaping a hook is logged at error level; the frame goes on.
class alignas(64) Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Object() const { return *object_; }
    Engine& GetEngine() const;

    bool Enabled() const { return enabled_; }
    void Enabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool Created() const { return created_; }

    // Starts a routine hosted by this component and runs it to its first suspension. The
    // routine is stopped when the host is destroyed or its object becomes inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Requests the destruction of this component at the end of the frame.
    void Destroy();

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    // The base version marks the component as having no each-frame work, and the engine stops
    // calling it: overrides must not call it.
    virtual void OnFrame() { noFrameHook_ = true; }
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnFocus(bool /*hasFocus*/) {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}

private:
    friend class Engine;
    friend class SceneObject;

    bool enabled_ = true;
    bool created_ = false;  // OnCreated has run
    bool live_ = false;     // OnEnabled has run and OnDisabled has not since
    bool started_ = false;  // OnFirstFrame has run
    bool destroying_ = false;
    bool heldBack_ = false;  // attached during a build; hooks wait for its end
    bool noFrameHook_ = false;
    size_t routineCount_ = 0;
    size_t slot_ = SIZE_MAX;       // index in the engine's component list
    size_t frameSlot_ = SIZE_MAX;  // index in the list of components with each-frame work
    size_t startSlot_ = SIZE_MAX;  // index in the list of components whose first frame is due
    uint64_t createdFrame_ = 0;
    // Last, so it shares a cache line with the first fields of the derived class: code that
    // visits many components of one kind reads those and the object.
    SceneObject* object_ = nullptr;
};

}  // namespace engine

/*
 * Runs the boot: OnCreated starts the initialisables, and WaitForBoot polls them until it can
 * request the game scene and announce the load.
 */
#include "vorn/core/Startup.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace Vorn {

engine::Event<> Startup::onLoaded;
bool Startup::loaded_ = false;

void Startup::ResetForTests() {
    loaded_ = false;
    onLoaded.Clear();
}

void Startup::OnCreated() {
    for (auto* init : _initializables)
        if (init && init->Object().ActiveInHierarchy()) init->Initialize();
    StartRoutine(WaitForBoot());
}

engine::Routine Startup::WaitForBoot() {
    for (;;) {
        // Worked out afresh each frame, so an initialisable whose object is deactivated during the
        // boot stops holding it up.
        bool allInitialized = true;
        for (auto* init : _initializables)
            if (init && !init->initialized() && init->Object().ActiveInHierarchy())
                allInitialized = false;
        // Comes between check and load, so at least one frame passes even when everything
        // completed at once.
        co_await engine::NextFrame();
        if (allInitialized) {
            GetEngine().LoadScene(kGameSceneIndex);
            // Set before the event, so listeners that ask loaded() get true.
            loaded_ = true;
            onLoaded.Invoke();
            co_return;
        }
    }
}

void GlobalObject::OnCreated() {
    Object().SetParent(nullptr);
    Object().DontDestroyOnLoad();
}

}  // namespace Vorn

#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "vorn/core/Initializable.h"

namespace Vorn {

// Starts every active initialisable of its list in list order when created, waits frame by
// frame until all active ones have completed, then requests the game scene.
class Startup : public engine::Component {
public:
    static constexpr int kGameSceneIndex = 1;

    static engine::Event<> onLoaded;
    static bool loaded() { return loaded_; }
    // For tests that boot more than once in one process.
    static void ResetForTests();

    std::vector<Initializable*> _initializables;
    const std::vector<Initializable*>& initializables() const { return _initializables; }

protected:
    void OnCreated() override;

private:
    engine::Routine WaitForBoot();
    static bool loaded_;
};

// Keeps its object alive across scene loads, as a root.
class GlobalObject : public engine::Component {
protected:
    void OnCreated() override;
};

}  // namespace Vorn

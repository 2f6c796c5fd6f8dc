#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vorn {

// A piece of the framework that must be ready before the game runs. Initialize starts its
// work; InitCompleted reports that it is done, at once or frames later.
class Initializable : public engine::Component {
public:
    bool initialized() const { return initialized_; }
    engine::Event<> onInitialized;

    virtual void Initialize() = 0;

protected:
    virtual void OnInitialized() {}
    // Sets the flag, runs the hook, raises the event, in that order; only the first call counts.
    void InitCompleted();

private:
    bool initialized_ = false;
};

}  // namespace Vorn

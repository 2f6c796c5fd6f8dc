#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vorn {

// Announces a change of the screen's resolution, once per change.
class ScreenStatus : public engine::Component {
public:
    static engine::Event<> onResolutionChanged;
    static float horizontalRatio();
    static float verticalRatio();

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    int _currentWidth = 0;
    int _currentHeight = 0;
};

}  // namespace Vorn

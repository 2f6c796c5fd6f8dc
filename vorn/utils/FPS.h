#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace Vorn {

// Shows, about once a second, how many frames the last second of real time had.
class FPS : public engine::Component {
public:
    engine::Text* _text = nullptr;

protected:
    void OnFrame() override;

private:
    int _frameCount = 0;
    float _tickTimeLeft = 1;
};

}  // namespace Vorn

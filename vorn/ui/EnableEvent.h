#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vorn {

// Announces its object becoming active (true) or inactive (false).
class EnableEvent : public engine::Component {
public:
    using OnChangeActive = engine::Event<bool>::Fn;

    engine::Event<bool> onChangeActive;

protected:
    void OnEnabled() override { onChangeActive.Invoke(true); }
    void OnDisabled() override { onChangeActive.Invoke(false); }
};

}  // namespace Vorn

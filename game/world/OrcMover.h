#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/data/UnitData.h"

namespace game {

// A walker of the march to the portal.
class OrcMover : public engine::Component {
public:
    // Raised when a walker enters the portal, with the orc it carries.
    static inline engine::Event<const UnitData&> onEndMove;
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips its object's children to its rect: outside it they are neither drawn nor hit (a
// scrolling panel's viewport).
class RectMask2D : public Component {};

}  // namespace engine

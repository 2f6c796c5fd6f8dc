#pragma once

namespace game {

// What an attack reaches on the colliders it hits.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    // Applies a hit; true when the damaged unit has 0 or fewer hit points afterwards.
    virtual bool TakeDamage(float damage) = 0;
};

}  // namespace game

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/SaveStore.h"

#include "engine/core/Math.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace game {

// The ground around the stages, dressed for the world being played: the orcs' gate left of
// the first stage and the wilds beyond both ends of the field (the fight can be pushed off
// the stages, and the view follows it there).
class FieldDressing : public engine::Component {
public:
    engine::SpriteRenderer* gate = nullptr;
    std::vector<engine::SpriteRenderer*> wilds;
    std::vector<std::string> gates;      // by world index
    std::vector<std::string> wildNames;  // by world index
    // The ground behind everything, seen above and below the stages.
    engine::Camera* camera = nullptr;
    std::vector<engine::Color> grounds;  // by world index

protected:
    void OnFrame() override;

private:
    // Asked for every frame.
    Vorn::SaveStore::KeptItem<Vorn::SaveStore::ItemInt> world_{Vorn::SaveStore::Int,
                                                               Vorn::Key_Save::stage};
    int32_t shown_ = -1;
};

}  // namespace game

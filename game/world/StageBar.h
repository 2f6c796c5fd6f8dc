#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/SaveStore.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The world and stage the battle is at: "World 1 · Stage 3/10" and one marker a stage, the
// cleared ones filled, the current one large, the last (the boss) a skull.
class StageBar : public engine::Component {
public:
    engine::Text* label = nullptr;
    std::vector<engine::Image*> pips;  // one a stage, left to right

    // The label's text for a world index and stage index (both from 0) of `stages`, in the
    // current language.
    static std::string Caption(int32_t world, int32_t stage, int32_t stages);
    // Shows the saved world and stage now, if they changed since last shown.
    void Refresh();

protected:
    void OnFrame() override { Refresh(); }

private:
    // Asked for every frame.
    Vorn::SaveStore::KeptItem<Vorn::SaveStore::ItemInt> world_{Vorn::SaveStore::Int,
                                                               Vorn::Key_Save::stage};
    Vorn::SaveStore::KeptItem<Vorn::SaveStore::ItemInt> stage_{Vorn::SaveStore::Int,
                                                               Vorn::Key_Save::currentStageIndex};
    int32_t shownWorld_ = -1, shownStage_ = -1;
    int shownLanguage_ = -1;
};

}  // namespace game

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

// Where the battle is: "World 1 · Stage 3/10" in the first cycle, "Cycle 2 · World 1 · 3/10"
// after it, and one marker a stage, the cleared ones filled, the current one large, the last
// (the boss) a skull. An ended world reads "World 1 cleared!" (the third, "Cycle 1 complete!")
// with every marker filled until the player moves on.
class StageBar : public engine::Component {
public:
    engine::Text* label = nullptr;
    std::vector<engine::Image*> pips;  // one a stage, left to right

    // What the bar shows, all indexes from 0.
    struct Place {
        int32_t cycle = 0, world = 0, stage = 0, stages = 10;
        bool ended = false;
        bool operator==(const Place&) const = default;
    };
    // The label's text in the current language.
    static std::string Caption(const Place& place);
    // Shows the saved place now, if it changed since last shown.
    void Refresh();

protected:
    void OnFrame() override { Refresh(); }

private:
    using IntItem = Vorn::SaveStore::KeptItem<Vorn::SaveStore::ItemInt>;
    // Asked for every frame.
    IntItem world_{Vorn::SaveStore::Int, Vorn::Key_Save::stage};
    IntItem stage_{Vorn::SaveStore::Int, Vorn::Key_Save::currentStageIndex};
    Place shown_{-1, -1, -1, -1, false};
    int shownLanguage_ = -1;
};

}  // namespace game

/*
 * Shows the saved cycle, world and stage as a caption and a row of markers. Refresh runs every
 * frame, gathers a Place from the saves and the spawner, and redraws when the Place or the
 * language has changed. Caption depends on nothing but its Place and the current language.
 */
#include "game/world/StageBar.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalText.h"
#include "game/world/StageSpawner.h"
#include "vorn/localization/Localization.h"

namespace game {

std::string StageBar::Caption(const Place& p) {
    const bool later = p.cycle > 0;
    std::string text;
    // The ended cases come first: an ended world keeps its last stage as the saved one, so the
    // boss test would match it too.
    if (p.ended && p.world == StageSpawner::kWorlds - 1)
        text = LocalText("cycle_complete_bar", "Cycle {cycle} complete!");
    else if (p.ended)
        text = LocalText("world_cleared_bar", "World {world} cleared!");
    else if (p.stage == p.stages - 1)
        text = later ? LocalText("cycle_boss_stage_bar", "Cycle {cycle} · World {world} · Boss!")
                     : LocalText("boss_stage_bar", "World {world} · Boss!");
    else
        text =
            later ? LocalText("cycle_stage_bar", "Cycle {cycle} · World {world} · {stage}/{stages}")
                  : LocalText("world_stage_bar", "World {world} · Stage {stage}/{stages}");
    // Indexes count from 0 and the text from 1: stage 2 of 10 reads 3/10.
    return FillIn(std::move(text), {{"cycle", std::to_string(p.cycle + 1)},
                                    {"world", std::to_string(p.world + 1)},
                                    {"stage", std::to_string(p.stage + 1)},
                                    {"stages", std::to_string(p.stages)}});
}

void StageBar::Refresh() {
    const StageSpawner* world = StageSpawner::instance;
    // Returns before shown_ is set, so the first call after the stages are built still draws.
    if (!world || world->currentStages.empty()) return;
    const Place place{StageSpawner::SavedCycle(), world_.Get().Value(), stage_.Get().Value(),
                      int32_t(world->currentStages.size()), StageSpawner::SavedWorldCleared()};
    const int language = int(Vorn::Localization::currentLanguage());
    if (place == shown_ && language == shownLanguage_) return;
    shown_ = place, shownLanguage_ = language;
    if (label) label->text(Caption(place));
    for (size_t i = 0; i < pips.size(); ++i) {
        engine::Image* pip = pips[i];
        if (!pip) continue;
        // The boss marker is the last in pips, whatever place.stages says, so the list needs one
        // marker a stage.
        const bool boss = i + 1 == pips.size();
        // Once the world has ended no marker is current, which also brings the enlarged one back
        // to normal size.
        const bool current = !place.ended && int32_t(i) == place.stage;
        const bool done = place.ended || int32_t(i) < place.stage;
        constexpr engine::Color kDone{1.0f, 0.82f, 0.25f, 1};
        if (!boss)
            pip->color(done      ? kDone
                       : current ? engine::Color{1, 1, 1, 1}
                                 : engine::Color{0.35f, 0.33f, 0.4f, 1});
        else
            pip->color(done      ? kDone
                       : current ? engine::Color{1, 1, 1, 1}
                                 : engine::Color{0.7f, 0.6f, 0.6f, 1});
        const float k = current ? 1.3f : 1.0f;
        pip->Object().LocalScale({k, k});
    }
}

}  // namespace game

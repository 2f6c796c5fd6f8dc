/*
 * Shows the saved world and stage as a caption and a row of markers. Refresh is asked every frame
 * but redraws only when the world, stage or language differs from what it last showed. Caption
 * builds the text by filling tokens in a localized template.
 */
#include "game/world/StageBar.h"

#include <exception>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/world/StageSpawner.h"
#include "vorn/localization/Localization.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace game {
namespace {

void Replace(std::string& text, const std::string& token, const std::string& value) {
    // The search resumes after the inserted value, so a value containing the token cannot loop
    // forever.
    for (size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

}  // namespace

std::string StageBar::Caption(int32_t world, int32_t stage, int32_t stages) {
    const bool boss = stage == stages - 1;
    const char* key = boss ? "boss_stage_bar" : "world_stage_bar";
    std::string text;
    try {
        if (Vorn::Localization::instance) text = Vorn::Localization::GetString(key);
    } catch (const std::exception&) {
        text.clear();  // texts not loaded, or without this key
    }
    // Without the texts (a scene built alone) the English words serve.
    if (text.empty() || text == key)
        text = boss ? "World {world} · Boss!" : "World {world} · Stage {stage}/{stages}";
    // Indices count from 0 and the caption from 1: world 0, stage 2 of 10 reads "World 1 · Stage
    // 3/10". The closing brace keeps {stage} from matching inside {stages}.
    Replace(text, "{world}", std::to_string(world + 1));
    Replace(text, "{stage}", std::to_string(stage + 1));
    Replace(text, "{stages}", std::to_string(stages));
    return text;
}

void StageBar::Refresh() {
    const StageSpawner* world = StageSpawner::instance;
    // Returns before the shown values are stored, so the bar is still drawn once the stages exist.
    if (!world || world->currentStages.empty()) return;
    const int32_t w = world_.Get().Value();
    // The saved stage, like the saved world: once a world is cleared both point at the next
    // world's start, which the window over the field leads to.
    const int32_t s = stage_.Get().Value();
    const int language = int(Vorn::Localization::currentLanguage());
    if (w == shownWorld_ && s == shownStage_ && language == shownLanguage_) return;
    shownWorld_ = w, shownStage_ = s, shownLanguage_ = language;
    const int32_t stages = int32_t(world->currentStages.size());
    if (label) label->text(Caption(w, s, stages));
    for (size_t i = 0; i < pips.size(); ++i) {
        engine::Image* pip = pips[i];
        if (!pip) continue;
        // The last marker is taken as the boss's and has no cleared colour, only current or
        // waiting.
        const bool boss = i + 1 == pips.size();
        const bool done = int32_t(i) < s, current = int32_t(i) == s;
        if (!boss)
            pip->color(done      ? engine::Color{1.0f, 0.82f, 0.25f, 1}
                       : current ? engine::Color{1, 1, 1, 1}
                                 : engine::Color{0.35f, 0.33f, 0.4f, 1});
        else
            pip->color(current ? engine::Color{1, 1, 1, 1} : engine::Color{0.7f, 0.6f, 0.6f, 1});
        // Set for every marker, so the one just left shrinks back to normal size.
        const float k = current ? 1.3f : 1.0f;
        pip->Object().LocalScale({k, k});
    }
}

}  // namespace game

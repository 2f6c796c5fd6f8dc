/*
 * Turns the saved cycle, world and stage into one number and sends it to the leaderboard when it
 * has grown. OnFrame polls the saves at a fixed interval of real time, so the code that changes
 * them need not report here.
 */
#include "game/world/ProgressScore.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/keys/Key_GameSave.h"
#include "game/world/StageSpawner.h"
#include "vorn/leaderboards/Leaderboards.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace game {
namespace {

constexpr int64_t kStagesPerWorld = 10;

int64_t Saved(const char* key) {
    return Vorn::Saves::Int.Contains(key) ? int64_t(Vorn::Saves::Int[key].Value()) : 0;
}

}  // namespace

int32_t ProgressScore::Current() {
    if (!Vorn::Saves::Initialized()) return 0;
    const int64_t cycle = std::max<int64_t>(0, Saved(Key_GameSave::cycle));
    const int64_t world =
        std::clamp<int64_t>(Saved(Vorn::Key_Save::stage), 0, StageSpawner::kWorlds - 1);
    const int64_t stage =
        std::clamp<int64_t>(Saved(Vorn::Key_Save::currentStageIndex), 0, kStagesPerWorld - 1);
    // The last stage of a world stays the current one until the player moves on.
    const int64_t cleared = Saved(Key_GameSave::worldCleared) != 0 ? 1 : 0;
    // Cycle 1, world 2, stage 9, cleared gives (1 * 3 + 2) * 10 + 9 + 1 = 60. Moving on to cycle
    // 2, world 0, stage 0 gives 60 too, so the score neither jumps nor drops.
    const int64_t score =
        (cycle * StageSpawner::kWorlds + world) * kStagesPerWorld + stage + cleared;
    return int32_t(std::min<int64_t>(score, INT32_MAX));
}

void ProgressScore::OnFrame() {
    sinceLook_ += GetEngine().Time().unscaledDeltaTime;
    if (sinceLook_ < kLookSeconds) return;
    sinceLook_ = 0;
    // Leaves written_ alone, so the score is tried again at the next look.
    if (!Vorn::Leaderboards::instance) return;
    const int32_t score = Current();
    if (score <= written_) return;
    written_ = score;
    Vorn::Leaderboards::SetScore(score, Vorn::Key_Leaderboard::main);
}

}  // namespace game

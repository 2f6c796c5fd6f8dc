/*
 * Tallies a run from static game events and from a per-frame count of the units alive. OnCreated
 * subscribes and OnDestroyed unsubscribes with the same receiver and name, so the two lists must
 * change together. OnFrame samples memory when game time enters a new hour, and StageCleared
 * closes one stage and starts timing the next. SummaryFields joins the totals with the current
 * saves and living units, while StagesCsv prints the stage records alone.
 */
#include "game/stats/RunStats.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/ProcessMemory.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitKinds.h"
#include "game/economy/Barrack.h"
#include "game/keys/Key_GameSave.h"
#include "game/upgrades/UpgradePanel.h"
#include "game/world/OrcMover.h"
#include "game/world/StageSpawner.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace game {

RunStats* RunStats::instance = nullptr;

namespace {

// Fixed six decimals without an exponent, so 1.5 becomes "1.500000"; the buffer holds 63
// characters and a longer result is cut.
std::string Number(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
}

}  // namespace

void RunStats::OnCreated() {
    instance = this;
    stageStart_ = GetEngine().Time().time;
    EnemyUnit::onEnemyDeath.Add(this, "kill", [this] { ++enemiesKilled; });
    StageSpawner::onStageCleared.Add(this, &RunStats::StageCleared);
    StageSpawner::onEndStage.Add(this, "world", [this] { ++worldsCleared; });
    OrcMover::onEndMove.Add(this, "spawned", [this](const UnitData&) { ++orcsSpawned; });
    Barrack::onOrcBought.Add(this, "orc", [this] { ++orcsBought; });
    UpgradeBuyButton::onUpgradeBought.Add(this, "upgrade", [this] { ++upgradesBought; });
}

void RunStats::OnDestroyed() {
    EnemyUnit::onEnemyDeath.Remove(this, "kill");
    StageSpawner::onStageCleared.Remove(this, &RunStats::StageCleared);
    StageSpawner::onEndStage.Remove(this, "world");
    OrcMover::onEndMove.Remove(this, "spawned");
    Barrack::onOrcBought.Remove(this, "orc");
    UpgradeBuyButton::onUpgradeBought.Remove(this, "upgrade");
    // Another RunStats may have taken the pointer since; it must survive this one's end.
    if (instance == this) instance = nullptr;
}

void RunStats::OnFrame() {
    auto* registry = BattleManager::Instance();
    const size_t units =
        registry ? registry->GetAllies().size() + registry->GetEnemies().size() : 0;
    // Both peaks are raised before the hour check, so the frame that crosses into a new hour still
    // counts towards the hour that ends.
    unitsPeak = std::max(unitsPeak, units);
    hourPeak_ = std::max(hourPeak_, units);
    // Truncation makes 3599 s hour 0 and 3600 s hour 1. A jump over several hours gives one
    // sample, so a list's index need not match its hour.
    const auto hours = int64_t(GetEngine().Time().time / 3600.0);
    if (hours > hoursSampled_) {
        // Marked before the memory is read: where the platform gives no figure, the hour is passed
        // over instead of being tried again each frame.
        hoursSampled_ = hours;
        if (auto bytes = engine::ResidentBytes()) {
            rssMbPerGameHour.push_back(*bytes / 1048576.0);
            unitsPeakPerGameHour.push_back(hourPeak_);
            std::string heap;
            if (auto inUse = engine::HeapBytesInUse()) {
                heapMbPerGameHour.push_back(*inUse / 1048576.0);
                heap = ", heap " + Number(heapMbPerGameHour.back()) + " MB";
            }
            const size_t cells = registry ? registry->CoveredCells() : 0;
            engine::Log::Info("RunStats: game hour " + std::to_string(hours) + ", RSS " +
                              Number(rssMbPerGameHour.back()) + " MB" + heap + ", units alive " +
                              std::to_string(units) + ", peak " + std::to_string(hourPeak_) +
                              ", components " + std::to_string(GetEngine().ComponentCount()) +
                              ", routines " + std::to_string(GetEngine().RoutineCount()) +
                              ", grid cells " + std::to_string(cells));
        }
        // Units still alive belong to the new hour too, so its peak starts from them and not from
        // 0.
        hourPeak_ = units;
    }
}

void RunStats::StageCleared() {
    const double now = GetEngine().Time().time;
    // Stages are timed back to back: with a start at 10 s and clears at 70 s and 100 s, they take
    // 60 s and 30 s.
    stageSeconds.push_back(now - stageStart_);
    auto saved = [](const char* key) {
        return Vorn::Saves::Int.Contains(key) ? Vorn::Saves::Int[key].Value() : 0;
    };
    // The values follow StageRecord's field order. The saved `stage` fills world and
    // `currentStageIndex` fills stage; the purchase counts are running totals, not this stage's
    // share.
    stages.push_back({saved(Key_GameSave::cycle), saved(Vorn::Key_Save::stage),
                      saved(Vorn::Key_Save::currentStageIndex), now, now - stageStart_,
                      saved(Vorn::Key_Save::money), orcsBought, upgradesBought});
    stageStart_ = now;
}

std::string RunStats::StagesCsv() const {
    std::string out =
        "cycle,world,stage,game_seconds,stage_seconds,money,orcs_bought,upgrades_bought\n";
    for (const auto& r : stages)
        out += std::to_string(r.cycle) + "," + std::to_string(r.world) + "," +
               std::to_string(r.stage) + "," + Number(r.gameSeconds) + "," +
               Number(r.stageSeconds) + "," + std::to_string(r.money) + "," +
               std::to_string(r.orcsBought) + "," + std::to_string(r.upgradesBought) + "\n";
    return out;
}

std::vector<std::pair<std::string, std::string>> RunStats::SummaryFields() const {
    auto* registry = BattleManager::Instance();
    const size_t enemiesAlive = registry ? registry->GetEnemies().size() : 0;
    const size_t orcsAlive = registry ? registry->GetAllies().size() : 0;
    // One key decides for three fields: without a saved stage, world, stage and money all read 0.
    const bool saves = Vorn::Saves::Int.Contains(Vorn::Key_Save::stage);
    // Joins values into a JSON array: 1.5 and 2 through Number give "[1.500000, 2.000000]", and no
    // values give "[]".
    auto list = [](const auto& values, auto text) {
        std::string out = "[";
        for (size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + text(values[i]);
        return out + "]";
    };
    const auto seconds = list(stageSeconds, Number);
    const auto rss = list(rssMbPerGameHour, Number);
    const auto heap = list(heapMbPerGameHour, Number);
    const auto peaks = list(unitsPeakPerGameHour, [](size_t n) { return std::to_string(n); });
    return {
        {"world", std::to_string(saves ? Vorn::Saves::Int[Vorn::Key_Save::stage].Value() : 0)},
        {"stage",
         std::to_string(saves ? Vorn::Saves::Int[Vorn::Key_Save::currentStageIndex].Value() : 0)},
        {"enemies_alive", std::to_string(enemiesAlive)},
        {"enemies_killed", std::to_string(enemiesKilled)},
        {"orcs_alive", std::to_string(orcsAlive)},
        {"units_peak", std::to_string(unitsPeak)},
        {"worlds_cleared", std::to_string(worldsCleared)},
        {"money", std::to_string(saves ? Vorn::Saves::Int[Vorn::Key_Save::money].Value() : 0)},
        {"orcs_bought", std::to_string(orcsBought)},
        {"orcs_spawned", std::to_string(orcsSpawned)},
        {"upgrades_bought", std::to_string(upgradesBought)},
        {"stage_seconds", seconds},
        {"rss_mb_per_game_hour", rss},
        {"heap_mb_per_game_hour", heap},
        {"units_peak_per_game_hour", peaks},
    };
}

}  // namespace game

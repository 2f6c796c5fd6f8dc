/*
 * Turns the "Economy" table into plain numbers and answers which factors the enemies get in a
 * given cycle, world and stage. LoadData gathers the rows by key, then takes each setting out
 * through small checked readers that throw on a missing key or a bad number. The lookups build on
 * one another: ForStage starts from ForWorld, which starts from ForCycle. They clamp or fall back
 * instead of throwing, so without any data they give factors of 1 and a reward of 0.
 */
#include "game/data/EconomySO.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Errors.h"
#include "game/data/Trim.h"

namespace game {
namespace {

using Values = std::map<std::string, std::vector<float>>;

const std::vector<float>& Row(const Values& rows, const std::string& key) {
    auto it = rows.find(key);
    if (it == rows.end() || it->second.empty())
        throw engine::KeyNotFoundError(std::string("The table \"") + EconomySO::table +
                                       "\" has no value for \"" + key + "\"");
    return it->second;
}

// Reads just the first value of the row. The test is written as !(v >= 0) because NaN fails every
// comparison and so is rejected too; v < 0 would let it through.
float NonNegative(const Values& rows, const std::string& key) {
    const float v = Row(rows, key).front();
    if (!(v >= 0) || !std::isfinite(v))
        throw engine::FormatError(std::string("The table \"") + EconomySO::table + "\": \"" + key +
                                  "\" must be a number of at least 0");
    return v;
}

// The list returned has at least one entry, as Row throws on an empty one. FactorList depends on
// that when it computes size() - 1.
std::vector<float> Factors(const Values& rows, const std::string& key) {
    const auto& v = Row(rows, key);
    for (float f : v)
        if (!(f > 0) || !std::isfinite(f))
            throw engine::FormatError(std::string("The table \"") + EconomySO::table + "\": \"" +
                                      key + "\" holds a factor that is not above 0");
    return v;
}

// One entry per cell of the longest of the three rows; a shorter row holds its last factor.
std::vector<CycleFactors> FactorList(const Values& rows, const char* hpKey, const char* dmgKey,
                                     const char* lootKey) {
    const auto hp = Factors(rows, hpKey);
    const auto dmg = Factors(rows, dmgKey);
    const auto loot = Factors(rows, lootKey);
    std::vector<CycleFactors> list;
    // With hp {1, 2, 3}, dmg {1, 1.5} and loot {1} there are three entries, and the last is {3,
    // 1.5, 1}.
    const size_t n = std::max({hp.size(), dmg.size(), loot.size()});
    for (size_t i = 0; i < n; ++i)
        list.push_back({hp[std::min(i, hp.size() - 1)], dmg[std::min(i, dmg.size() - 1)],
                        loot[std::min(i, loot.size() - 1)]});
    return list;
}

}  // namespace

void EconomySO::LoadData(const Vorn::TableMap& allTables) {
    const Vorn::Table& t = Vorn::GetTable(allTables, table);
    Values rows;
    for (int32_t r = 1; r <= t.rows(); ++r) {
        const std::string key = Trim(t.Get(r, 0));
        if (key.empty()) continue;
        // Rows that repeat a key append to the same list. A key without values still gets an
        // entry, which is why an empty list has to be checked for separately from a missing key.
        auto& values = rows[key];
        // A row's values run up to its first empty cell.
        for (int32_t c = 1; t.Has(r, c) && !Trim(t.Get(r, c)).empty(); ++c)
            values.push_back(t.ParseFloat(r, c));
    }
    offlineIncomeShare = NonNegative(rows, "offline_income_share");
    // The table holds hours: 2 becomes 7200 seconds.
    offlineCapSeconds = NonNegative(rows, "offline_cap_hours") * 3600;
    offlineMinSeconds = NonNegative(rows, "offline_min_seconds");
    // Anything below 1 is raised to 1, so the averaging window never has zero length.
    incomeWindowSeconds = std::max(1.0f, NonNegative(rows, "income_window_seconds"));
    cycles = FactorList(rows, "cycle_enemy_hp", "cycle_enemy_dmg", "cycle_loot");
    worlds = FactorList(rows, "world_enemy_hp", "world_enemy_dmg", "world_loot");
    bossHpShare = NonNegative(rows, "boss_hp_share");
    worldRewards.clear();
    for (float v : Row(rows, "world_reward")) {
        // 2147483648 is 2^31, the first float past the int32_t range, and converting it or more
        // would be undefined. NaN fails the first test, and the comparison with floor turns away
        // fractions.
        if (!(v >= 0) || !(v < 2147483648.0f) || v != std::floor(v))
            throw engine::FormatError(std::string("The table \"") + table +
                                      "\": \"world_reward\" holds a sum that is not a whole "
                                      "number of at least 0");
        worldRewards.push_back(int32_t(v));
    }
    // The stages' weights are optional: "stage_weight_world1" on, one row per world, one cell
    // per stage. A table without them scales every stage of a world alike.
    stageWeights.clear();
    const std::string prefix = "stage_weight_world";
    for (const auto& [key, values] : rows) {
        if (key.rfind(prefix, 0) != 0) continue;
        const std::string number = key.substr(prefix.size());
        // The limit of three digits keeps stoi from overflowing and the list below a thousand
        // worlds. A suffix that is not a plain number becomes world 0 and is refused below.
        const bool digits = !number.empty() && number.size() <= 3 &&
                            number.find_first_not_of("0123456789") == std::string::npos;
        const int world = digits ? std::stoi(number) : 0;
        if (world < 1)
            throw engine::FormatError(std::string("The table \"") + table + "\": \"" + key +
                                      "\" names no world (stage_weight_world1, 2, ...)");
        if (values.empty())
            throw engine::FormatError(std::string("The table \"") + table + "\": \"" + key +
                                      "\" has no weights");
        for (float v : values)
            if (!(v >= 0) || !std::isfinite(v))
                throw engine::FormatError(std::string("The table \"") + table + "\": \"" + key +
                                          "\" holds a weight that is not a number of at least 0");
        // Keys arrive in text order, so world10 comes before world2 and the list may only grow
        // here. Worlds skipped by the table keep an empty row, which ForStage treats as having no
        // weights.
        if (stageWeights.size() < size_t(world)) stageWeights.resize(size_t(world));
        stageWeights[size_t(world) - 1] = values;
    }
}

// The empty check must come first, because clamp with an upper bound of -1 is undefined. With
// three entries, cycle 5 reads entry 2 and a negative cycle reads entry 0.
CycleFactors EconomySO::ForCycle(int32_t cycle) const {
    if (cycles.empty()) return {};
    return cycles[size_t(std::clamp(cycle, 0, int32_t(cycles.size()) - 1))];
}

int32_t EconomySO::WorldReward(int32_t cycle) const {
    if (worldRewards.empty()) return 0;
    return worldRewards[size_t(std::clamp(cycle, 0, int32_t(worldRewards.size()) - 1))];
}

CycleFactors EconomySO::ForWorld(int32_t cycle, int32_t world) const {
    CycleFactors f = ForCycle(cycle);
    // Cycle 0, the first playthrough, ignores the world factors.
    if (cycle < 1 || worlds.empty()) return f;
    const CycleFactors& w = worlds[size_t(std::clamp(world, 0, int32_t(worlds.size()) - 1))];
    return {f.hp * w.hp, f.dmg * w.dmg, f.loot * w.loot};
}

CycleFactors EconomySO::ForStage(int32_t cycle, int32_t world, int32_t stage) const {
    CycleFactors f = ForWorld(cycle, world);
    if (cycle < 1 || world < 0 || size_t(world) >= stageWeights.size() || stage < 0) return f;
    const auto& weights = stageWeights[size_t(world)];
    if (size_t(stage) >= weights.size()) return f;
    const float w = weights[size_t(stage)];
    // An hp factor of 4 becomes 16 at weight 2, 2 at weight 0.5 and 1 at weight 0. A factor below
    // 1 moves the other way: a weight above 1 makes it smaller still. Loot is not weighted.
    return {std::pow(f.hp, w), std::pow(f.dmg, w), f.loot};
}

}  // namespace game

/*
 * Checks on the shipped tables and skins that each enemy's head colour differs clearly from each
 * orc's. UnitKeys splits the table's keys into the two sides, Looks turns a key into worn colours,
 * and the test compares these by hue and by plain distance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/SkinLibrary.h"
#include "engine/platform/Paths.h"

namespace {

// The unit keys of the shipped table, orcs and enemies apart.
void UnitKeys(std::vector<std::string>& orcs, std::vector<std::string>& enemies) {
    std::ifstream in(engine::AssetsDirectory() / "tables" / "Enemies.csv");
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        // A line without a comma is taken whole as the key.
        const std::string key = line.substr(0, line.find(','));
        if (key.empty()) continue;
        (key.rfind("orc_", 0) == 0 ? orcs : enemies).push_back(key);
    }
}

// The colours a player reads a unit by: its head and its body, as worn in its skin.
std::vector<engine::Color> Looks(const std::string& key) {
    // An unknown key gives an empty list, which the test reports as a failure.
    auto data = engine::SkinLibrary::Find(key);
    if (!data) return {};
    const engine::Skin* skin = data->FindSkin(key);
    std::vector<engine::Color> out;
    for (const char* slot : {"head", "body"}) {
        const int i = data->FindSlot(slot);
        if (i < 0 || !skin) continue;
        const engine::Attachment* a = skin->Find(i, slot);
        // The unit's own skin wins; the default skin only fills a slot it leaves open.
        if (!a && data->DefaultSkin()) a = data->DefaultSkin()->Find(i, slot);
        if (a) out.push_back(a->color);
    }
    return out;
}

// Degrees from 0 up to 360, or -1 for grey. For example, (1, 0, 0.5) gives -0.5 * 60 = -30, which
// wraps to 330.
float Hue(engine::Color c) {
    const float mx = std::fmax(c.r, std::fmax(c.g, c.b)), mn = std::fmin(c.r, std::fmin(c.g, c.b));
    if (mx - mn < 1e-4f) return -1;  // grey: no hue
    float h = mx == c.r   ? (c.g - c.b) / (mx - mn)
              : mx == c.g ? 2 + (c.b - c.r) / (mx - mn)
                          : 4 + (c.r - c.g) / (mx - mn);
    h *= 60;
    return h < 0 ? h + 360 : h;
}

TEST(UnitLooksTest, NoEnemyWearsTheOrcsColours) {
    std::vector<std::string> orcs, enemies;
    UnitKeys(orcs, enemies);
    // Without these counts an empty table would pass, as the loops would compare nothing.
    ASSERT_EQ(orcs.size(), 3u);
    ASSERT_GE(enemies.size(), 10u);
    for (const auto& orc : orcs) {
        const auto orcLooks = Looks(orc);
        ASSERT_FALSE(orcLooks.empty()) << orc;
        const engine::Color orcSkin = orcLooks.front();  // the head: the orcs' green
        for (const auto& enemy : enemies) {
            const auto looks = Looks(enemy);
            ASSERT_FALSE(looks.empty()) << enemy;
            const engine::Color c = looks.front();
            const float h = Hue(c), oh = Hue(orcSkin);
            // Hue is a circle: 350 and 10 are 20 apart, not 340. A grey enemy counts as the
            // farthest possible, 180.
            const float hueGap =
                h < 0 ? 180 : std::fmin(std::fabs(h - oh), 360 - std::fabs(h - oh));
            const float gap = std::sqrt((c.r - orcSkin.r) * (c.r - orcSkin.r) +
                                        (c.g - orcSkin.g) * (c.g - orcSkin.g) +
                                        (c.b - orcSkin.b) * (c.b - orcSkin.b));
            // Either difference is enough: (0.2, 0.6, 0.2) and (0.6, 1, 0.6) share hue 120 but lie
            // about 0.69 apart, so they pass.
            EXPECT_TRUE(hueGap > 35 || gap > 0.45f)
                << enemy << "'s skin is too close to " << orc << "'s: hue gap " << hueGap
                << ", colour gap " << gap;
        }
    }
}

}  // namespace

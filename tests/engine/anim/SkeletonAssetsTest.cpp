// The unit skeletons shipped in assets/skeletons/: they load, carry what the game plays, and
// dress every unit key of the enemies table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each family must have all of these, and the drawing test below poses every skin in each of them.
const char* const kAnimations[] = {"run", "attack1", "attack2", "attack_ARCH", "idle", "death"};

// One skeleton file with the skins it holds; the file name is kept for failure messages.
struct Family {
    std::string file;
    std::shared_ptr<const SkeletonData> data;
};

std::vector<Family> LoadFamilies() {
    std::vector<Family> out;
    for (const auto& entry : fs::directory_iterator(AssetsDirectory() / "skeletons"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back({entry.path().filename().string(), SkeletonData::Load(entry.path())});
    // Directory order is unspecified, so the files are sorted to keep the order of checks and
    // messages the same from run to run.
    std::sort(out.begin(), out.end(),
              [](const Family& a, const Family& b) { return a.file < b.file; });
    return out;
}

// The first column of every row after the header.
std::vector<std::string> EnemyTableKeys() {
    std::ifstream in(AssetsDirectory() / "tables" / "Enemies.csv");
    std::vector<std::string> keys;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF file in place, and in a row with one column
        // it would end up in the key.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (header) {
            header = false;
            continue;
        }
        // Without a comma, find gives npos and the whole line is the key. Blank lines and rows
        // with an empty first column are left out.
        std::string key = line.substr(0, line.find(','));
        if (!key.empty()) keys.push_back(key);
    }
    return keys;
}

// The bounds of a mesh. They start inside out, so the first vertex sets all four; with no
// triangles they stay that way and mean nothing, so the count has to be looked at first.
struct Box {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    size_t triangles = 0;
};

Box Pose(const std::shared_ptr<const SkeletonData>& data, const std::string& skin,
         const std::string& animation, float time, int onlySlot = -1) {
    // A new skeleton and state for each call, so nothing carries over from another skin or
    // animation.
    Skeleton s(data);
    s.SetSkin(skin);
    AnimationState state(data);
    // Not looped, so a time past the end gives the last pose instead of wrapping round.
    state.SetAnimation(0, animation, false);
    state.Update(time);
    state.Apply(s);
    s.UpdateWorldTransform();
    // Hides the other slots by alpha, which relies on fully transparent ones adding no triangles.
    // It has to come after Apply, which writes slot colours itself.
    if (onlySlot >= 0)
        for (size_t i = 0; i < s.Slots().size(); ++i)
            if (int(i) != onlySlot) s.Slots()[i].color.a = 0;
    std::vector<Vertex> mesh;
    s.BuildMesh(mesh);
    Box b;
    b.triangles = mesh.size() / 3;
    for (const Vertex& v : mesh) {
        b.minX = std::min(b.minX, v.position.x), b.maxX = std::max(b.maxX, v.position.x);
        b.minY = std::min(b.minY, v.position.y), b.maxY = std::max(b.maxY, v.position.y);
    }
    return b;
}

TEST(SkeletonAssetsTest, EveryFileLoadsWithTheSixAnimationsTheUnitsPlay) {
    auto families = LoadFamilies();
    ASSERT_FALSE(families.empty());
    for (const Family& f : families) {
        SCOPED_TRACE(f.file);
        for (const char* name : kAnimations) {
            const Animation* a = f.data->FindAnimation(name);
            ASSERT_NE(a, nullptr) << name;
            EXPECT_GT(a->duration, 0) << name;
        }
        EXPECT_NE(f.data->DefaultSkin(), nullptr);
        // The default skin counts as one, so more than one means at least one unit skin.
        EXPECT_GT(f.data->skins.size(), 1u) << "a family with no unit skin";
    }
}

TEST(SkeletonAssetsTest, EveryEnemyTableKeyHasASkinInExactlyOneFamily) {
    if (!fs::exists(AssetsDirectory() / "tables" / "Enemies.csv"))
        GTEST_SKIP() << "no assets/tables/Enemies.csv";
    // No holder would leave an enemy without a look, and two would make the choice of file
    // ambiguous. The names are gathered before checking so that the failure can say how many there
    // were.
    auto families = LoadFamilies();
    auto keys = EnemyTableKeys();
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        std::vector<std::string> holders;
        for (const Family& f : families)
            if (f.data->FindSkin(key)) holders.push_back(f.file);
        EXPECT_EQ(holders.size(), 1u) << key << " is dressed by " << holders.size() << " files";
    }
}

// Each skin: drawn in every animation, about half a unit tall (big kinds a little more, bosses much
// more), facing left, and gone at the end of its death.
TEST(SkeletonAssetsTest, EverySkinIsDrawnAtUnitSizeFacingLeftAndFadesOutInDeath) {
    for (const Family& f : LoadFamilies()) {
        // Slots belong to the family, not to the skin, so one lookup serves all its skins. A
        // negative index means there is no such slot, and is asserted on before use.
        const int eye = f.data->FindSlot("eye");
        for (const Skin& skin : f.data->skins) {
            if (skin.name == "default") continue;
            SCOPED_TRACE(f.file + " " + skin.name);
            for (const char* name : kAnimations) {
                const float d = f.data->FindAnimation(name)->duration;
                // Start, 30% and 60% of the length. For the death this also means that the unit
                // may not vanish before 60% of it has played.
                for (float t : {0.0f, d * 0.3f, d * 0.6f})
                    EXPECT_GT(Pose(f.data, skin.name, name, t).triangles, 5u)
                        << name << " at " << t;
            }
            // 10 s is meant to lie past the end of the death, so this is its held last pose, with
            // nothing left to draw.
            EXPECT_EQ(Pose(f.data, skin.name, "death", 10).triangles, 0u);

            const Box idle = Pose(f.data, skin.name, "idle", 0);
            // Measured from the ground, not from the lowest vertex: 0.02 to 0.5 gives 0.5, while
            // -0.02 to 0.5 gives 0.52.
            const float height = idle.maxY - std::min(idle.minY, 0.0f);
            // rfind from position 0 can match only at the start, so this is a prefix test.
            if (skin.name.rfind("boss_", 0) == 0) {
                EXPECT_GE(height, 0.8f);
            } else {
                EXPECT_GE(height, 0.25f);
                EXPECT_LE(height, 0.8f);  // brutes and trolls stand tallest
            }
            // The tolerance grows with the skin: at scale 2 the feet may be 0.06 off the ground.
            EXPECT_NEAR(idle.minY, 0, 0.03f * skin.scale) << "feet on the origin";
            // Needed before the next call, where -1 would mean every slot and the eye check would
            // measure the whole body.
            ASSERT_GE(eye, 0);
            const Box eyes = Pose(f.data, skin.name, "idle", 0, eye);
            ASSERT_GT(eyes.triangles, 0u);
            // Even the rightmost point of the eye must be left of the origin, not just its middle.
            EXPECT_LT(eyes.maxX, 0) << "the eye should be on the left, the way the unit faces";
        }
    }
}

}  // namespace
}  // namespace engine

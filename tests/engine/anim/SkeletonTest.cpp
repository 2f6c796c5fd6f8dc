#include "engine/anim/Skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Errors.h"

namespace engine {
namespace {

// A root turned a quarter, an arm one unit out stretched twice along x, a hand one unit out
// on the arm; a body on the root, a head on the hand.
constexpr const char* kArm = R"({
  "version": 1, "name": "arm",
  "bones": [
    {"name": "root", "rotation": 90},
    {"name": "arm", "parent": "root", "x": 1, "scaleX": 2},
    {"name": "hand", "parent": "arm", "x": 1, "rotation": -90}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "head", "bone": "hand", "attachment": "head", "color": "#ff000080"},
    {"name": "flash", "bone": "hand"}
  ],
  "skins": {
    "default": {"attachments": {
      "body": {"body": {"type": "rect", "width": 1, "height": 2, "color": "#808080"}},
      "head": {"head": {"type": "circle", "radius": 0.5, "segments": 12}},
      "flash": {"spark": {"type": "polygon", "vertices": [0,0, 1,0, 0,1]}}
    }},
    "red": {"attachments": {
      "body": {"body": {"type": "polygon", "vertices": [0,0, 2,0, 2,1, 1,0.5, 0,1]}}
    }},
    "giant": {"scale": 3, "attachments": {
      "head": {"head": {"type": "circle", "radius": 0.25, "color": "#00ff00"}}
    }}
  }
})";

std::shared_ptr<const SkeletonData> ArmData() {
    return SkeletonData::Parse(kArm, "arm.json");
}

void ExpectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
}

TEST(SkeletonTest, SetupPoseWorldTransformsFollowParentRotationAndScale) {
    Skeleton s(ArmData());
    s.UpdateWorldTransform();
    const Skeleton::Bone& arm = *s.FindBone("arm");
    const Skeleton::Bone& hand = *s.FindBone("hand");
    // The root's quarter turn carries the arm up the y axis.
    ExpectNear({arm.worldX, arm.worldY}, {0, 1});
    // The hand sits one arm-unit out, stretched by the arm's scale: two units further up.
    ExpectNear({hand.worldX, hand.worldY}, {0, 3});
    // The hand turns back to the world's axes; the arm's stretch, along the world's y by then,
    // stretches the hand's y axis and not its x.
    ExpectNear(hand.LocalToWorld({1, 0}), {1, 3});
    ExpectNear(hand.LocalToWorld({0, 1}), {0, 5});
    EXPECT_NEAR(hand.WorldRotation(), 0, 1e-4f);
}

TEST(SkeletonTest, NegativeSkeletonScaleMirrorsAndSkinScaleGrowsTheWhole) {
    Skeleton s(ArmData());
    s.scaleX = -1;
    s.UpdateWorldTransform();
    ExpectNear(s.FindBone("hand")->LocalToWorld({1, 0}), {-1, 3});
    ExpectNear(s.FindBone("hand")->LocalToWorld({0, 1}), {0, 5});

    s.scaleX = 1;
    s.SetSkin("giant");
    s.UpdateWorldTransform();
    ExpectNear({s.FindBone("hand")->worldX, s.FindBone("hand")->worldY}, {0, 9});
}

TEST(SkeletonTest, SkinsResolveTheirOwnAttachmentsAndFallBackToTheDefault) {
    auto data = ArmData();
    Skeleton s(data);
    Skeleton::Slot& body = *s.FindSlot("body");
    Skeleton::Slot& head = *s.FindSlot("head");
    // Without a skin the default skin dresses every slot.
    ASSERT_NE(body.attachment, nullptr);
    EXPECT_EQ(body.attachment->type, Attachment::Type::RoundedRect);

    s.SetSkin("red");
    EXPECT_EQ(body.attachment->type, Attachment::Type::Polygon);
    EXPECT_EQ(head.attachment, data->DefaultSkin()->Find(s.Data().FindSlot("head"), "head"));

    s.SetSkin("giant");
    EXPECT_EQ(body.attachment->type, Attachment::Type::RoundedRect);  // back to the default
    EXPECT_EQ(head.attachment->color, (Color{0, 1, 0, 1}));
}

TEST(SkeletonTest, UnknownSkinIsAKeyNotFoundErrorNamingItAndKeepsTheCurrentSkin) {
    Skeleton s(ArmData());
    s.SetSkin("red");
    try {
        s.SetSkin("purple");
        FAIL() << "expected KeyNotFoundError";
    } catch (const KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("purple"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.GetSkin()->name, "red");
}

TEST(SkeletonTest, SlotsToSetupPoseRestoreColourAndAttachmentInTheCurrentSkin) {
    Skeleton s(ArmData());
    Skeleton::Slot& head = *s.FindSlot("head");
    Skeleton::Slot& flash = *s.FindSlot("flash");
    head.color = Color::White();
    s.SetAttachment(head, "");
    s.SetAttachment("flash", "spark");
    EXPECT_EQ(head.attachment, nullptr);
    ASSERT_NE(flash.attachment, nullptr);

    s.SetSkin("giant");
    s.SetSlotsToSetupPose();
    EXPECT_EQ(head.color, (Color{1, 0, 0, 128 / 255.0f}));
    ASSERT_NE(head.attachment, nullptr);
    EXPECT_EQ(head.attachment->color, (Color{0, 1, 0, 1}));  // the giant's own head
    EXPECT_EQ(flash.attachment, nullptr);
    EXPECT_THROW(s.SetAttachment("tail", "x"), KeyNotFoundError);
}

TEST(SkeletonTest, BonesToSetupPoseUndoLocalChanges) {
    Skeleton s(ArmData());
    Skeleton::Bone& arm = *s.FindBone("arm");
    arm.rotation = 33;
    arm.x = 7;
    arm.scaleY = 0.1f;
    s.SetBonesToSetupPose();
    EXPECT_EQ(arm.rotation, 0);
    EXPECT_EQ(arm.x, 1);
    EXPECT_EQ(arm.scaleX, 2);
    EXPECT_EQ(arm.scaleY, 1);
}

struct MeshCase {
    const char* name;
    const char* skin;   // null: no skin
    const char* flash;  // attachment shown in the flash slot
    size_t triangles;
};

class MeshCountTest : public ::testing::TestWithParam<MeshCase> {};

// The default rect has no corner: 2 triangles; the circle 12; the spark 1; the red body, a
// five-point concave outline, 3.
TEST_P(MeshCountTest, TessellatesEveryShownAttachment) {
    const MeshCase& c = GetParam();
    Skeleton s(ArmData());
    if (c.skin) s.SetSkin(c.skin);
    s.SetAttachment("flash", c.flash);
    s.UpdateWorldTransform();
    std::vector<Vertex> mesh;
    s.BuildMesh(mesh);
    EXPECT_EQ(mesh.size(), c.triangles * 3);
}

INSTANTIATE_TEST_SUITE_P(Skins, MeshCountTest,
                         ::testing::Values(MeshCase{"Default", nullptr, "", 2 + 12},
                                           MeshCase{"Flash", nullptr, "spark", 2 + 12 + 1},
                                           MeshCase{"Red", "red", "", 3 + 12},
                                           MeshCase{"UnknownFlashShowsNothing", nullptr, "bolt",
                                                    2 + 12},
                                           MeshCase{"GiantHead", "giant", "", 2 + 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkeletonTest, MeshIsInDrawOrderWithColoursMultipliedAndTransparentSlotsLeftOut) {
    Skeleton s(ArmData());
    s.color = {1, 1, 1, 0.5f};
    s.UpdateWorldTransform();
    std::vector<Vertex> mesh;
    s.BuildMesh(mesh);
    ASSERT_EQ(mesh.size(), (2 + 12) * 3u);
    // The body comes first: its rect corners, turned by the root's quarter turn.
    const Color grey{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 0.5f};
    EXPECT_EQ(mesh[0].color, grey);
    ExpectNear(mesh[0].position, {1, -0.5f});  // (-0.5, -1) turned
    // Then the head: centred on the hand, red at half alpha times the skeleton's half.
    ExpectNear(mesh[6].position, {0, 3});
    EXPECT_EQ(mesh[6].color, (Color{1, 0, 0, 0.5f * (128 / 255.0f)}));

    s.FindSlot("head")->color.a = 0;
    mesh.clear();
    s.BuildMesh(mesh);
    EXPECT_EQ(mesh.size(), 2 * 3u);
}

TEST(SkeletonTest, RoundedRectangleTessellationFollowsItsCornerSegments) {
    auto data = SkeletonData::Parse(R"({"version": 1, "bones": [{"name": "b"}],
        "slots": [{"name": "s", "bone": "b", "attachment": "r"}],
        "skins": {"default": {"attachments": {"s": {"r":
            {"type": "rect", "width": 2, "height": 1, "corner": 0.25, "segments": 3, "rotation": 90}}}}}})",
                                    "r.json");
    Skeleton s(data);
    std::vector<Vertex> mesh;
    s.BuildMesh(mesh);
    EXPECT_EQ(mesh.size(), (4 * (3 + 1) - 2) * 3u);
    // Turned a quarter, the 2 x 1 rectangle stands 1 wide and 2 tall.
    float maxX = 0, maxY = 0;
    for (const Vertex& v : mesh) {
        maxX = std::max(maxX, v.position.x);
        maxY = std::max(maxY, v.position.y);
    }
    EXPECT_NEAR(maxX, 0.5f, 1e-5f);
    EXPECT_NEAR(maxY, 1.0f, 1e-5f);
}

TEST(SkeletonTest, ConcavePolygonTrianglesCoverExactlyItsArea) {
    // An L of area 3, wound clockwise to show the winding does not matter.
    auto data = SkeletonData::Parse(R"({"version": 1, "bones": [{"name": "b"}],
        "slots": [{"name": "s", "bone": "b", "attachment": "l"}],
        "skins": {"default": {"attachments": {"s": {"l":
            {"type": "polygon", "vertices": [0,0, 0,2, 1,2, 1,1, 2,1, 2,0]}}}}}})",
                                    "l.json");
    Skeleton s(data);
    std::vector<Vertex> mesh;
    s.BuildMesh(mesh);
    ASSERT_EQ(mesh.size(), 4 * 3u);
    float area = 0;
    for (size_t i = 0; i < mesh.size(); i += 3) {
        Vec2 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
        float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(cross, 0) << "triangle " << i / 3 << " is flipped or empty";
        area += cross / 2;
    }
    EXPECT_NEAR(area, 3, 1e-5f);
}

// Coarser meshes for shapes drawn small: every level keeps its outline within the tolerance
// of the true one at the size it is drawn, and gets no finer as the shape gets smaller.
struct LevelCase {
    const char* name;
    const char* shape;  // JSON of one attachment
    float area;
    float perimeter;
};

class MeshLevelTest : public ::testing::TestWithParam<LevelCase> {
protected:
    const Attachment& Shape() {
        data_ = SkeletonData::Parse(std::string(R"({"version": 1, "bones": [{"name": "b"}],
            "slots": [{"name": "s", "bone": "b", "attachment": "a"}],
            "skins": {"default": {"attachments": {"s": {"a": )") +
                                        GetParam().shape + "}}}}}",
                                    "levels.json");
        return *data_->DefaultSkin()->Find(0, "a");
    }
    // Signed distance from the shape's outline, negative inside.
    static float Distance(const Attachment& a, Vec2 p) {
        if (a.type == Attachment::Type::Circle) return (p - a.centre).Length() - a.radius;
        const float rad = -a.rotation * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
        const Vec2 d = p - a.centre;
        const float r = std::min({a.radius, a.size.x / 2, a.size.y / 2});
        const float qx = std::fabs(cs * d.x - sn * d.y) - (a.size.x / 2 - r);
        const float qy = std::fabs(sn * d.x + cs * d.y) - (a.size.y / 2 - r);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
               std::min(std::max(qx, qy), 0.0f) - r;
    }
    static float Area(std::span<const Vec2> mesh) {
        float area = 0;
        for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
            const Vec2 a = mesh[i], b = mesh[i + 1], c = mesh[i + 2];
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        }
        return area;
    }

    std::shared_ptr<const SkeletonData> data_;
};

TEST_P(MeshLevelTest, EveryLevelStaysWithinTheToleranceOfTheTrueOutline) {
    const LevelCase& c = GetParam();
    const Attachment& a = Shape();
    size_t finer = a.Mesh().size();
    for (float pixels = 5000; pixels >= 2; pixels *= 0.8f) {
        const auto mesh = a.Mesh(pixels);
        ASSERT_EQ(mesh.size() % 3, 0u);
        // The indexed form is the same triangles, each corner listed once.
        const Attachment::Indexed indexed = a.IndexedMesh(pixels);
        ASSERT_EQ(indexed.indices.size(), mesh.size()) << pixels << " px";
        for (size_t i = 0; i < mesh.size(); ++i)
            ASSERT_EQ(indexed.points[indexed.indices[i]], mesh[i]) << pixels << " px, " << i;
        for (size_t i = 0; i < indexed.points.size(); ++i)
            for (size_t j = 0; j < i; ++j) ASSERT_FALSE(indexed.points[i] == indexed.points[j]);
        EXPECT_LE(mesh.size(), finer) << pixels << " px: finer than at a bigger size";
        finer = mesh.size();
        if (mesh.size() == a.Mesh().size()) continue;  // as written: not held to the tolerance
        const float tolerance = Attachment::kCurveTolerance / pixels;
        for (Vec2 p : mesh) EXPECT_LE(Distance(a, p), tolerance * 1.01f) << pixels << " px";
        EXPECT_NEAR(Area(mesh), c.area, c.perimeter * tolerance) << pixels << " px";
    }
    EXPECT_EQ(a.Mesh(1e9f).size(), a.Mesh().size());
}

constexpr float kPi = 3.14159265f;
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshLevelTest,
    ::testing::Values(
        LevelCase{"Circle", R"({"type": "circle", "x": 0.3, "y": -0.2, "radius": 0.1})",
                  kPi * 0.01f, 2 * kPi * 0.1f},
        LevelCase{"RoundedRect",
                  R"({"type": "rect", "x": 0.1, "width": 0.3, "height": 0.2, "corner": 0.05,
                      "rotation": 30, "segments": 6})",
                  0.06f - (4 - kPi) * 0.0025f, 1.0f - (8 - 2 * kPi) * 0.05f},
        LevelCase{"Capsule", R"({"type": "rect", "width": 0.05, "height": 0.14, "corner": 0.025})",
                  0.05f * 0.09f + kPi * 0.025f * 0.025f, 2 * 0.09f + 2 * kPi * 0.025f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkeletonTest, SmallCirclesAndCornersGetFewPointsAndPolygonsKeepTheirs) {
    auto data = SkeletonData::Parse(R"({"version": 1, "bones": [{"name": "b"}],
        "slots": [{"name": "eye", "bone": "b", "attachment": "eye"},
                  {"name": "belt", "bone": "b", "attachment": "belt"},
                  {"name": "tooth", "bone": "b", "attachment": "tooth"}],
        "skins": {"default": {"attachments": {
            "eye": {"eye": {"type": "circle", "radius": 0.015, "segments": 8}},
            "belt": {"belt": {"type": "rect", "width": 0.17, "height": 0.035, "corner": 0.01}},
            "tooth": {"tooth": {"type": "polygon", "vertices": [0,0, 1,0, 0,1]}}}}}})",
                                    "small.json");
    const Skin& skin = *data->DefaultSkin();
    // At 100 pixels to the unit: an eye 1.5 pixels across is a diamond, a belt with 1-pixel
    // corners a plain rectangle.
    EXPECT_EQ(skin.Find(0, "eye")->Mesh(100).size(), 2 * 3u);
    EXPECT_EQ(skin.Find(1, "belt")->Mesh(100).size(), 2 * 3u);
    EXPECT_EQ(skin.Find(2, "tooth")->Mesh(100).size(), 3u);
    EXPECT_EQ(skin.Find(2, "tooth")->Mesh(0.01f).size(), 3u);
    // Drawn big they are as written.
    EXPECT_EQ(skin.Find(0, "eye")->Mesh(1e5f).size(), 8 * 3u);
    EXPECT_EQ(skin.Find(1, "belt")->Mesh(1e5f).size(), (4 * (4 + 1) - 2) * 3u);
}

TEST(SkeletonTest, SetupPoseRestoresAnAttachmentChangedSinceAndFollowsTheSkin) {
    Skeleton s(ArmData());
    const Attachment* plainBody = s.FindSlot("body")->attachment;
    s.SetAttachment("flash", "spark");
    s.SetAttachment("body", "");
    s.SetSlotsToSetupPose();
    EXPECT_EQ(s.FindSlot("flash")->attachment, nullptr);
    EXPECT_EQ(s.FindSlot("body")->attachment, plainBody);
    EXPECT_EQ(s.AttachmentName(*s.FindSlot("body")), "body");
    s.SetSkin("red");
    s.SetSlotsToSetupPose();
    EXPECT_NE(s.FindSlot("body")->attachment, plainBody);
    EXPECT_EQ(s.FindSlot("body")->attachment->type, Attachment::Type::Polygon);
    s.SetAttachment("body", "");
    s.SetSlotsToSetupPose();
    EXPECT_EQ(s.FindSlot("body")->attachment->type, Attachment::Type::Polygon);
}

}  // namespace
}  // namespace engine

#include "engine/anim/Skeleton.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine

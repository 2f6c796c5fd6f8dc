/*
 * Exercises the path from a scene to drawable geometry: tests put renderers and interface elements
 * into a scene, let a FrameBuilder turn it into a DrawList, then read back vertices, indices and
 * batches. The fixture owns the camera, the builder and one list that each build fills afresh, so
 * scene changes show only after another Build call. Expected positions come from the camera's own
 * projection or from a rect's screen rect rather than from stored pictures. Further tests fill a
 * DrawList by hand to check how batches split, and inspect the shape art that sprites are drawn
 * from, including its indexed form.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonCache.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Pictures.h"
#include "engine/render/ShapeArt.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

namespace engine {
namespace {

class DrawListTest : public testing_support::UiFixture {
protected:
    // The camera looks at (10, 20) with a half height of 5 units. On a 1080 x 1920 screen the half
    // width is 5 * 0.5625 = 2.8125, so tests must place sprites near that point for them to be
    // drawn.
    DrawListTest() {
        auto& cam = Make("Main Camera");
        cam.LocalPosition({10, 20});
        camera = &cam.AddComponent<Camera>(5.0f);
        Camera::main(camera);
    }
    // The main camera is a static pointer, so it is cleared here to keep it from pointing at this
    // test's camera once the scene is gone.
    ~DrawListTest() override { Camera::main(nullptr); }

    SpriteRenderer& Sprite(const std::string& name, Vec2 at, SceneObject* parent = nullptr,
                           int order = 0) {
        auto& o = Make(name, parent);
        o.LocalPosition(at);
        auto& r = o.AddComponent<SpriteRenderer>(engine::Sprite{"coin"});
        r.sortingOrder(order);
        return r;
    }
    // Returns the fixture's own list, so a reference kept from one call shows the contents of the
    // next build.
    const DrawList& Build() {
        builder.Build(engine, list);
        return list;
    }
    // The order the "coin" sprites were drawn in, told apart by their screen x (each sprite
    // is its art's corners, each once).
    std::vector<float> DrawnXs() {
        // The list is cut into runs of n vertices, one run per sprite, which works only while it
        // holds nothing but "coin" sprites. Anything else in the scene would shift the runs and
        // give meaningless positions.
        const size_t n = ShapeArt::Get("coin").Indexed().points.size();
        std::vector<float> xs;
        for (size_t first = 0; first + n <= list.VertexCount(); first += n) {
            float sum = 0;
            for (size_t i = first; i < first + n; ++i) sum += list.Vertex(i).x;
            // The mean x of a sprite's corners goes back to world space and is rounded to the
            // nearest half: 8.47 * 2 = 16.94 rounds to 17, giving 8.5. Tests therefore have to
            // place their sprites at multiples of 0.5.
            xs.push_back(std::round(camera->ScreenToWorld({sum / float(n), 0}).x * 2) / 2);
        }
        return xs;
    }

    Camera* camera = nullptr;
    FrameBuilder builder{GlyphAtlas::Shared()};
    DrawList list;
};

// The sprites are created out of drawing order, so creation order alone cannot pass. A group's
// order competes with ungrouped sprites, while its children's orders count only inside it: "group
// front" has order 10 yet stays under the sprite of order 6, because its group stands at 5. Equal
// orders fall back to the hierarchy, which puts 10 before 10.5.
TEST_F(DrawListTest, WorldIsOrderedByGroupThenOwnOrderThenHierarchy) {
    // x positions name the renderers; the camera shows x from 7.2 to 12.8.
    Sprite("late ungrouped", {8, 20}, nullptr, 0);
    Sprite("early ungrouped", {8.5f, 20}, nullptr, -1);
    auto& group = Make("group");
    group.AddComponent<SortingGroup>(5);
    Sprite("group front", {9, 20}, &group, 10);
    Sprite("group back", {9.5f, 20}, &group, -3);
    Sprite("above the group", {10, 20}, nullptr, 6);
    Sprite("tie, later in hierarchy", {10.5f, 20}, nullptr, 6);
    Build();
    EXPECT_EQ(DrawnXs(), (std::vector<float>{8.5f, 8, 9.5f, 9, 10, 10.5f}));
    EXPECT_EQ(builder.RenderersDrawn(), 6u);
    EXPECT_EQ(list.batches.size(), 1u);  // all shapes: one batch
    EXPECT_EQ(list.batches[0].texture, DrawTexture::None);
}

// Each sprite but the first is left out for a different reason: its own flag, a disabled
// component, an inactive ancestor, or a place outside the view. All but the far one stand within
// the visible x range, so only their state can exclude them.
TEST_F(DrawListTest, HiddenAndOffScreenRenderersAreLeftOut) {
    Sprite("shown", {10, 20});
    Sprite("invisible", {11, 20}).visible = false;
    Sprite("disabled", {12, 20}).Enabled(false);
    auto& inactive = Make("inactive");
    Sprite("under an inactive parent", {9, 20}, &inactive);
    inactive.SetActive(false);
    Sprite("far away", {100, 20});
    Build();
    EXPECT_EQ(DrawnXs(), std::vector<float>{10});
}

TEST_F(DrawListTest, SpriteVerticesLandWhereTheCameraShowsTheirWorldPoints) {
    auto& parent = Make("parent");
    parent.LocalPosition({9, 19});
    // A rotated parent with unequal scales and a child rotated against it give a sheared
    // transform, which a shortcut using only position, angle and size would get wrong.
    parent.LocalRotation(30);
    parent.LocalScale({2, 1.5f});
    auto& sprite = Sprite("child", {0.5f, 0.25f}, &parent);
    sprite.Object().LocalRotation(-75);
    sprite.flipX = true;
    sprite.color({1, 0.5f, 1, 1});
    Build();
    const SpriteArt& art = ShapeArt::Get("coin");
    // Each corner is sent once, and the triangles drawn are the art's, in its order.
    EXPECT_LT(list.VertexCount(), art.triangles.size());
    const std::vector<DrawVertex> drawn = list.Triangles();
    ASSERT_EQ(drawn.size(), art.triangles.size());
    // Checking one corner in 17 keeps the test short, and since 17 is not a multiple of 3 the
    // samples move through the first, second and third corners of triangles.
    for (size_t i = 0; i < art.triangles.size(); i += 17) {
        Vec2 local = art.triangles[i].position;
        // The flip mirrors the art in its local space, before the object's transform is applied.
        // Negating x after the rotation would give a different place.
        local.x = -local.x;
        const Vec2 expected = camera->WorldToScreen(sprite.Object().TransformPoint(local));
        EXPECT_NEAR(drawn[i].x, expected.x, 0.01f);
        EXPECT_NEAR(drawn[i].y, expected.y, 0.01f);
        // The sprite's tint multiplies the art's colour. The tolerance of one step allows for
        // rounding to a byte.
        EXPECT_NEAR(drawn[i].g, art.triangles[i].color.g * 0.5f * 255, 1.0f);
    }
}

TEST_F(DrawListTest, SkeletonsDrawnBigAreDrawnFromTheirWorldMesh) {
    // Close up, every curve is drawn as written.
    camera->orthographicSize = 0.5f;
    auto& unit = Make("unit");
    unit.LocalPosition({10, 19.8f});
    // The negative x scale mirrors the unit, so the comparison also covers a skeleton facing the
    // other way.
    unit.LocalScale({-1, 1});
    auto& art = Make("Skeleton", &unit);
    auto& skeleton =
        art.AddComponent<SkeletonAnimation>(SkeletonCache::Get(std::string("skeletons/orcs.json")));
    skeleton.color({1, 0, 0, 1});
    Build();
    std::vector<Vertex> world;
    skeleton.BuildWorldMesh(world);
    ASSERT_FALSE(world.empty());
    const std::vector<DrawVertex> drawn = list.Triangles();
    // The two meshes are compared corner by corner, which needs the same count and the same order
    // in both. The size check comes first so that the loop cannot index past the end of the drawn
    // corners.
    ASSERT_EQ(drawn.size(), world.size());
    for (size_t i = 0; i < world.size(); ++i) {
        const Vec2 expected = camera->WorldToScreen(world[i].position);
        ASSERT_NEAR(drawn[i].x, expected.x, 0.01f) << i;
        ASSERT_NEAR(drawn[i].y, expected.y, 0.01f) << i;
        ASSERT_EQ(drawn[i].g, 0) << i;  // tinted red
    }
    // Corners shared by triangles are sent once.
    EXPECT_LT(list.VertexCount(), drawn.size() / 2);
}

// A skeleton with more corners than a batch holds goes out in runs of whole attachments.
TEST_F(DrawListTest, ASkeletonBeyondABatchIsDrawnWholeAcrossBatches) {
    // A circle of 256 segments has 256 rim corners and a centre, hence 257. The 270 circles make
    // 270 * 257 = 69,390 corners, more than 16-bit indices can address. The size must be set
    // before the build, since curves get fewer segments when they are drawn small.
    camera->orthographicSize = 0.05f;  // close up: every circle as written, 257 corners each
    std::string slots, attachments;
    constexpr int kSlots = 270;  // some 69,000 corners
    for (int i = 0; i < kSlots; ++i) {
        const std::string name = "s" + std::to_string(i);
        // Each entry but the first is preceded by a comma, which keeps the joined lists valid
        // JSON.
        slots += std::string(i ? "," : "") + R"({"name": ")" + name +
                 R"(", "bone": "root", "attachment": "c"})";
        attachments += std::string(i ? "," : "") + "\"" + name +
                       R"(": {"c": {"type": "circle", "radius": 1, "segments": 256}})";
    }
    const std::string json = R"({"version": 1, "name": "many", "bones": [{"name": "root"}],
        "slots": [)" + slots +
                             R"(], "skins": {"default": {"attachments": {)" + attachments + "}}}}";
    auto& o = Make("many");
    o.LocalPosition({10, 20});
    o.AddComponent<SkeletonAnimation>(SkeletonData::Parse(json, "many.json"));
    Build();
    ASSERT_EQ(list.batches.size(), 2u);
    for (const DrawBatch& b : list.batches) EXPECT_LE(b.count, DrawList::kBatchVertices);
    const std::vector<DrawVertex> corners = list.Triangles();
    EXPECT_EQ(corners.size(), size_t(kSlots) * 256 * 3);
    // Every corner lies on its unit circle round the object: no index points astray.
    const Vec2 centre = camera->WorldToScreen({10, 20});
    // One world unit in pixels, measured by projecting a point one unit to the right of the
    // centre. An index that reached into another batch's unused range could pull a corner outside
    // this circle.
    const float radius = camera->WorldToScreen({11, 20}).x - centre.x;
    for (const DrawVertex& v : corners)
        ASSERT_LE((Vec2{v.x, v.y} - centre).Length(), radius + 0.01f);
}

TEST_F(DrawListTest, SkeletonsDrawnSmallGetFewerTrianglesInTheSamePlace) {
    // A crowd's view: about 100 pixels to the unit, so a unit stands some 50 pixels tall.
    camera->orthographicSize = 9.6f;
    auto& unit = Make("unit");
    unit.LocalPosition({10.5f, 19.5f});
    auto& skeleton = Make("Skeleton", &unit)
                         .AddComponent<SkeletonAnimation>(
                             SkeletonCache::Get(std::string("skeletons/orcs.json")));
    skeleton.skeleton().SetSkin("orc_archer");
    Build();
    std::vector<Vertex> world;
    skeleton.BuildWorldMesh(world);
    // Without this check an empty list would pass the comparison below, since zero is less than
    // any share of the full mesh.
    ASSERT_GT(list.VertexCount(), 0u);
    // Both sizes count triangle corners, three to a triangle, so the drawn mesh must have under
    // three quarters of the full mesh's triangles.
    EXPECT_LT(list.Triangles().size(), world.size() * 3 / 4);
    // Each box is left, top, right, bottom in screen pixels and starts inside out, so the first
    // point sets all four sides. Simplified outlines may differ in their corners, so the extents
    // are compared, to within one pixel.
    float drawn[4] = {1e9f, 1e9f, -1e9f, -1e9f}, full[4] = {1e9f, 1e9f, -1e9f, -1e9f};
    auto grow = [](float* box, Vec2 p) {
        box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
        box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
    };
    for (const DrawVertex& v : list.Vertices()) grow(drawn, {v.x, v.y});
    for (const Vertex& v : world) grow(full, camera->WorldToScreen(v.position));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(drawn[i], full[i], 1.0f) << i;
}

// Something drawn as a sprite but of a kind of the game's own.
struct Marker : SpriteRenderer {
    Marker() : SpriteRenderer(engine::Sprite{"coin"}) {}
};
// A component that is no renderer. It sits beside a Marker on one object and alone on another, so
// the builder has to tell kinds apart on both.
struct Bystander : Component {};

TEST_F(DrawListTest, RenderersOfDerivedKindsAreDrawnAndOtherComponentsLeftAlone) {
    auto& o = Make("marked");
    o.LocalPosition({10, 20});
    o.AddComponent<Bystander>();
    o.AddComponent<Marker>();
    auto& p = Make("plain");
    p.LocalPosition({11, 20});
    p.AddComponent<Bystander>();
    for (int frame = 0; frame < 2; ++frame) {  // the second from the table of kinds
        Build();
        EXPECT_EQ(DrawnXs(), std::vector<float>{10});
        EXPECT_EQ(builder.RenderersDrawn(), 1u);
    }
}

TEST_F(DrawListTest, CanvasesStackByOrderAndMasksClipTheirChildren) {
    // The canvas with the higher order is made first, so a build that followed creation order
    // would put the batches the wrong way round.
    auto& top = MakeCanvas("top", 1);
    auto& bottom = MakeCanvas("bottom", 0);
    auto& above = MakeImage("above", top.Object(), {0, 0}, {100, 100});
    above.color({0, 0, 1, 1});
    auto& viewport = MakeRect("viewport", bottom.Object(), {0, 0}, {200, 200});
    viewport.Object().AddComponent<RectMask2D>();
    // The image is as large as the viewport but placed 150 to the side, so part of it sticks out
    // and the mask has something to cut.
    auto& below = MakeImage("below", viewport.Object(), {150, 0}, {200, 200});
    below.color({0, 1, 0, 1});
    Build();
    ASSERT_EQ(list.batches.size(), 2u);
    // The lower canvas first, clipped to the viewport's screen rect.
    const Rect clip = viewport.ScreenRect();
    ASSERT_TRUE(list.batches[0].clip);
    // The clip is widened to whole pixels: the left edge rounds down and the right edge rounds up,
    // and the width is their difference. With x = 10.6 and width 20 the edges become 10 and 31, so
    // the clip is 21 wide where rounding the width alone would give 20.
    EXPECT_EQ(list.batches[0].clip->x, int(std::floor(clip.x)));
    EXPECT_EQ(list.batches[0].clip->width,
              int(std::ceil(clip.x + clip.width)) - int(std::floor(clip.x)));
    // The colours tell the images apart: full green is the masked one on the lower canvas, full
    // blue the one on the upper canvas.
    EXPECT_EQ(list.Vertex(list.batches[0].first).g, 255);
    EXPECT_FALSE(list.batches[1].clip);
    EXPECT_EQ(list.Vertex(list.batches[1].first).b, 255);
    // A plain image is its screen rect.
    const Rect r = above.rectTransform()->ScreenRect();
    float minX = 1e9f, maxY = -1e9f;
    for (uint32_t i = 0; i < list.batches[1].count; ++i) {
        minX = std::min(minX, list.Vertex(list.batches[1].first + i).x);
        maxY = std::max(maxY, list.Vertex(list.batches[1].first + i).y);
    }
    EXPECT_FLOAT_EQ(minX, r.x);
    EXPECT_FLOAT_EQ(maxY, r.y + r.height);

    // Switching the mask off lets the child out; hiding the canvas hides its tree.
    viewport.Object().GetComponent<RectMask2D>()->Enabled(false);
    top.Enabled(false);
    Build();
    // With the upper canvas disabled, the one batch left is the lower image, now without a clip.
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_FALSE(list.batches[0].clip);
}

TEST_F(DrawListTest, APressedButtonTintsItsTargetGraphic) {
    auto& canvas = MakeCanvas("canvas");
    int clicks = 0;
    auto& button = MakeButton("button", canvas.Object(), clicks, {0, 0}, {200, 200});
    button.colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    Build();
    EXPECT_EQ(list.Vertex(0).r, 255);
    Press(ScreenCenterOf(*button.targetGraphic()->rectTransform()));
    Build();
    // The pressed colour multiplies the graphic's own: 0.5 * 255 = 127.5, which rounds to 128.
    EXPECT_EQ(list.Vertex(0).r, 128);
}

TEST_F(DrawListTest, TextIsGlyphQuadsFromTheAtlasInsideItsRect) {
    if (!GlyphAtlas::Shared()) GTEST_SKIP() << "no font";
    auto& canvas = MakeCanvas("canvas");
    auto& rect = MakeRect("label", canvas.Object(), {0, 0}, {600, 120});
    auto& text = rect.Object().AddComponent<Text>("Привет, dünya");
    text.color({1, 1, 0, 1});
    Build();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, DrawTexture::GlyphAtlas);
    // Glyphs are counted by character, not by byte: the Cyrillic letters and the ü take two bytes
    // each in UTF-8, so the string is 20 bytes long but gives 12 visible glyphs. Each is a quad of
    // 4 corners and 6 indices, 48 and 72 in all.
    EXPECT_EQ(list.batches[0].count, 12u * 4);  // 13 letters, the space draws nothing
    EXPECT_EQ(list.batches[0].indexCount, 12u * 6);
    const Rect r = rect.ScreenRect();
    for (const DrawVertex& v : list.Vertices()) {
        EXPECT_GE(v.x, r.x);
        EXPECT_LE(v.x, r.x + r.width);
        EXPECT_GE(v.y, r.y);
        EXPECT_LE(v.y, r.y + r.height);
        EXPECT_GE(v.u, 0);
        EXPECT_LE(v.u, 1);
        // The text is yellow, so blue must be zero in each vertex.
        EXPECT_EQ(v.b, 0);
    }
}

// A picture that arrives while the game runs (a player's avatar) is a textured quad of its own
// over its image's rect; until it is there nothing is drawn for it, and each picture is a
// batch of its own.
TEST_F(DrawListTest, PicturesAreTexturedQuadsOnceTheyArrive) {
    // Pictures are held in a store shared by the whole process, so it is emptied before the test
    // and again at its end to keep names from leaking between tests.
    Pictures::Clear();
    auto& canvas = MakeCanvas("canvas");
    auto image = [&](const char* name, Vec2 at) {
        auto& rect = MakeRect(name, canvas.Object(), at, {100, 100});
        rect.Object().AddComponent<Image>(engine::Sprite{std::string("picture:") + name});
        return &rect;
    };
    auto* a = image("a", {-200, 0});
    image("b", {200, 0});
    Build();
    EXPECT_EQ(list.VertexCount(), 0u) << "nothing yet";
    // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes, so 15 are refused. A refused call must leave the
    // name free for the valid one below.
    EXPECT_FALSE(Pictures::Set("picture:a", 2, 2, std::vector<uint8_t>(15))) << "not 2x2 RGBA";
    EXPECT_FALSE(Pictures::Set("a", 1, 1, std::vector<uint8_t>(4))) << "no prefix";
    ASSERT_TRUE(Pictures::Set("picture:a", 1, 1, {255, 0, 0, 255}));
    ASSERT_TRUE(Pictures::Set("picture:b", 1, 1, {0, 255, 0, 255}));
    Build();
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].texture, DrawTexture::Picture);
    EXPECT_EQ(list.batches[0].picture, Pictures::Find("picture:a")->id);
    EXPECT_EQ(list.batches[1].picture, Pictures::Find("picture:b")->id);
    const Rect r = a->ScreenRect();
    const auto v = list.Vertices();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[0].x, r.x);
    // Vertex 2 is the corner diagonally opposite vertex 0, so these two corners fix both sides of
    // the quad, and (1, 1) there shows that the picture is stretched over the whole rect.
    EXPECT_FLOAT_EQ(v[2].x, r.x + r.width);
    EXPECT_FLOAT_EQ(v[2].u, 1);
    EXPECT_FLOAT_EQ(v[2].v, 1);
    // New pixels under the same name keep its id and say they are new.
    const uint64_t before = Pictures::Find("picture:a")->revision;
    const uint32_t id = Pictures::Find("picture:a")->id;
    ASSERT_TRUE(Pictures::Set("picture:a", 1, 1, {0, 0, 255, 255}));
    EXPECT_EQ(Pictures::Find("picture:a")->id, id);
    EXPECT_GT(Pictures::Find("picture:a")->revision, before);
    Pictures::Clear();
}

// Indices are 16 bits: a long run of one texture and clip goes on in a new batch, each batch's
// indices counted from its own first vertex.
TEST(DrawListBatchTest, ARunLongerThanABatchHoldsGoesOnInANewBatch) {
    DrawList list;
    constexpr size_t kMesh = 1000;  // vertices a mesh, drawn as a fan
    size_t meshes = 0;
    // A batch holds 65 of these meshes but not 66, so the loop runs until 70 are in: 65 in the
    // first batch and 5 in the second.
    while (list.VertexCount() + kMesh <= DrawList::kBatchVertices + 5 * kMesh) {
        const DrawList::Room room = list.AppendMesh(kMesh, 3 * (kMesh - 2), DrawTexture::None, {});
        for (size_t k = 0; k < kMesh; ++k) {
            // Each vertex records its origin, the mesh number in x and its place within the mesh
            // in y, so a wrong index shows up as a wrong number below.
            room.positions[k] = {float(meshes), float(k)};
            room.colors[k] = {255, 0, 0, 255};
        }
        for (size_t t = 0; t + 2 < kMesh; ++t) {
            // A fan of 998 triangles round vertex 0. The base counts from the start of the batch,
            // not of the list, which keeps the sums within 16 bits: the last mesh of the first
            // batch starts at 64,000.
            room.indices[3 * t] = room.base;
            room.indices[3 * t + 1] = uint16_t(room.base + t + 1);
            room.indices[3 * t + 2] = uint16_t(room.base + t + 2);
        }
        ++meshes;
    }
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].count, 65u * kMesh);  // 66 would not fit
    EXPECT_EQ(list.batches[1].first, list.batches[0].count);
    // Every triangle's corners are the ones its mesh wrote.
    const std::vector<DrawVertex> corners = list.Triangles();
    ASSERT_EQ(corners.size(), meshes * 3 * (kMesh - 2));
    for (size_t i = 0; i < corners.size(); ++i) {
        // Undoes the numbering above. Corner 2998 gives mesh 2998 / 2994 = 1 with remainder 4, so
        // triangle 1, and 2998 % 3 = 1 makes it the second corner, vertex 1 + 1 = 2.
        const size_t mesh = i / (3 * (kMesh - 2)), t = i % (3 * (kMesh - 2)) / 3;
        ASSERT_EQ(corners[i].x, float(mesh)) << i;
        const float k = i % 3 == 0 ? 0 : float(t + i % 3);
        ASSERT_EQ(corners[i].y, k) << i;
    }
    // A single mesh cannot be split between batches, so one larger than a batch is refused with an
    // exception.
    EXPECT_THROW(list.AppendMesh(DrawList::kBatchVertices + 1, 3, DrawTexture::None, {}),
                 std::length_error);
}

TEST_F(DrawListTest, ACameraWithAViewportDrawsOnlyIntoItsPartOfTheScreen) {
    // The top-right quarter of the 1080 x 1920 screen.
    camera->viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 960.0f);
    const Vec2 centre = camera->WorldToScreen({10, 20});
    // The viewport counts y upwards while the screen counts it downwards, so the upper half is
    // screen y 0 to 960. Its centre is x = 540 + 270 = 810 and y = 480, and its lower left corner
    // is the screen point (540, 960).
    EXPECT_NEAR(centre.x, 810, 1e-3f);
    EXPECT_NEAR(centre.y, 480, 1e-3f);
    EXPECT_NEAR(camera->ScreenToViewport({540, 960}).x, 0, 1e-5f);
    EXPECT_NEAR(camera->ScreenToViewport({540, 960}).y, 0, 1e-5f);
    EXPECT_NEAR(camera->ScreenToWorld(centre).x, 10, 1e-4f);
    Sprite("in the view", {10, 20});
    // On the screen, but left of the viewport: left out.
    Sprite("left of the view", {10 - 2 * camera->HalfExtents().x - 1, 20});
    Build();
    EXPECT_EQ(builder.RenderersDrawn(), 1u);
    ASSERT_EQ(list.batches.size(), 1u);
    ASSERT_TRUE(list.batches[0].clip.has_value());
    EXPECT_EQ(*list.batches[0].clip, (ClipRect{540, 0, 540, 960}));
    float sx = 0, sy = 0;
    for (size_t i = 0; i < list.VertexCount(); ++i) sx += list.Vertex(i).x, sy += list.Vertex(i).y;
    EXPECT_NEAR(sx / float(list.VertexCount()), 810, 30);
    EXPECT_NEAR(sy / float(list.VertexCount()), 480, 30);
    // The whole screen again: no clip.
    camera->viewport = {};
    Build();
    EXPECT_FALSE(list.batches[0].clip.has_value());
}

TEST_F(DrawListTest, InterfaceSkeletonsAreDrawnAtTheirPivotAndMirroredWhenFlipped) {
    Camera::main(nullptr);
    camera->Enabled(false);
    auto& canvas = MakeCanvas("Canvas");
    auto& rect = MakeRect("Walker", canvas.Object(), {-200, 300}, {90, 90});
    auto& walker = rect.Object().AddComponent<SkeletonGraphic>(
        SkeletonCache::Get(std::string("skeletons/orcs.json")), 150);
    walker.skeleton().SetSkin("orc_warrior");
    walker.state().SetAnimation(0, "idle", true);
    Frames(1);
    const Vec2 pivot = ScreenCenterOf(rect);
    // Rebuilds the list and measures the bounds of everything in it. No frame runs between the two
    // calls, so both measure the same pose and only the flip differs.
    auto spread = [&] {
        Build();
        float lo = 1e9f, hi = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const DrawVertex& v : list.Vertices()) {
            lo = std::min(lo, v.x), hi = std::max(hi, v.x);
            top = std::min(top, v.y), bottom = std::max(bottom, v.y);
        }
        return std::vector<float>{lo, hi, top, bottom};
    };
    const auto upright = spread();
    ASSERT_GT(list.TriangleCount(), 10u);
    // Feet on the pivot, half a unit tall at 150 units a unit (the canvas at 1:1 here).
    const float k = rect.ScaleFactor();
    EXPECT_NEAR(upright[3], pivot.y, 12 * k) << "its feet (and shadow) at the pivot";
    EXPECT_LT(upright[2], pivot.y - 0.4f * 150 * k) << "the head well above";
    EXPECT_GT(upright[0], pivot.x - 0.5f * 150 * k);
    EXPECT_LT(upright[1], pivot.x + 0.5f * 150 * k);
    walker.flipX = true;
    const auto flipped = spread();
    // Mirroring about the pivot maps x to 2 * pivot - x and swaps the sides. With the pivot at
    // 340, edges 300 and 390 become 290 and 380.
    EXPECT_NEAR(flipped[0], 2 * pivot.x - upright[1], 0.5f);
    EXPECT_NEAR(flipped[1], 2 * pivot.x - upright[0], 0.5f);
}

TEST(ShapeArtTest, TheGameSpritesHaveArtAndUnknownNamesThePlaceholder) {
    for (const char* name : {"stage_forest",   "stage_crypt",
                             "stage_wastes",   "fence_forest",
                             "fence_crypt",    "fence_wastes",
                             "portal_forest",  "portal_forest_open",
                             "portal_crypt",   "portal_crypt_open",
                             "portal_wastes",  "portal_wastes_open",
                             "effect_slash",   "button",
                             "button_green",   "panel",
                             "coin",           "icon_damage",
                             "icon_hp",        "icon_speed",
                             "icon_loot",      "icon_spawnRate",
                             "window",         "barrack_warrior",
                             "barrack_archer", "barrack_brute",
                             "gate_forest",    "gate_crypt",
                             "gate_wastes",    "bar",
                             "spark",          "pip",
                             "icon_boss",      "wilds_forest",
                             "wilds_crypt",    "wilds_wastes"}) {
        const SpriteArt& art = ShapeArt::Get(name);
        EXPECT_TRUE(ShapeArt::Has(name)) << name;
        // Placeholder art is one shared object, so comparing addresses tells a real entry from the
        // fallback.
        EXPECT_NE(&art, &ShapeArt::Placeholder()) << name;
        ASSERT_FALSE(art.triangles.empty()) << name;
        EXPECT_EQ(art.triangles.size() % 3, 0u) << name;
        // The art stays inside its size (a little shadow aside).
        for (const Vertex& v : art.triangles) {
            ASSERT_LE(std::fabs(v.position.x), art.size.x / 2 + 0.05f) << name;
            ASSERT_LE(std::fabs(v.position.y), art.size.y / 2 + 0.05f) << name;
        }
    }
    EXPECT_NEAR(ShapeArt::Get("stage_forest").size.x, 5.0f, 1e-5f);
    EXPECT_FALSE(ShapeArt::Has("no_such_sprite"));
    EXPECT_EQ(&ShapeArt::Get("no_such_sprite"), &ShapeArt::Placeholder());
    // A framed piece is made for the shape of its rect.
    EXPECT_NEAR(ShapeArt::Get("panel", {600, 100}).size.x, 6.0f, 1e-5f);
    EXPECT_EQ(&ShapeArt::Get("coin", {600, 100}), &ShapeArt::Get("coin"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The indexed form of an art draws the same triangles, corner for corner and colour for
// colour, and sends each shared corner once.
TEST(ShapeArtTest, TheIndexedMeshIsTheArtsTrianglesWithEachCornerOnce) {
    for (const char* name :
         {"stage_forest", "wilds_crypt", "coin", "button_green", "fence_forest"}) {
        SCOPED_TRACE(name);
        const SpriteArt& art = ShapeArt::Get(name);
        const SpriteArt::Mesh& mesh = art.Indexed();
        ASSERT_EQ(mesh.indices.size(), art.triangles.size());
        ASSERT_EQ(mesh.points.size(), mesh.colors.size());
        EXPECT_LT(mesh.points.size(), art.triangles.size());
        // Following the indices must give back the original triangle list in its order. Positions
        // are compared exactly, since indexing only shares corners and must not move them.
        for (size_t i = 0; i < art.triangles.size(); ++i) {
            const Vertex& v = art.triangles[i];
            const uint16_t k = mesh.indices[i];
            ASSERT_LT(k, mesh.points.size());
            EXPECT_EQ(mesh.points[k].x, v.position.x);
            EXPECT_EQ(mesh.points[k].y, v.position.y);
            EXPECT_EQ(mesh.colors[k].g, ColorChannel(v.color.g));
            EXPECT_EQ(mesh.colors[k].a, ColorChannel(v.color.a));
        }
        // The mesh is kept with the art, so asking again returns the same object instead of
        // building it anew.
        EXPECT_EQ(&art.Indexed(), &mesh) << "made once";
    }
}

// An art with more corners than 16-bit indices reach keeps to its triangles.
TEST(ShapeArtTest, AnArtTooLargeForIndicesHasNoIndexedMesh) {
    SpriteArt art;
    // Each corner has its own x, so none can be shared and all 70,000 would need an index, beyond
    // the 65,536 that 16 bits can name. Empty points are the sign to draw the plain triangles
    // instead.
    for (int i = 0; i < 70000; ++i) art.triangles.push_back({{float(i), 0}, {1, 1, 1, 1}});
    EXPECT_TRUE(art.Indexed().points.empty());
}

}  // namespace
}  // namespace engine

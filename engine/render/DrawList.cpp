/*
 * Turns the running game into one frame's draw list: shared arrays of corners and indices, cut
 * into batches that each have one texture, clip and picture. Build runs BuildOnce, which draws the
 * world through the main camera first and then the canvases over it. The world pass walks the
 * scenes into entries, sorts them and writes those near the viewport, while the interface pass
 * walks each canvas's tree in order. Both passes append through DrawList::AppendMesh, so the order
 * of appending is the order of drawing. Scratch vectors and the type table stay in Impl from frame
 * to frame.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefetch.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Pictures.h"
#include "engine/render/ShapeArt.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VertexWriting.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Alpha is multiplied along with the colour channels, so a half-transparent tint over a
// half-transparent colour gives an alpha of 0.25. Nothing is clamped here.
Color Multiply(Color p, Color q) {
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    // The defaults are the identity, which is what the roots of a scene are given as their parent.
    // (a, b) is where the x axis goes and (c, d) where the y axis goes.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This after `inner`.
    Affine Then(const Affine& inner) const {
        // The result applied to p equals Apply(inner.Apply(p)). With an outer scale of 2 and tx
        // 10, and an inner tx of 3, the new tx is 2 * 3 + 10 = 16, just where the origin lands
        // when taken through both. Swapping the two would give 13.
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    // The longer of the two transformed unit axes. With axes (2, 0) and (0, -3) it is 3, so a
    // mirrored axis counts by its length and the culling margins never turn negative.
    float MaxScale() const { return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }
};

// The object's own transform, as SceneObject::TransformPoint applies it.
Affine LocalAffine(const SceneObject& o) {
    const Vec2 s = o.LocalScale(), t = o.LocalPosition();
    const float r = o.LocalRotation();
    float cs = 1, sn = 0;
    // Most of the trigonometry is avoided for unrotated objects, whose cosine and sine keep their
    // starting values of 1 and 0.
    if (r != 0) cs = std::cos(r * kRadiansPerDegree), sn = std::sin(r * kRadiansPerDegree);
    // Scale comes first, then rotation, then position. With scale (2, 1) and a turn of 90 degrees,
    // the point (1, 0) goes to (0, 2) before the position is added.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// Edges are rounded outwards so a partly covered pixel stays visible: x 10.4 with width 5.2 ends
// at 15.6, giving x0 = 10, x1 = 16 and a width of 6. A negative size becomes zero, which Empty
// recognises.
std::optional<ClipRect> ClipOf(const Rect& r) {
    const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    const int x1 = int(std::ceil(r.x + r.width)), y1 = int(std::ceil(r.y + r.height));
    return ClipRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// No value means unclipped, so the other clip wins as it is. {0, 0, 100, 50} and {80, 20, 50, 50}
// meet in {80, 20, 20, 30}. Clips that don't meet give a zero width or height and not an absent
// value, since that would mean drawing everywhere.
std::optional<ClipRect> Intersect(const std::optional<ClipRect>& p,
                                  const std::optional<ClipRect>& q) {
    if (!p) return q;
    if (!q) return p;
    const int x0 = std::max(p->x, q->x), y0 = std::max(p->y, q->y);
    const int x1 = std::min(p->x + p->width, q->x + q->width);
    const int y1 = std::min(p->y + p->height, q->y + q->height);
    return ClipRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Appends n corners drawn as they come, three a triangle, in parts a batch holds; for each
// part, write(room, first, count) fills corners first .. first + count - 1.
template <typename Write>
void AppendTriangles(DrawList& out, size_t n, DrawTexture texture,
                     const std::optional<ClipRect>& clip, Write write) {
    // Rounded down to a multiple of three so that no triangle is split between two batches. A
    // capacity of 100, for instance, would give parts of 99 corners.
    constexpr size_t kPart = DrawList::kBatchVertices / 3 * 3;
    for (size_t first = 0; first < n; first += kPart) {
        const size_t count = std::min(kPart, n - first);
        write(out.Append(count, texture, clip), first, count);
    }
}

// An art's triangles placed by `m` and tinted, each shared corner placed once (an art whose
// corners would not fit 16-bit indices goes out as its triangles).
void AppendArt(DrawList& out, const SpriteArt& art, const Affine& m, Color tint,
               const std::optional<ClipRect>& clip) {
    // No points in the indexed mesh is the sign to fall back on the plain triangle list, whose
    // corners are tinted as floats before being converted to bytes.
    const SpriteArt::Mesh& mesh = art.Indexed();
    const uint32_t n = uint32_t(mesh.points.size());
    if (n == 0) {
        AppendTriangles(out, art.triangles.size(), DrawTexture::None, clip,
                        [&](const DrawList::Room& room, size_t first, size_t count) {
                            for (size_t k = 0; k < count; ++k) {
                                const Vertex& src = art.triangles[first + k];
                                room.positions[k] = m.Apply(src.position);
                                room.colors[k] = ToDrawColor(Multiply(src.color, tint));
                            }
                        });
        return;
    }
    const uint32_t indexCount = uint32_t(mesh.indices.size());
    const DrawList::Room room = out.AppendMesh(n, indexCount, DrawTexture::None, clip);
    vertex_writing::Place(mesh.points.data(), room.positions, n, m.a, m.b, m.c, m.d, m.tx, m.ty);
    // The colours are copied as raw bytes below, so the two types must agree in size and also in
    // the order of their channels, which this check does not cover.
    static_assert(sizeof(SpriteArt::Mesh::Rgba8) == sizeof(DrawColor));
    // A white tint would leave each byte unchanged in the other branch too, as (c * 255 + 127) /
    // 255 is c, so copying gives the same picture for less work.
    if (tint.r == 1 && tint.g == 1 && tint.b == 1 && tint.a == 1) {
        std::memcpy(static_cast<void*>(room.colors), mesh.colors.data(), n * sizeof(DrawColor));
    } else {
        const DrawColor t = ToDrawColor(tint);
        // A byte product scaled back to 0..255, where adding 127 rounds to the nearest: 200 tinted
        // by 128 is (25600 + 127) / 255 = 100. The product is computed as int, so it does not
        // overflow a byte.
        auto times = [](uint8_t c, uint8_t k) { return uint8_t((c * k + 127) / 255); };
        for (uint32_t k = 0; k < n; ++k) {
            const auto& c = mesh.colors[k];
            room.colors[k] = {times(c.r, t.r), times(c.g, t.g), times(c.b, t.b), times(c.a, t.a)};
        }
    }
    // The art's indices count from its own first corner. Adding room.base makes them count from
    // the start of the batch, which may already hold other meshes.
    vertex_writing::Offset(mesh.indices.data(), room.indices, indexCount, room.base);
}

// Two triangles over the corners base .. base + 3, taken round the quad.
void WriteQuadIndices(uint16_t* out, uint16_t base) {
    // The corners must be written in order round the edge, as both triangles share the diagonal
    // from 0 to 2. With base 4 the indices are 4, 5, 6 and 4, 6, 7.
    const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) out[i] = uint16_t(base + quad[i]);
}

// An absent clip is unlimited and so never empty.
bool Empty(const std::optional<ClipRect>& clip) {
    return clip && (clip->width <= 0 || clip->height <= 0);
}

// An object's place in drawing order: scene, root index, then child indices (the order the
// event system hits in, reversed).
std::vector<size_t> DrawKey(const SceneObject& object, Engine& engine) {
    // The path is gathered from the object up to its root and then reversed, so that vectors
    // compare from the scene downwards. The second child of the first child of the active scene's
    // third root gets {0, 2, 0, 1}. A parent's key is a prefix of its descendants' keys and sorts
    // before them.
    std::vector<size_t> key;
    const SceneObject* o = &object;
    for (; o->Parent(); o = o->Parent()) {
        const SceneObject* parent = o->Parent();
        size_t index = 0;
        while (index < parent->ChildCount() && &parent->Child(index) != o) ++index;
        key.push_back(index);
    }
    const bool persistent = o->GetScene() == &engine.PersistentScene();
    auto roots = persistent ? engine.PersistentScene().Roots() : engine.ActiveScene().Roots();
    key.push_back(size_t(std::find(roots.begin(), roots.end(), o) - roots.begin()));
    // Pushed last so that it leads after the reversal: anything in the persistent scene sorts
    // after the whole active scene.
    key.push_back(persistent ? 1 : 0);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

// The arrays are emptied together because batches hold offsets into the others. The size and
// background are left alone, and BuildOnce sets them afresh.
void DrawList::Clear() {
    positions.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
    batches.clear();
}

DrawList::Room DrawList::AppendMesh(size_t vertexCount, size_t indexCount, DrawTexture texture,
                                    const std::optional<ClipRect>& clip, uint32_t picture) {
    // A mesh is never split here, as its indices may refer to any of its corners. Callers with
    // more corners than a batch holds have to divide them first, as AppendTriangles and the text
    // drawing do.
    if (vertexCount > kBatchVertices)
        throw std::length_error("a mesh of " + std::to_string(vertexCount) +
                                " vertices is more than a draw batch holds");
    // Only the last batch is considered for joining, even if an earlier one has the same texture
    // and clip, because putting the mesh there would draw it beneath what came between.
    if (batches.empty() || batches.back().texture != texture || batches.back().clip != clip ||
        batches.back().picture != picture || batches.back().count + vertexCount > kBatchVertices)
        batches.push_back(
            {texture, clip, uint32_t(positions.size()), 0, uint32_t(indices.size()), 0, picture});
    DrawBatch& batch = batches.back();
    // Taken before the count is raised, so it is the new mesh's first corner relative to its
    // batch. A quad joining a batch of 4 corners gets base 4.
    const uint16_t base = uint16_t(batch.count);
    batch.count += uint32_t(vertexCount);
    batch.indexCount += uint32_t(indexCount);
    // The three corner arrays grow by the same amount even for untextured meshes, so one index
    // serves them all. Callers here fill the room before they append again, and add base to each
    // index they write.
    return {positions.Grow(vertexCount), colors.Grow(vertexCount), uvs.Grow(vertexCount),
            indices.Grow(indexCount), base};
}

DrawList::Room DrawList::Append(size_t n, DrawTexture texture,
                                const std::optional<ClipRect>& clip) {
    const Room room = AppendMesh(n, n, texture, clip);
    // Each corner is used once, so the indices simply count up: three corners joining a batch of 6
    // are numbered 6, 7, 8.
    for (size_t i = 0; i < n; ++i) room.indices[i] = uint16_t(room.base + i);
    return room;
}

DrawVertex DrawList::Vertex(size_t i) const {
    const Vec2 p = positions.at(i);
    const DrawColor c = colors.at(i);
    // Only textured batches have their coordinates written.
    auto batch = std::upper_bound(batches.begin(), batches.end(), i,
                                  [](size_t v, const DrawBatch& b) { return v < b.first; });
    // The search finds the first batch that starts after i, so the one before it holds the corner.
    // With batches starting at 0, 4 and 10, corner 6 finds the one at 10 and steps back to the one
    // at 4. This relies on batches being in order of their first corner, as AppendMesh makes them.
    const bool textured = batch != batches.begin() && (batch - 1)->texture != DrawTexture::None;
    const Vec2 uv = textured ? uvs.at(i) : Vec2{};
    return {p.x, p.y, c.r, c.g, c.b, c.a, uv.x, uv.y};
}

// Gives each stored corner once, in storage order. Corners shared by triangles are not repeated,
// unlike in Triangles.
std::vector<DrawVertex> DrawList::Vertices() const {
    std::vector<DrawVertex> out;
    out.reserve(VertexCount());
    for (size_t i = 0; i < VertexCount(); ++i) out.push_back(Vertex(i));
    return out;
}

// Expands the indices to three corners a triangle, in drawing order. Indices count from their
// batch's first corner, so b.first is added to reach the shared arrays: index 2 in a batch
// starting at 10 is corner 12.
std::vector<DrawVertex> DrawList::Triangles() const {
    std::vector<DrawVertex> out;
    out.reserve(indices.size());
    for (const DrawBatch& b : batches)
        for (uint32_t i = 0; i < b.indexCount; ++i)
            out.push_back(Vertex(b.first + indices[b.indexFirst + i]));
    return out;
}

// What the world pass does with a component, by its dynamic type. A dynamic_cast per component
// per frame cost a third of a crowded frame; this asks once per type and then looks the type up
// by its identity.
class RoleTable {
public:
    // None is stored in the table like the other roles, so components the world pass ignores also
    // pay for the casts only once per type.
    enum class Role : uint8_t { None, Group, Skeleton, Sprite };

    Role Of(const Component& c) {
        const std::type_info* type = &typeid(c);
        // Probes slot after slot, wrapping with a mask, which needs a size that is a power of two.
        // An empty slot means the type is new. The search ends because Insert keeps at least half
        // of the slots empty.
        for (size_t i = Hash(type);; i = (i + 1) & (keys_.size() - 1)) {
            if (keys_[i] == type) return roles_[i];
            if (keys_[i] == nullptr) break;
        }
        // The first match decides, so a type that passed more than one of these casts would take
        // the earliest role.
        const Role role = dynamic_cast<const SortingGroup*>(&c)        ? Role::Group
                          : dynamic_cast<const SkeletonAnimation*>(&c) ? Role::Skeleton
                          : dynamic_cast<const SpriteRenderer*>(&c)    ? Role::Sprite
                                                                       : Role::None;
        Insert(type, role);
        return role;
    }

private:
    // A type's info can exist more than once (one per shared library); each copy simply gets
    // its own entry, with the same answer.
    size_t Hash(const std::type_info* type) const {
        // The lowest address bits vary little because of alignment and are dropped. The
        // multiplication spreads the rest upwards, and the shift by 40 brings the well-mixed top
        // bits down for the mask.
        return size_t((uintptr_t(type) >> 4) * 0x9E3779B97F4A7C15ull >> 40) & (keys_.size() - 1);
    }
    // The type must not be in the table yet: Of calls this only after its search has failed, and
    // there is no check for a duplicate.
    void Insert(const std::type_info* type, Role role) {
        // Doubles before the table would be more than half full: with 64 slots the 32nd type still
        // fits, and the 33rd makes it 128.
        if (2 * (count_ + 1) > keys_.size()) {
            std::vector<const std::type_info*> keys(keys_.size() * 2, nullptr);
            std::vector<Role> roles(keys.size());
            // After the swaps the locals hold the old contents and the members are the larger,
            // empty table. Each entry is inserted again because its slot depends on the table's
            // size. These inner calls cannot grow it further, as they fill at most a quarter of
            // it.
            keys.swap(keys_);
            roles.swap(roles_);
            count_ = 0;
            for (size_t i = 0; i < keys.size(); ++i)
                if (keys[i]) Insert(keys[i], roles[i]);
        }
        size_t i = Hash(type);
        while (keys_[i] != nullptr) i = (i + 1) & (keys_.size() - 1);
        keys_[i] = type;
        roles_[i] = role;
        ++count_;
    }

    std::vector<const std::type_info*> keys_ = std::vector<const std::type_info*>(64, nullptr);
    std::vector<Role> roles_ = std::vector<Role>(64, Role::None);
    size_t count_ = 0;
};

struct FrameBuilder::Impl {
    using Role = RoleTable::Role;
    struct Entry {
        Renderer* renderer;
        SkeletonAnimation* skeleton;  // else a SpriteRenderer
        Affine world;
        Color tint;
        int outer;          // the group's order (or the renderer's own, outside a group)
        uint32_t groupSeq;  // keeps a group's renderers together
        int inner;          // the renderer's order within its group
        uint32_t seq;       // hierarchy order
    };
    // Passed by value down the tree, so a group found on one object covers its subtree and leaves
    // its siblings alone.
    struct Group {
        int order;
        uint32_t seq;
        bool grouped;
    };

    // One shown attachment of the skeleton being drawn, ready to be written out.
    struct Piece {
        Affine full;  // bone space to the screen
        const Vec2* points;
        uint32_t count;
        const uint16_t* indices;
        uint32_t indexCount;
        DrawColor colour;
    };

    std::vector<Entry> entries;
    // Grown when a skeleton needs more and not cleared between skeletons, so only the first
    // pieceCount entries belong to the one being drawn.
    std::vector<Piece> pieces;
    // Tints that selectables put on their target graphics, gathered anew in each BuildOnce before
    // any graphic is drawn.
    std::unordered_map<const Graphic*, Color> tints;
    RoleTable roles;
    // One counter numbers both groups and renderers, so a renderer outside a group never shares
    // its groupSeq with a group.
    uint32_t seq = 0;

    // Walks depth first, carrying the parent's transform and sorting group down. An inactive or
    // dying object ends the walk for its whole subtree.
    void Collect(SceneObject& o, const Affine& parent, Group group) {
        if (!o.ActiveSelf() || o.Destroying()) return;
        const Affine world = parent.Then(LocalAffine(o));
        const auto& components = o.Components();
        for (const auto& c : components) Prefetch(c.get(), 2 * kCacheLine);
        // The group is looked for before any renderer is recorded, so it covers renderers listed
        // ahead of it on the same object. A nested group replaces the one passed down.
        for (const auto& c : components)
            if (roles.Of(*c) == Role::Group) {
                group = {static_cast<SortingGroup*>(c.get())->sortingOrder(), seq++, true};
                break;
            }
        for (const auto& c : components) {
            const Role role = roles.Of(*c);
            if (role != Role::Skeleton && role != Role::Sprite) continue;
            // Both remaining roles are renderers, as Of has established by dynamic_cast, so the
            // static casts here are valid.
            auto* r = static_cast<Renderer*>(c.get());
            if (!r->Enabled() || !r->visible) continue;
            auto* skeleton = role == Role::Skeleton ? static_cast<SkeletonAnimation*>(r) : nullptr;
            const uint32_t mine = seq++;
            // In a group with order 1, members of order 5 and -2 both get outer 1 and the group's
            // number, and sort between themselves by inner. They come out as -2, 5, and a loose
            // renderer of order 3 follows both. A loose renderer uses its own number as groupSeq,
            // forming a group of one.
            if (group.grouped)
                entries.push_back({r, skeleton, world, r->color(), group.order, group.seq,
                                   r->sortingOrder(), mine});
            else
                entries.push_back(
                    {r, skeleton, world, r->color(), r->sortingOrder(), mine, 0, mine});
        }
        // The next sibling is fetched while this one's subtree is walked.
        const size_t n = o.ChildCount();
        for (size_t i = 0; i < n; ++i) {
            if (i + 1 < n) Prefetch(&o.Child(i + 1), sizeof(SceneObject));
            Collect(o.Child(i), world, group);
        }
    }
};

FrameBuilder::FrameBuilder(GlyphAtlas* atlas) : atlas_(atlas), impl_(std::make_unique<Impl>()) {}
FrameBuilder::~FrameBuilder() = default;

void FrameBuilder::Build(Engine& engine, DrawList& out) {
    // Baking a new glyph can move the atlas's contents; the frame is then made again so no
    // vertex points at the old place.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Read before building, so a change made by text laid out during this pass shows in the
        // comparison afterwards. Without an atlas no text is drawn and one pass is enough.
        const uint64_t generation = atlas_ ? atlas_->generation() : 0;
        BuildOnce(engine, out);
        if (!atlas_ || atlas_->generation() == generation) return;
    }
}

void FrameBuilder::BuildOnce(Engine& engine, DrawList& out) {
    Impl& im = *impl_;
    out.Clear();
    out.width = Screen::width();
    out.height = Screen::height();
    // Remains the background when no enabled camera draws the world. The interface is still built
    // in that case.
    out.background = Color::Black();
    renderersDrawn_ = 0;
    const float W = float(out.width), H = float(out.height);

    // The world.
    Camera* camera = Camera::main();
    if (camera && camera->IsActiveAndEnabled() && W > 0 && H > 0) {
        out.background = camera->backgroundColor;
        const Vec2 half = camera->HalfExtents(), centre = camera->Centre();
        // The viewport in screen pixels (top-left, y down); a part of the screen is clipped to.
        const Camera::ViewportRect& vp = camera->viewport;
        // The viewport is measured from the bottom and the screen from the top. With y 0, height
        // 0.25 and a screen 800 high, vy is 600 and vh is 200, the bottom quarter.
        const float vx = vp.x * W, vy = (1 - vp.y - vp.height) * H, vw = vp.width * W,
                    vh = vp.height * H;
        std::optional<ClipRect> clip;
        // The whole-screen viewport leaves the clip absent rather than making one of the screen's
        // size, so world meshes can share a batch with unclipped ones.
        if (!(vp == Camera::ViewportRect{})) clip = ClipOf(Rect{vx, vy, vw, vh});
        // Pixels per world unit: a viewport 1000 pixels high with a half height of 5 gives 1000 /
        // 10 = 100.
        const float kx = vw / (2 * half.x), ky = vh / (2 * half.y);
        // World to screen pixels, y down.
        const Affine view{kx, 0, 0, -ky, vx + vw / 2 - centre.x * kx, vy + vh / 2 + centre.y * ky};
        const float left = vx, top = vy, right = vx + vw, bottom = vy + vh;

        im.entries.clear();
        im.seq = 0;
        // The active scene is numbered first, so at equal orders the persistent scene's renderers
        // are drawn over it.
        for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
            for (SceneObject* root : scene->Roots()) im.Collect(*root, Affine{}, {0, 0, false});
        // The final comparison by seq leaves no two entries equal, so the result is the same on
        // each run although std::sort is not stable.
        std::sort(im.entries.begin(), im.entries.end(), [](const auto& p, const auto& q) {
            if (p.outer != q.outer) return p.outer < q.outer;
            if (p.groupSeq != q.groupSeq) return p.groupSeq < q.groupSeq;
            if (p.inner != q.inner) return p.inner < q.inner;
            return p.seq < q.seq;
        });

        const size_t n = im.entries.size();
        for (size_t i = 0; i < n; ++i) {
            // Ahead of drawing: first a skeleton's component, then (once that has come) its
            // slots and bones.
            if (i + 8 < n) Prefetch(im.entries[i + 8].renderer, sizeof(SkeletonAnimation));
            if (i + 4 < n)
                if (const SkeletonAnimation* next = im.entries[i + 4].skeleton) next->Prefetch();
            const auto& e = im.entries[i];
            const Affine m = view.Then(e.world);
            const Color tint = e.tint;
            if (e.skeleton) {
                // Skeletons are about half a unit tall; a generous margin keeps a big one or
                // one mid-swing from vanishing at the edge.
                const Vec2 at{m.tx, m.ty};
                // Two of the object's own units in pixels: at 100 pixels a unit, an origin up to
                // 200 pixels outside the viewport is still drawn. The test comes before Posed(),
                // so no pose is asked for here when the skeleton is skipped.
                const float margin = 2.0f * m.MaxScale();
                if (at.x < left - margin || at.y < top - margin || at.x > right + margin ||
                    at.y > bottom + margin)
                    continue;
                // Each attachment's triangles go straight to the screen through its bone and
                // the view at once, with curves as fine as their size on screen needs.
                const Skeleton& skeleton = e.skeleton->Posed();
                const Color skeletonTint = Multiply(skeleton.color, tint);
                const auto& bones = skeleton.Bones();
                // One piece a slot at most, written field by field: a piece made whole and
                // copied in was read back before its parts had landed.
                if (im.pieces.size() < skeleton.Slots().size())
                    im.pieces.resize(skeleton.Slots().size());
                size_t pieceCount = 0, indexCount = 0;
                for (const auto& slot : skeleton.Slots()) {
                    const Attachment* attachment = slot.attachment;
                    if (!attachment) continue;
                    const vertex_writing::Float4 c = vertex_writing::Lanes(skeletonTint) *
                                                     vertex_writing::Lanes(slot.color) *
                                                     vertex_writing::Lanes(attachment->color);
                    // Checked before a piece is taken, so invisible attachments leave no gaps
                    // among the pieces.
                    if (c[3] <= 0) continue;
                    const auto& bone = bones[size_t(slot.bone)];
                    Impl::Piece& piece = im.pieces[pieceCount++];
                    // The bone's b and c change places because Affine names its terms by column:
                    // x' here is bone.a * x + bone.b * y + worldX.
                    piece.full =
                        m.Then(Affine{bone.a, bone.c, bone.b, bone.d, bone.worldX, bone.worldY});
                    const Affine& full = piece.full;
                    // The squared scale is passed so no square root is needed for each attachment:
                    // an axis of (3, 4) gives 25 where MaxScale would give 5.
                    const Attachment::Indexed mesh = attachment->IndexedMeshSquared(std::max(
                        full.a * full.a + full.b * full.b, full.c * full.c + full.d * full.d));
                    // Only pointers are kept, and they are read after this loop, so the
                    // attachment's points and indices must stay in place until the pieces are
                    // written.
                    piece.points = mesh.points.data();
                    piece.count = uint32_t(mesh.points.size());
                    piece.indices = mesh.indices.data();
                    piece.indexCount = uint32_t(mesh.indices.size());
                    // The colour is the same for the whole attachment: converted once.
                    piece.colour = vertex_writing::ToBytes<DrawColor>(c);
                    indexCount += piece.indexCount;
                }
                if (indexCount == 0) continue;
                // Each corner is placed once and shared by its triangles. A skeleton goes out
                // as one mesh, or in runs of attachments a batch holds should it have more
                // corners than that (an attachment alone never has: its indices are 16 bits).
                for (size_t first = 0, last = 0; first < pieceCount; first = last) {
                    size_t runCount = 0, runIndexCount = 0;
                    // Takes pieces while their corners fit. Were the capacity 100, pieces of 60,
                    // 30 and 20 corners would go out as a run of 90 and a run of 20. Slot order is
                    // kept, so later slots still cover earlier ones.
                    for (last = first; last < pieceCount &&
                                       runCount + im.pieces[last].count <= DrawList::kBatchVertices;
                         ++last) {
                        runCount += im.pieces[last].count;
                        runIndexCount += im.pieces[last].indexCount;
                    }
                    const DrawList::Room room =
                        out.AppendMesh(runCount, runIndexCount, DrawTexture::None, clip);
                    Vec2* position = room.positions;
                    DrawColor* colour = room.colors;
                    uint16_t* index = room.indices;
                    // Starts at the room's base since the run may join a batch that already holds
                    // corners, and then moves on by each piece's corner count so that every
                    // piece's own indices find their corners.
                    uint16_t base = room.base;
                    for (size_t k = first; k < last; ++k) {
                        const Impl::Piece& piece = im.pieces[k];
                        const Affine& f = piece.full;
                        vertex_writing::Place(piece.points, position, piece.count, f.a, f.b, f.c,
                                              f.d, f.tx, f.ty);
                        vertex_writing::Repeat(piece.colour, colour, piece.count);
                        vertex_writing::Offset(piece.indices, index, piece.indexCount, base);
                        position += piece.count;
                        colour += piece.count;
                        index += piece.indexCount;
                        base = uint16_t(base + piece.count);
                    }
                }
            } else {
                const auto* sprite = static_cast<SpriteRenderer*>(e.renderer);
                const SpriteArt& art = ShapeArt::Get(sprite->sprite.name);
                const Affine flip{sprite->flipX ? -1.0f : 1.0f, 0, 0,
                                  sprite->flipY ? -1.0f : 1.0f, 0, 0};
                // The flip is applied before the object's transform, so the art is mirrored about
                // its own origin and the object's position does not move.
                const Affine mf = m.Then(flip);
                // Off screen: the art's bounding circle misses the screen.
                const float radius = art.size.Length() / 2 * mf.MaxScale();
                if (mf.tx < left - radius || mf.ty < top - radius || mf.tx > right + radius ||
                    mf.ty > bottom + radius)
                    continue;
                AppendArt(out, art, mf, tint, clip);
            }
            // Reached only by entries that were not skipped by the tests above, so culled
            // renderers are not counted.
            ++renderersDrawn_;
        }
    }

    // The interface, canvas by canvas from the bottom.
    struct Layer {
        Canvas* canvas;
        std::vector<size_t> key;
    };
    std::vector<Layer> layers;
    // Nested canvases get layers of their own. Keys are made once here because each needs a walk
    // up the hierarchy, which would be costly inside the sort.
    for (Canvas* c : Canvas::All(engine))
        if (c->IsDrawn()) layers.push_back({c, DrawKey(c->Object(), engine)});
    std::sort(layers.begin(), layers.end(), [](const Layer& p, const Layer& q) {
        if (p.canvas->sortingOrder != q.canvas->sortingOrder)
            return p.canvas->sortingOrder < q.canvas->sortingOrder;
        return p.key < q.key;
    });

    // Filled before drawing because a selectable's target may be a graphic elsewhere in the tree.
    // Should several selectables share a target, the last one visited sets its tint.
    im.tints.clear();
    for (const Layer& l : layers)
        for (Selectable* s : l.canvas->Object().GetComponentsInChildren<Selectable>())
            if (Graphic* g = s->targetGraphic()) im.tints[g] = s->CurrentTint();

    auto tintOf = [&](const Graphic& g) {
        auto it = im.tints.find(&g);
        return it == im.tints.end() ? g.color() : Multiply(g.color(), it->second);
    };

    auto drawImage = [&](const Image& image, const Rect& rect,
                         const std::optional<ClipRect>& clip) {
        const Color color = tintOf(image);
        if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
        if (Pictures::IsPictureName(image.sprite().name)) {
            const Picture* picture = Pictures::Find(image.sprite().name);
            // A picture that can't be found draws nothing and does not fall through to the shapes.
            if (!picture) return;
            const DrawList::Room room =
                out.AppendMesh(4, 6, DrawTexture::Picture, clip, picture->id);
            room.positions[0] = rect.min();
            room.positions[1] = {rect.x + rect.width, rect.y};
            room.positions[2] = rect.max();
            room.positions[3] = {rect.x, rect.y + rect.height};
            // Follows the order of the corners, from the top left round by the top right, so (0,
            // 0) is the picture's top-left corner.
            room.uvs[0] = {0, 0}, room.uvs[1] = {1, 0}, room.uvs[2] = {1, 1}, room.uvs[3] = {0, 1};
            std::fill_n(room.colors, 4, ToDrawColor(color));
            WriteQuadIndices(room.indices, room.base);
            return;
        }
        if (image.sprite().name.empty()) {
            // The texture coordinates stay unwritten, as with other untextured meshes, and
            // DrawList::Vertex does not read them.
            const DrawList::Room room = out.AppendMesh(4, 6, DrawTexture::None, clip);
            room.positions[0] = rect.min();
            room.positions[1] = {rect.x + rect.width, rect.y};
            room.positions[2] = rect.max();
            room.positions[3] = {rect.x, rect.y + rect.height};
            std::fill_n(room.colors, 4, ToDrawColor(color));
            WriteQuadIndices(room.indices, room.base);
            return;
        }
        const SpriteArt& art = image.preserveAspect()
                                   ? ShapeArt::Get(image.sprite().name)
                                   : ShapeArt::Get(image.sprite().name, rect.size());
        Vec2 size = rect.size();
        if (image.preserveAspect() && art.size.x > 0 && art.size.y > 0) {
            // The smaller ratio makes the art fit both ways: art of 2 by 1 in a rect of 100 by 100
            // gives min(50, 100) = 50, so it is drawn 100 by 50 about the rect's centre.
            const float k = std::min(size.x / art.size.x, size.y / art.size.y);
            size = art.size * k;
        }
        const Vec2 centre = rect.center();
        const float sx = size.x / art.size.x, sy = size.y / art.size.y;
        // The scale in y is negative because the art has y up and the screen has y down.
        AppendArt(out, art, Affine{sx, 0, 0, -sy, centre.x, centre.y}, color, clip);
    };

    auto drawText = [&](const Text& text, const RectTransform& rt, const Rect& rect,
                        const std::optional<ClipRect>& clip) {
        if (!atlas_ || text.text().empty() || text.fontSize() <= 0) return;
        const Color color = tintOf(text);
        if (color.a <= 0) return;
        // Glyphs are baked at the canvas's scale; scale tweens on the way stretch the quads, so
        // an animated label does not bake a size per frame.
        const float canvasScale = rt.ScaleFactor() > 0 ? rt.ScaleFactor() : 1;
        const float local = rt.rect().height;
        // What is left of the on-screen size after the canvas's scale. A rect 40 high, shown 120
        // high on a canvas of scale 2, gives 120 / 40 / 2 = 1.5. It is taken from the height and
        // used in both directions.
        const float extra = local > 0 && rect.height > 0 ? rect.height / local / canvasScale : 1;
        // Written as a negation so that a NaN is turned away too, before the divisions below.
        if (!(extra > 0)) return;
        const int pixelSize = std::max(1, int(std::lround(float(text.fontSize()) * canvasScale)));
        TextBox box;
        // Layout works in baked pixels, so the box is shrunk by the stretch that the quads get
        // back later: 120 pixels at 1.5 are laid out in 80. Lines therefore break at the same
        // places while the label is scaled.
        box.width = rect.width / extra;
        box.height = rect.height / extra;
        box.wrap = text.wrap();
        // The alignments are converted by number, so both enums must list their values in the same
        // order.
        box.horizontal = TextBox::Horizontal(int(text.horizontalAlignment()));
        box.vertical = TextBox::Vertical(int(text.verticalAlignment()));
        const auto glyphs =
            LayoutText(*atlas_, StyleText(text.text(), color, text.richText()), pixelSize, box);
        if (glyphs.empty()) return;
        // Converts atlas pixels to fractions of its size. It is read after the layout, which may
        // have baked glyphs into the atlas.
        const float iw = 1.0f / float(atlas_->width()), ih = 1.0f / float(atlas_->height());
        // A quad a glyph, four corners and two triangles; a batch holds a bounded number.
        constexpr size_t kGlyphsAtOnce = DrawList::kBatchVertices / 4;
        for (size_t first = 0; first < glyphs.size(); first += kGlyphsAtOnce) {
            const size_t n = std::min(kGlyphsAtOnce, glyphs.size() - first);
            const DrawList::Room room = out.AppendMesh(n * 4, n * 6, DrawTexture::GlyphAtlas, clip);
            for (size_t k = 0; k < n; ++k) {
                const PlacedGlyph& pg = glyphs[first + k];
                const Glyph& g = pg.glyph;
                const Vec2 p0{rect.x + pg.topLeft.x * extra, rect.y + pg.topLeft.y * extra};
                const Vec2 p1 = p0 + Vec2{float(g.width), float(g.height)} * extra;
                const Vec2 t0{float(g.x) * iw, float(g.y) * ih};
                const Vec2 t1{float(g.x + g.width) * iw, float(g.y + g.height) * ih};
                Vec2* p = room.positions + 4 * k;
                Vec2* t = room.uvs + 4 * k;
                p[0] = p0, p[1] = {p1.x, p0.y}, p[2] = p1, p[3] = {p0.x, p1.y};
                t[0] = t0, t[1] = {t1.x, t0.y}, t[2] = t1, t[3] = {t0.x, t1.y};
                // The glyph's own colour is used, since styled text may differ from the label's
                // colour from glyph to glyph.
                std::fill_n(room.colors + 4 * k, 4, ToDrawColor(pg.color));
                WriteQuadIndices(room.indices + 6 * k, uint16_t(room.base + 4 * k));
            }
        }
    };

    // A skeleton on the interface: at its rect's pivot, pixelsPerUnit canvas units a unit.
    auto drawSkeleton = [&](const SkeletonGraphic& graphic, const RectTransform& rt,
                            const Rect& rect, const std::optional<ClipRect>& clip) {
        const Color tint = tintOf(graphic);
        if (tint.a <= 0) return;
        // The pivot is measured from the bottom of the rect: with y 100, height 200 and pivot.y
        // 0.25 it lies at 100 + 200 * 0.75 = 250 on the screen.
        const Vec2 pivot{rect.x + rect.width * rt.pivot().x,
                         rect.y + rect.height * (1 - rt.pivot().y)};
        const Vec2 scale = rt.localScale();
        const float k = graphic.pixelsPerUnit * rt.ScaleFactor();
        const Affine m{(graphic.flipX ? -k : k) * scale.x, 0, 0, -k * scale.y, pivot.x, pivot.y};
        const Skeleton& skeleton = graphic.Posed();
        const Color skeletonTint = Multiply(skeleton.color, tint);
        const auto& bones = skeleton.Bones();
        for (const auto& slot : skeleton.Slots()) {
            const Attachment* attachment = slot.attachment;
            if (!attachment) continue;
            const Color c = Multiply(Multiply(skeletonTint, slot.color), attachment->color);
            if (c.a <= 0) continue;
            const auto& bone = bones[size_t(slot.bone)];
            const Affine full =
                m.Then(Affine{bone.a, bone.c, bone.b, bone.d, bone.worldX, bone.worldY});
            const Attachment::Indexed mesh = attachment->IndexedMeshSquared(
                std::max(full.a * full.a + full.b * full.b, full.c * full.c + full.d * full.d));
            // Skipped before appending, so an attachment without triangles cannot open an empty
            // batch.
            if (mesh.indices.empty()) continue;
            const DrawList::Room room =
                out.AppendMesh(mesh.points.size(), mesh.indices.size(), DrawTexture::None, clip);
            const DrawColor colour = ToDrawColor(c);
            for (size_t i = 0; i < mesh.points.size(); ++i) {
                room.positions[i] = full.Apply(mesh.points[i]);
                room.colors[i] = colour;
            }
            for (size_t i = 0; i < mesh.indices.size(); ++i)
                room.indices[i] = uint16_t(room.base + mesh.indices[i]);
        }
    };

    // A std::function because the lambda calls itself. The clip is passed by value, so a mask
    // narrows it for its own subtree and not for its siblings. Children come after their parent's
    // graphics and are drawn over them.
    std::function<void(SceneObject&, std::optional<ClipRect>, bool)> draw =
        [&](SceneObject& o, std::optional<ClipRect> clip, bool layerRoot) {
            if (!o.ActiveSelf() || o.Destroying()) return;
            if (!layerRoot && o.GetComponent<Canvas>()) return;  // drawn as its own layer
            RectTransform* rt = o.GetComponent<RectTransform>();
            // Narrowed before the object's components are drawn, so a mask clips graphics on its
            // own object as well as its children.
            if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->Enabled() && rt)
                clip = Intersect(clip, ClipOf(rt->ScreenRect()));
            if (Empty(clip)) return;
            // An object without a RectTransform draws nothing itself, but its children are still
            // visited.
            if (rt) {
                const Rect rect = rt->ScreenRect();
                for (const auto& c : o.Components()) {
                    if (!c->Enabled()) continue;
                    if (auto* image = dynamic_cast<Image*>(c.get()))
                        drawImage(*image, rect, clip);
                    else if (auto* text = dynamic_cast<Text*>(c.get()))
                        drawText(*text, *rt, rect, clip);
                    else if (auto* skeleton = dynamic_cast<SkeletonGraphic*>(c.get()))
                        drawSkeleton(*skeleton, *rt, rect, clip);
                }
            }
            for (size_t i = 0; i < o.ChildCount(); ++i) draw(o.Child(i), clip, false);
        };

    for (const Layer& l : layers) {
        // A canvas inside a masked panel keeps the panel's clip.
        std::optional<ClipRect> clip;
        // Starts at the parent because draw handles a mask on the canvas's own object. Every
        // enabled mask on the way up narrows the clip, so nested panels combine.
        for (SceneObject* up = l.canvas->Object().Parent(); up; up = up->Parent())
            if (auto* mask = up->GetComponent<RectMask2D>(); mask && mask->Enabled())
                if (auto* rt = up->GetComponent<RectTransform>())
                    clip = Intersect(clip, ClipOf(rt->ScreenRect()));
        // Passing true lets the layer's root past the test for a Canvas component, which would
        // otherwise return at once and leave the layer undrawn.
        draw(l.canvas->Object(), clip, true);
    }
}

}  // namespace engine

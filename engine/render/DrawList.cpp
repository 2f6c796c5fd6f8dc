#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeArt.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Color Multiply(Color p, Color q) {
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This after `inner`.
    Affine Then(const Affine& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    float MaxScale() const { return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }
};

// The object's own transform, as SceneObject::TransformPoint applies it.
Affine LocalAffine(const SceneObject& o) {
    const Vec2 s = o.LocalScale(), t = o.LocalPosition();
    const float r = o.LocalRotation();
    float cs = 1, sn = 0;
    if (r != 0) cs = std::cos(r * kDegToRad), sn = std::sin(r * kDegToRad);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

std::optional<ClipRect> ClipOf(const Rect& r) {
    const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    const int x1 = int(std::ceil(r.x + r.width)), y1 = int(std::ceil(r.y + r.height));
    return ClipRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::optional<ClipRect> Intersect(const std::optional<ClipRect>& p,
                                  const std::optional<ClipRect>& q) {
    if (!p) return q;
    if (!q) return p;
    const int x0 = std::max(p->x, q->x), y0 = std::max(p->y, q->y);
    const int x1 = std::min(p->x + p->width, q->x + q->width);
    const int y1 = std::min(p->y + p->height, q->y + q->height);
    return ClipRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Empty(const std::optional<ClipRect>& clip) {
    return clip && (clip->width <= 0 || clip->height <= 0);
}

// An object's place in drawing order: scene, root index, then child indices (the order the
// event system hits in, reversed).
std::vector<size_t> DrawKey(const SceneObject& object, Engine& engine) {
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
    key.push_back(persistent ? 1 : 0);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

void DrawList::Clear() {
    vertices.clear();
    batches.clear();
}

DrawVertex* DrawList::Append(size_t n, DrawTexture texture, const std::optional<ClipRect>& clip) {
    if (batches.empty() || batches.back().texture != texture || batches.back().clip != clip)
        batches.push_back({texture, clip, uint32_t(vertices.size()), 0});
    batches.back().count += uint32_t(n);
    vertices.resize(vertices.size() + n);
    return vertices.data() + vertices.size() - n;
}

struct FrameBuilder::Impl {
    struct Entry {
        Renderer* renderer;
        SkeletonAnimation* skeleton;  // else a SpriteRenderer
        Affine world;
        int outer;          // the group's order (or the renderer's own, outside a group)
        uint32_t groupSeq;  // keeps a group's renderers together
        int inner;          // the renderer's order within its group
        uint32_t seq;       // hierarchy order
    };
    struct Group {
        int order;
        uint32_t seq;
        bool grouped;
    };

    std::vector<Entry> entries;
    std::vector<Vertex> mesh;
    std::unordered_map<const Graphic*, Color> tints;
    uint32_t seq = 0;

    void Collect(SceneObject& o, const Affine& parent, Group group) {
        if (!o.ActiveSelf() || o.Destroying()) return;
        const Affine world = parent.Then(LocalAffine(o));
        const auto& components = o.Components();
        for (const auto& c : components)
            if (auto* g = dynamic_cast<SortingGroup*>(c.get())) {
                group = {g->sortingOrder(), seq++, true};
                break;
            }
        for (const auto& c : components) {
            auto* r = dynamic_cast<Renderer*>(c.get());
            if (!r || !r->Enabled() || !r->visible) continue;
            auto* skeleton = dynamic_cast<SkeletonAnimation*>(r);
            if (!skeleton && !dynamic_cast<SpriteRenderer*>(r)) continue;
            const uint32_t mine = seq++;
            if (group.grouped)
                entries.push_back(
                    {r, skeleton, world, group.order, group.seq, r->sortingOrder(), mine});
            else
                entries.push_back({r, skeleton, world, r->sortingOrder(), mine, 0, mine});
        }
        for (size_t i = 0; i < o.ChildCount(); ++i) Collect(o.Child(i), world, group);
    }
};

FrameBuilder::FrameBuilder(GlyphAtlas* atlas) : atlas_(atlas), impl_(std::make_unique<Impl>()) {}
FrameBuilder::~FrameBuilder() = default;

void FrameBuilder::Build(Engine& engine, DrawList& out) {
    // Baking a new glyph can move the atlas's contents; the frame is then made again so no
    // vertex points at the old place.
    for (int attempt = 0; attempt < 3; ++attempt) {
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
    out.background = Color::Black();
    renderersDrawn_ = 0;
    const float W = float(out.width), H = float(out.height);

    // The world.
    Camera* camera = Camera::main();
    if (camera && camera->IsActiveAndEnabled() && W > 0 && H > 0) {
        out.background = camera->backgroundColor;
        const Vec2 half = camera->HalfExtents(), centre = camera->Centre();
        const float kx = W / (2 * half.x), ky = H / (2 * half.y);
        // World to screen pixels, y down.
        const Affine view{kx, 0, 0, -ky, W / 2 - centre.x * kx, H / 2 + centre.y * ky};

        im.entries.clear();
        im.seq = 0;
        for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
            for (SceneObject* root : scene->Roots()) im.Collect(*root, Affine{}, {0, 0, false});
        std::sort(im.entries.begin(), im.entries.end(), [](const auto& p, const auto& q) {
            if (p.outer != q.outer) return p.outer < q.outer;
            if (p.groupSeq != q.groupSeq) return p.groupSeq < q.groupSeq;
            if (p.inner != q.inner) return p.inner < q.inner;
            return p.seq < q.seq;
        });

        for (const auto& e : im.entries) {
            const Affine m = view.Then(e.world);
            const Color tint = e.renderer->color();
            if (e.skeleton) {
                // Skeletons are about half a unit tall; a generous margin keeps a big one or
                // one mid-swing from vanishing at the edge.
                const Vec2 at{m.tx, m.ty};
                const float margin = 2.0f * m.MaxScale();
                if (at.x < -margin || at.y < -margin || at.x > W + margin || at.y > H + margin)
                    continue;
                // Each attachment's triangles go straight to the screen through its bone and
                // the view at once; a skeleton under 110 pixels to the unit gets coarser curves.
                const Skeleton& skeleton = e.skeleton->Posed();
                const bool coarse = m.MaxScale() < 110;
                size_t count = 0;
                for (const auto& slot : skeleton.Slots())
                    if (slot.attachment) count += slot.attachment->Mesh(coarse).size();
                if (count == 0) continue;
                DrawVertex* v = out.Append(count, DrawTexture::None, std::nullopt);
                DrawVertex* const first = v;
                for (const auto& slot : skeleton.Slots()) {
                    if (!slot.attachment) continue;
                    const Color c = Multiply(
                        Multiply(Multiply(skeleton.color, slot.color), slot.attachment->color),
                        tint);
                    if (c.a <= 0) continue;
                    const auto& bone = skeleton.Bones()[size_t(slot.bone)];
                    const Affine full =
                        m.Then(Affine{bone.a, bone.c, bone.b, bone.d, bone.worldX, bone.worldY});
                    // The colour is the same for the whole attachment: converted once.
                    const DrawVertex colour = MakeVertex({}, c);
                    for (const Vec2& p : slot.attachment->Mesh(coarse)) {
                        *v = colour;
                        v->x = full.a * p.x + full.c * p.y + full.tx;
                        v->y = full.b * p.x + full.d * p.y + full.ty;
                        ++v;
                    }
                }
                out.Shrink(count - size_t(v - first));
            } else {
                const auto* sprite = static_cast<SpriteRenderer*>(e.renderer);
                const SpriteArt& art = ShapeArt::Get(sprite->sprite.name);
                const Affine flip{sprite->flipX ? -1.0f : 1.0f, 0, 0,
                                  sprite->flipY ? -1.0f : 1.0f, 0, 0};
                const Affine mf = m.Then(flip);
                // Off screen: the art's bounding circle misses the screen.
                const float radius = art.size.Length() / 2 * mf.MaxScale();
                if (mf.tx < -radius || mf.ty < -radius || mf.tx > W + radius || mf.ty > H + radius)
                    continue;
                DrawVertex* v = out.Append(art.triangles.size(), DrawTexture::None, std::nullopt);
                for (const Vertex& src : art.triangles)
                    *v++ = MakeVertex(mf.Apply(src.position), Multiply(src.color, tint));
            }
            ++renderersDrawn_;
        }
    }

    // The interface, canvas by canvas from the bottom.
    struct Layer {
        Canvas* canvas;
        std::vector<size_t> key;
    };
    std::vector<Layer> layers;
    for (Canvas* c : Canvas::All(engine))
        if (c->IsDrawn()) layers.push_back({c, DrawKey(c->Object(), engine)});
    std::sort(layers.begin(), layers.end(), [](const Layer& p, const Layer& q) {
        if (p.canvas->sortingOrder != q.canvas->sortingOrder)
            return p.canvas->sortingOrder < q.canvas->sortingOrder;
        return p.key < q.key;
    });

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
        if (image.sprite().name.empty()) {
            DrawVertex* v = out.Append(6, DrawTexture::None, clip);
            const Vec2 a = rect.min(), b{rect.x + rect.width, rect.y}, c = rect.max(),
                       d{rect.x, rect.y + rect.height};
            for (Vec2 p : {a, b, c, a, c, d}) *v++ = MakeVertex(p, color);
            return;
        }
        const SpriteArt& art = image.preserveAspect()
                                   ? ShapeArt::Get(image.sprite().name)
                                   : ShapeArt::Get(image.sprite().name, rect.size());
        Vec2 size = rect.size();
        if (image.preserveAspect() && art.size.x > 0 && art.size.y > 0) {
            const float k = std::min(size.x / art.size.x, size.y / art.size.y);
            size = art.size * k;
        }
        const Vec2 centre = rect.center();
        const float sx = size.x / art.size.x, sy = size.y / art.size.y;
        DrawVertex* v = out.Append(art.triangles.size(), DrawTexture::None, clip);
        for (const Vertex& src : art.triangles)
            *v++ = MakeVertex({centre.x + src.position.x * sx, centre.y - src.position.y * sy},
                              Multiply(src.color, color));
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
        const float extra = local > 0 && rect.height > 0 ? rect.height / local / canvasScale : 1;
        if (!(extra > 0)) return;
        const int pixelSize = std::max(1, int(std::lround(float(text.fontSize()) * canvasScale)));
        TextBox box;
        box.width = rect.width / extra;
        box.height = rect.height / extra;
        box.wrap = text.wrap();
        box.horizontal = TextBox::Horizontal(int(text.horizontalAlignment()));
        box.vertical = TextBox::Vertical(int(text.verticalAlignment()));
        const auto glyphs =
            LayoutText(*atlas_, StyleText(text.text(), color, text.richText()), pixelSize, box);
        if (glyphs.empty()) return;
        const float iw = 1.0f / float(atlas_->width()), ih = 1.0f / float(atlas_->height());
        DrawVertex* v = out.Append(glyphs.size() * 6, DrawTexture::GlyphAtlas, clip);
        for (const PlacedGlyph& pg : glyphs) {
            const Glyph& g = pg.glyph;
            const Vec2 p0{rect.x + pg.topLeft.x * extra, rect.y + pg.topLeft.y * extra};
            const Vec2 p1 = p0 + Vec2{float(g.width), float(g.height)} * extra;
            const Vec2 t0{float(g.x) * iw, float(g.y) * ih};
            const Vec2 t1{float(g.x + g.width) * iw, float(g.y + g.height) * ih};
            const DrawVertex a = MakeVertex(p0, pg.color, t0);
            const DrawVertex b = MakeVertex({p1.x, p0.y}, pg.color, {t1.x, t0.y});
            const DrawVertex c = MakeVertex(p1, pg.color, t1);
            const DrawVertex d = MakeVertex({p0.x, p1.y}, pg.color, {t0.x, t1.y});
            *v++ = a, *v++ = b, *v++ = c, *v++ = a, *v++ = c, *v++ = d;
        }
    };

    std::function<void(SceneObject&, std::optional<ClipRect>, bool)> draw =
        [&](SceneObject& o, std::optional<ClipRect> clip, bool layerRoot) {
            if (!o.ActiveSelf() || o.Destroying()) return;
            if (!layerRoot && o.GetComponent<Canvas>()) return;  // drawn as its own layer
            RectTransform* rt = o.GetComponent<RectTransform>();
            if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->Enabled() && rt)
                clip = Intersect(clip, ClipOf(rt->ScreenRect()));
            if (Empty(clip)) return;
            if (rt) {
                const Rect rect = rt->ScreenRect();
                for (const auto& c : o.Components()) {
                    if (!c->Enabled()) continue;
                    if (auto* image = dynamic_cast<Image*>(c.get()))
                        drawImage(*image, rect, clip);
                    else if (auto* text = dynamic_cast<Text*>(c.get()))
                        drawText(*text, *rt, rect, clip);
                }
            }
            for (size_t i = 0; i < o.ChildCount(); ++i) draw(o.Child(i), clip, false);
        };

    for (const Layer& l : layers) {
        // A canvas inside a masked panel keeps the panel's clip.
        std::optional<ClipRect> clip;
        for (SceneObject* up = l.canvas->Object().Parent(); up; up = up->Parent())
            if (auto* mask = up->GetComponent<RectMask2D>(); mask && mask->Enabled())
                if (auto* rt = up->GetComponent<RectTransform>())
                    clip = Intersect(clip, ClipOf(rt->ScreenRect()));
        draw(l.canvas->Object(), clip, true);
    }
}

}  // namespace engine

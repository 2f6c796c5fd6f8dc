/*
 * Keeps a list of enabled layout groups and stacks each one's children. Rebuild first measures and
 * re-anchors the rows, then fits its own height if asked, and only then places them, since placing
 * needs the final size and the total content height. RebuildAll runs this for one engine, deepest
 * groups first.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::vector<VerticalLayoutGroup*>& Live() {
    static std::vector<VerticalLayoutGroup*> groups;
    return groups;
}

void Forget(VerticalLayoutGroup* group) {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), group), live.end());
}

int Depth(const SceneObject& o) {
    int depth = 0;
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

// 0, 0.5 or 1: where the block of children sits in the free space of each axis.
Vec2 AlignmentOf(TextAnchor a) {
    // Relies on the enum's order in threes: MiddleRight is 5, so x is 2 / 2 = 1 and y is 1 / 2 =
    // 0.5.
    const int i = static_cast<int>(a);
    return {float(i % 3) / 2, float(i / 3) / 2};
}

}  // namespace

VerticalLayoutGroup::~VerticalLayoutGroup() {
    // Without this, a destroyed group could leave a dangling pointer in the list.
    Forget(this);
}

void VerticalLayoutGroup::OnEnabled() {
    // Removing first keeps a group listed once, even if it is enabled twice.
    Forget(this);
    Live().push_back(this);
    Rebuild();
}

void VerticalLayoutGroup::OnDisabled() {
    Forget(this);
}

void VerticalLayoutGroup::RebuildAll(const Engine& engine) {
    std::vector<VerticalLayoutGroup*> groups;
    for (auto* g : Live())
        if (&g->GetEngine() == &engine) groups.push_back(g);
    // An inner group may change its own height, which the outer one then measures; equal depths
    // keep their listed order.
    std::stable_sort(groups.begin(), groups.end(),
                     [](auto* a, auto* b) { return Depth(a->Object()) > Depth(b->Object()); });
    for (auto* g : groups) g->Rebuild();
}

void VerticalLayoutGroup::Rebuild() {
    RectTransform* self = Object().GetComponent<RectTransform>();
    if (!self) return;

    // Kept between frames: the layout runs every frame and should not allocate.
    std::vector<RectTransform*>& rows = rows_;
    rows.clear();
    float content = 0;
    const SceneObject& owner = Object();
    for (size_t i = 0; i < owner.ChildCount(); ++i) {
        SceneObject* child = &owner.Child(i);
        RectTransform* r = child->GetComponent<RectTransform>();
        if (!r || !child->ActiveSelf() || child->Destroying()) continue;
        // Keep the row's present size while its anchors move to one point.
        Vec2 size = r->Size();
        r->SetAnchors({0, 1}, {0, 1});
        r->sizeDelta(size);
        content += size.y;
        rows.push_back(r);
    }
    // The guard matters for no rows, where the unsigned size() - 1 would wrap.
    if (rows.size() > 1) content += spacing * float(rows.size() - 1);

    if (fitContentHeight) {
        Vec2 size = self->Size();
        self->SetSize({size.x, content + padding.top + padding.bottom});
    }

    // Read again because fitting may have just changed it.
    const Vec2 size = self->Size();
    const float innerWidth = size.x - padding.left - padding.right;
    const float innerHeight = size.y - padding.top - padding.bottom;
    const Vec2 align = AlignmentOf(childAlignment);
    // With inner height 80, content 40, top padding 10 and middle alignment, y starts at 10 + 40 *
    // 0.5 = 30.
    float y = padding.top + (innerHeight - content) * align.y;
    for (RectTransform* r : rows) {
        Vec2 rowSize = r->sizeDelta();
        if (childControlWidth) rowSize.x = innerWidth;
        r->sizeDelta(rowSize);
        const Vec2 pivot = r->pivot();
        const float x = padding.left + (innerWidth - rowSize.x) * align.x + pivot.x * rowSize.x;
        // y counts down from the top edge while positions grow upward, hence the minus: y 30,
        // height 20 and pivot 0.5 give -40.
        r->anchoredPosition({x, -(y + (1 - pivot.y) * rowSize.y)});
        y += rowSize.y + spacing;
    }
}

}  // namespace engine

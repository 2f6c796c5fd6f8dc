/*
 * Holds the changing pose of one skeleton and turns it into coloured triangles. Animations or
 * callers write local bone values, slot colours and attachment names; UpdateWorldTransform then
 * combines the bones from parent to child, and BuildMesh reads the resulting matrices. It must
 * therefore run after a pose change and before drawing. Attachments are kept both by name and as
 * resolved pointers, so a skin change can look the names up again. Curved attachments carry
 * several levels of detail, from which the drawing scale picks.
 */
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Shapes.h"
#include "engine/core/Errors.h"

namespace engine {
namespace {

Color Multiply(Color p, Color q) {
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}

// The shape's points in bone space, appended as a triangle fan (the outline is convex).
void Fan(const std::vector<Vec2>& outline, std::vector<Vec2>& out) {
    // An outline of n points gives n - 2 triangles, and fewer than three points give none.
    for (size_t i = 2; i < outline.size(); ++i) {
        out.push_back(outline[0]);
        out.push_back(outline[i - 1]);
        out.push_back(outline[i]);
    }
}

}  // namespace

float Skeleton::Bone::WorldRotation() const {
    // The direction of the bone's x axis in the world, in degrees from -180 to 180, so the
    // parents' turns are included. A negative x scale shows up as a half turn.
    return std::atan2(c, a) / kRadiansPerDegree;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    attachmentNames_.resize(slots_.size());
    setupAttachments_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].bone = data_->slots[i].bone;
        // Resolved before SetToSetupPose below, which copies these pointers into the slots.
        setupAttachments_[i] = ResolveAttachment(int(i), data_->slots[i].attachment);
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

Skeleton::Bone* Skeleton::FindBone(std::string_view name) {
    int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[size_t(i)];
}

Skeleton::Slot* Skeleton::FindSlot(std::string_view name) {
    int i = data_->FindSlot(name);
    return i < 0 ? nullptr : &slots_[size_t(i)];
}

void Skeleton::SetSkin(std::string_view name) {
    const Skin* skin = data_->FindSkin(name);
    if (skin == nullptr)
        throw KeyNotFoundError("skeleton '" + data_->name + "' has no skin '" + std::string(name) +
                               "'");
    skin_ = skin;
    // Both the shown and the setup attachments are looked up again by name; otherwise they would
    // still point into the previous skin. An unknown skin has thrown by now, with nothing changed.
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].attachment = ResolveAttachment(int(i), attachmentNames_[i]);
        setupAttachments_[i] = ResolveAttachment(int(i), data_->slots[i].attachment);
    }
}

const Attachment* Skeleton::ResolveAttachment(int slot, std::string_view name) const {
    // An empty name means the slot shows nothing. Otherwise the chosen skin goes first and the
    // default skin fills its gaps; a name found in neither also gives null, without an error.
    if (name.empty()) return nullptr;
    if (skin_ != nullptr)
        if (const Attachment* a = skin_->Find(slot, name)) return a;
    if (const Skin* fallback = data_->DefaultSkin()) return fallback->Find(slot, name);
    return nullptr;
}

void Skeleton::SetAttachment(Slot& slot, std::string_view attachment) {
    std::string& name = attachmentNames_[IndexOf(slot)];
    // Setting the same name again, as an animation may do each frame, costs no lookup. The slot
    // must belong to this skeleton, since its index is taken from it.
    if (name == attachment) return;
    name = std::string(attachment);
    slot.attachment = ResolveAttachment(int(IndexOf(slot)), attachment);
    // Tells the next SetSlotsToSetupPose that names and pointers have to be restored.
    attachmentsAtSetup_ = false;
}

void Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    Slot* s = FindSlot(slot);
    if (s == nullptr)
        throw KeyNotFoundError("skeleton '" + data_->name + "' has no slot '" + std::string(slot) +
                               "'");
    SetAttachment(*s, attachment);
}

void Skeleton::SetBonesToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        const BoneData& setup = data_->bones[i];
        b.x = setup.x;
        b.y = setup.y;
        b.rotation = setup.rotation;
        b.scaleX = setup.scaleX;
        b.scaleY = setup.scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    const auto& setup = data_->slots;
    // Colours are reset each time because the flag below tracks attachments only.
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].color = setup[i].color;
    if (attachmentsAtSetup_) return;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (attachmentNames_[i] != setup[i].attachment) attachmentNames_[i] = setup[i].attachment;
        slots_[i].attachment = setupAttachments_[i];
    }
    attachmentsAtSetup_ = true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::UpdateWorldTransform() {
    const float skinScale = skin_ ? skin_->scale : 1.0f;
    // The skeleton's own scale and the skin's act as a parent matrix for bones without one, so
    // they reach the whole tree.
    const float rootA = scaleX * skinScale, rootD = scaleY * skinScale;
    const auto& setup = data_->bones;
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& bone = bones_[i];
        // turnedBy is the angle that cos and sin were computed for. The three must change
        // together, and a bone that did not turn skips the trigonometry.
        if (bone.rotation != bone.turnedBy) {
            const float rad = bone.rotation * kRadiansPerDegree;
            bone.cos = std::cos(rad);
            bone.sin = std::sin(rad);
            bone.turnedBy = bone.rotation;
        }
        const float cs = bone.cos, sn = bone.sin;
        // Rotation times scale. A bone turned 90 degrees with scaleX 2 and scaleY 1 gets la 0, lb
        // -1, lc 2 and ld 0: its x axis points up at double length.
        const float la = cs * bone.scaleX, lb = -sn * bone.scaleY;
        const float lc = sn * bone.scaleX, ld = cs * bone.scaleY;
        float pa = rootA, pb = 0, pc = 0, pd = rootD, px = 0, py = 0;
        if (const int parent = setup[i].parent; parent >= 0) {
            const Bone& p = bones_[size_t(parent)];  // parents come first
            pa = p.a, pb = p.b, pc = p.c, pd = p.d, px = p.worldX, py = p.worldY;
        }
        // Parent matrix times local matrix. The bone's offset below goes through the parent's
        // matrix alone, so its own rotation and scale do not move its origin.
        bone.a = pa * la + pb * lc;
        bone.b = pa * lb + pb * ld;
        bone.c = pc * la + pd * lc;
        bone.d = pc * lb + pd * ld;
        bone.worldX = pa * bone.x + pb * bone.y + px;
        bone.worldY = pc * bone.x + pd * bone.y + py;
    }
}

// Builds the meshes from coarse to fine, each with the scale up to which it serves. Nothing is
// cleared first, so a second call would append further levels after the endless one.
void Attachment::MakeLevels() const {
    constexpr float kEndless = std::numeric_limits<float>::infinity();
    auto level = [&](float upTo, const std::vector<Vec2>& triangles) {
        const size_t cornersFirst = corners_.size();
        for (const Vec2& p : triangles) {
            // Finds repeated corners by exact comparison within this level only, so indices count
            // from the level's first corner. A quad's two triangles have 6 points but 4 corners,
            // indexed 0 1 2 0 2 3.
            size_t i = cornersFirst;
            while (i < corners_.size() && !(corners_[i] == p)) ++i;
            if (i == corners_.size()) corners_.push_back(p);
            indices_.push_back(uint16_t(i - cornersFirst));
        }
        // Recorded before the points are appended, while points_.size() is still this level's
        // start. The limit is stored squared.
        levels_.push_back({upTo * upTo, uint32_t(points_.size()), uint32_t(triangles.size()),
                           uint32_t(cornersFirst), uint32_t(corners_.size() - cornersFirst)});
        points_.insert(points_.end(), triangles.begin(), triangles.end());
    };
    std::vector<Vec2> mesh;
    switch (type) {
        case Type::Polygon:
            for (uint16_t index : triangles) mesh.push_back(vertices[index]);
            break;
        case Type::Circle: {
            const int full = segments < 3 ? 3 : segments;
            // Coarser rims put their corners a little outside the circle and their edges'
            // middles as far inside, which halves the error of a rim through the circle; each
            // serves up to the scale where that error reaches the tolerance.
            for (int n : {4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192}) {
                // Only rims coarser than the written one are added: 20 segments give 4, 6, 8, 12
                // and 16, then the full 20.
                if (n >= full) break;
                const float half = kPi / float(n), tan = std::tan(half / 2);
                // For n = 4, half is 45 degrees and rim about 1.172 radius, with edge middles at
                // 0.828 radius. Both miss the circle by 0.172 radius, which is radius * tan * tan
                // as used for the limit.
                const float rim = 2 * radius / (1 + std::cos(half));
                std::vector<Vec2> outline;
                for (int i = 0; i < n; ++i) {
                    const float rad = 2 * kPi * float(i) / float(n);
                    outline.push_back(centre + Vec2{std::cos(rad), std::sin(rad)} * rim);
                }
                Fan(outline, mesh);
                level(kCurveTolerance / (radius * tan * tan), mesh);
                mesh.clear();
            }
            // As written: a fan from the centre.
            auto rim = [&](int i) {
                // The modulo makes the last point the very same floats as the first; computed at a
                // full turn it could differ slightly and count as an extra corner.
                const float rad = 2 * kPi * float(i % full) / float(full);
                return centre + Vec2{std::cos(rad), std::sin(rad)} * radius;
            };
            for (int i = 0; i < full; ++i) {
                mesh.push_back(centre);
                mesh.push_back(rim(i));
                mesh.push_back(rim(i + 1));
            }
            break;
        }
        case Type::RoundedRect: {
            const float rad = rotation * kRadiansPerDegree, cs = std::cos(rad), sn = std::sin(rad);
            auto place = [&](std::vector<Vec2> outline) {
                for (Vec2& p : outline) p = centre + Vec2{cs * p.x - sn * p.y, sn * p.x + cs * p.y};
                return outline;
            };
            // Coarser corners are cut by lines touching the arc, so the straight sides stay
            // where they are: one point a corner is the plain rectangle.
            const float corner = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
            // Without a corner radius the loop is skipped, which also avoids dividing by 0 for the
            // limit; only the exact outline remains.
            for (int points = 1; corner > 0 && points <= segments; ++points) {
                const float half = kPi / 4 / float(points);
                Fan(place(shapes::RoundedRectCutOutline(size, corner, points)), mesh);
                // The divisor is how far a cut corner sticks out of the arc: 0.414 corner for one
                // point, 0.082 for two, so the second level serves up to about five times the
                // scale.
                level(kCurveTolerance / (corner * (1 / std::cos(half) - 1)), mesh);
                mesh.clear();
            }
            Fan(place(shapes::RoundedRectOutline(size, radius, segments)), mesh);
            break;
        }
    }
    // The last and finest level has no upper limit, so there is a mesh for any scale.
    level(kEndless, mesh);
}

void Skeleton::BuildMesh(std::vector<Vertex>& out, float pixels) const {
    // Slots are drawn in their stored order, later ones over earlier ones. Vertices are appended
    // to `out`, three a triangle, so several skeletons can share one list.
    for (const Slot& slot : slots_) {
        if (slot.attachment == nullptr) continue;
        const Color c = Multiply(Multiply(color, slot.color), slot.attachment->color);
        if (c.a <= 0) continue;
        const Bone& bone = bones_[size_t(slot.bone)];
        // The longer of the bone's two world axes decides the detail: stretched to 2 by 1 it
        // counts as 2, so the stretched direction does not look coarse.
        const float scale = std::sqrt(
            std::max(bone.a * bone.a + bone.c * bone.c, bone.b * bone.b + bone.d * bone.d));
        for (const Vec2& p : slot.attachment->Mesh(pixels * scale))
            out.push_back({bone.LocalToWorld(p), c});
    }
}

}  // namespace engine

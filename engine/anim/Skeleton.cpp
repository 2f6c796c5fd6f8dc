#include "engine/anim/Skeleton.h"

#include <cmath>

#include "engine/anim/Shapes.h"
#include "engine/core/Errors.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Color Multiply(Color p, Color q) {
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}

// The shape's points in bone space, appended as a triangle fan (the outline is convex).
void Fan(const std::vector<Vec2>& outline, std::vector<Vec2>& out) {
    for (size_t i = 2; i < outline.size(); ++i) {
        out.push_back(outline[0]);
        out.push_back(outline[i - 1]);
        out.push_back(outline[i]);
    }
}

}  // namespace

float Skeleton::Bone::WorldRotation() const {
    return std::atan2(c, a) / kDegToRad;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slots_[i].bone = data_->slots[i].bone;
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
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i].attachment = ResolveAttachment(int(i), slots_[i].attachmentName);
}

const Attachment* Skeleton::ResolveAttachment(int slot, std::string_view name) const {
    if (name.empty()) return nullptr;
    if (skin_ != nullptr)
        if (const Attachment* a = skin_->Find(slot, name)) return a;
    if (const Skin* fallback = data_->DefaultSkin()) return fallback->Find(slot, name);
    return nullptr;
}

void Skeleton::SetAttachment(Slot& slot, std::string_view attachment) {
    if (slot.attachmentName == attachment) return;
    slot.attachmentName = std::string(attachment);
    slot.attachment = ResolveAttachment(int(&slot - slots_.data()), attachment);
}

void Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    Slot* s = FindSlot(slot);
    if (s == nullptr)
        throw KeyNotFoundError("skeleton '" + data_->name + "' has no slot '" + std::string(slot) +
                               "'");
    SetAttachment(*s, attachment);
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        s.color = s.data->color;
        s.attachmentName = s.data->attachment;
        s.attachment = ResolveAttachment(int(i), s.attachmentName);
    }
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::UpdateWorldTransform() {
    const float skinScale = skin_ ? skin_->scale : 1.0f;
    const float rootA = scaleX * skinScale, rootD = scaleY * skinScale;
    for (Bone& bone : bones_) {
        const float rad = bone.rotation * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
        const float la = cs * bone.scaleX, lb = -sn * bone.scaleY;
        const float lc = sn * bone.scaleX, ld = cs * bone.scaleY;
        float pa = rootA, pb = 0, pc = 0, pd = rootD, px = 0, py = 0;
        if (bone.parent >= 0) {
            const Bone& p = bones_[size_t(bone.parent)];  // parents come first
            pa = p.a, pb = p.b, pc = p.c, pd = p.d, px = p.worldX, py = p.worldY;
        }
        bone.a = pa * la + pb * lc;
        bone.b = pa * lb + pb * ld;
        bone.c = pc * la + pd * lc;
        bone.d = pc * lb + pd * ld;
        bone.worldX = pa * bone.x + pb * bone.y + px;
        bone.worldY = pc * bone.x + pd * bone.y + py;
    }
}

const std::vector<Vec2>& Attachment::Mesh(bool coarse) const {
    const int k = coarse ? 1 : 0;
    if (made_[k]) return meshes_[k];
    std::vector<Vec2>& out = meshes_[k];
    switch (type) {
        case Type::Polygon:
            for (uint16_t index : triangles) out.push_back(vertices[index]);
            break;
        case Type::Circle: {
            const int full = segments < 3 ? 3 : segments;
            const int n = coarse ? std::max(8, full / 2) : full;
            auto rim = [&](int i) {
                const float rad = 2 * 3.14159265358979f * float(i % n) / float(n);
                return centre + Vec2{std::cos(rad), std::sin(rad)} * radius;
            };
            if (coarse) {
                // A fan from one rim point: two triangles fewer, the same disc.
                for (int i = 2; i < n; ++i) {
                    out.push_back(rim(0));
                    out.push_back(rim(i - 1));
                    out.push_back(rim(i));
                }
                break;
            }
            for (int i = 0; i < n; ++i) {
                out.push_back(centre);
                out.push_back(rim(i));
                out.push_back(rim(i + 1));
            }
            break;
        }
        case Type::RoundedRect: {
            std::vector<Vec2> outline =
                shapes::RoundedRectOutline(size, radius, coarse ? 1 : segments);
            const float rad = rotation * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
            for (Vec2& p : outline) p = centre + Vec2{cs * p.x - sn * p.y, sn * p.x + cs * p.y};
            Fan(outline, out);
            break;
        }
    }
    made_[k] = true;
    return out;
}

void Skeleton::BuildMesh(std::vector<Vertex>& out, bool coarse) const {
    for (const Slot& slot : slots_) {
        if (slot.attachment == nullptr) continue;
        const Color c = Multiply(Multiply(color, slot.color), slot.attachment->color);
        if (c.a <= 0) continue;
        const Bone& bone = bones_[size_t(slot.bone)];
        for (const Vec2& p : slot.attachment->Mesh(coarse))
            out.push_back({bone.LocalToWorld(p), c});
    }
}

}  // namespace engine

#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Math.h"
#include "engine/render/Vertex.h"

namespace engine {

// One posed instance of a SkeletonData: the current local values of its bones, their world
// transforms, and its slots' colours and attachments. "World" here is skeleton space: the
// scene object carrying the skeleton places it in the scene.
class Skeleton {
public:
    // The posed values a crowd of skeletons reads and writes every frame, kept small: their
    // names, parents and setup values stay in the shared SkeletonData, at the same index.
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        // Skeleton space, set by UpdateWorldTransform: the point p of the bone's space is at
        // (a p.x + b p.y + worldX, c p.x + d p.y + worldY).
        float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
        // The cosine and sine of `turnedBy` degrees: most bones keep their rotation from one
        // pose to the next, and need not have them worked out again.
        float turnedBy = 0, cos = 1, sin = 0;

        Vec2 LocalToWorld(Vec2 p) const {
            return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY};
        }
        float WorldRotation() const;  // degrees, of the bone's x axis
    };
    // What drawing reads. The attachment is changed through SetAttachment, which keeps its name.
    struct Slot {
        const Attachment* attachment = nullptr;  // as the current skin resolves the name
        Color color = Color::White();
        int bone = 0;
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& SharedData() const { return data_; }
    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    size_t IndexOf(const Slot& slot) const { return size_t(&slot - slots_.data()); }
    // The name of the attachment the slot shows (empty for none), as last set.
    const std::string& AttachmentName(const Slot& slot) const {
        return attachmentNames_[IndexOf(slot)];
    }

    // Dresses the skeleton: attachment names resolve in this skin first, then in "default".
    // KeyNotFoundError naming the skin when the data has none of that name.
    void SetSkin(std::string_view name);
    // The skin worn, or null for the default skin alone.
    const Skin* GetSkin() const { return skin_; }
    // Shows `attachment` (empty: nothing) in the slot; a name no skin holds shows nothing.
    void SetAttachment(Slot& slot, std::string_view attachment);
    void SetAttachment(std::string_view slot, std::string_view attachment);
    const Attachment* ResolveAttachment(int slot, std::string_view name) const;

    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();  // colours and attachments
    void SetToSetupPose();
    void UpdateWorldTransform();

    // Appends every shown attachment, back to front, as coloured triangles in skeleton space
    // (three vertices a triangle). Colours are color × slot × attachment; fully transparent
    // slots are left out. Uses the world transforms of the last UpdateWorldTransform. With
    // `pixels` screen pixels to the unit of skeleton space, curves get only the points that
    // size needs (Attachment::Mesh); by default they are as written.
    void BuildMesh(std::vector<Vertex>& out,
                   float pixels = std::numeric_limits<float>::infinity()) const;

    // Applied above the root bones, with the skin's scale; negative scaleX mirrors.
    float scaleX = 1, scaleY = 1;
    Color color = Color::White();

private:
    std::shared_ptr<const SkeletonData> data_;
    const Skin* skin_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<std::string> attachmentNames_;  // a slot's, at its index
    // The setup attachments as the current skin resolves them, and whether every slot shows
    // its own: the setup pose, asked for every frame, then only has colours to copy.
    std::vector<const Attachment*> setupAttachments_;
    bool attachmentsAtSetup_ = false;
};

}  // namespace engine

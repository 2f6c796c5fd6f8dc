/*
 * Looks up skeleton parts by name and writes an animation's values at a given time into a
 * Skeleton. Apply samples the bone and colour timelines with Evaluate, combines bone values with
 * the setup pose and blends from the skeleton's current values by alpha, then switches
 * attachments. Bone world transforms are not touched, so UpdateWorldTransform has to follow.
 */
#include "engine/anim/SkeletonData.h"

#include "engine/anim/Skeleton.h"

namespace engine {
namespace {

template <typename T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return int(i);
    return -1;
}

Vec2 Mix(Vec2 p, Vec2 q, float t) {
    return Vec2::Lerp(p, q, t);
}
Color Mix(Color p, Color q, float t) {
    return Color::Lerp(p, q, t);
}

// The value of keys at `time`: held before the first key and after the last.
template <typename T>
T Evaluate(const std::vector<Key<T>>& keys, float time) {
    // Both ends are settled here, so the search below needs no bounds check. The keys must not be
    // empty, which Apply checks.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Stops at the first key later than time. With keys at 0, 1, 1 and 2, time 1 gives next = 3,
    // so the later of the two keys at 1 wins.
    size_t next = 1;
    while (keys[next].time <= time) ++next;
    const Key<T>& k0 = keys[next - 1];
    const Key<T>& k1 = keys[next];
    if (k0.curve == Curve::Stepped || k1.time <= k0.time) return k0.value;
    // Keys of 10 at 1 s and 20 at 3 s give 15 at 2 s.
    return Mix(k0.value, k1.value, (time - k0.time) / (k1.time - k0.time));
}

}  // namespace

const Attachment* Skin::Find(int slot, std::string_view name) const {
    if (slot < 0 || size_t(slot) >= attachments.size()) return nullptr;
    const auto& named = attachments[size_t(slot)];
    auto it = named.find(name);
    // The pointer is into the skin's own map, so it must not outlive the skin.
    return it == named.end() ? nullptr : &it->second;
}

int SkeletonData::FindBone(std::string_view name) const {
    return IndexByName(bones, name);
}

int SkeletonData::FindSlot(std::string_view name) const {
    return IndexByName(slots, name);
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    int i = IndexByName(skins, name);
    return i < 0 ? nullptr : &skins[size_t(i)];
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    int i = IndexByName(animations, name);
    return i < 0 ? nullptr : &animations[size_t(i)];
}

void Animation::Apply(Skeleton& skeleton, float time, float alpha) const {
    auto& bonesNow = skeleton.Bones();
    for (const BoneTimeline& t : bones) {
        if (t.keys.empty()) continue;
        Skeleton::Bone& bone = bonesNow[size_t(t.bone)];
        const BoneData& setup = skeleton.Data().bones[size_t(t.bone)];
        const Vec2 v = Evaluate(t.keys, time);
        switch (t.property) {
            case BoneTimeline::Property::Rotate:
                // Closes the alpha share of the gap to the target: setup 30, key 10 and current 0
                // with alpha 0.5 give 20.
                bone.rotation += (setup.rotation + v.x - bone.rotation) * alpha;
                break;
            case BoneTimeline::Property::Translate:
                bone.x += (setup.x + v.x - bone.x) * alpha;
                bone.y += (setup.y + v.y - bone.y) * alpha;
                break;
            case BoneTimeline::Property::Scale:
                bone.scaleX += (setup.scaleX * v.x - bone.scaleX) * alpha;
                bone.scaleY += (setup.scaleY * v.y - bone.scaleY) * alpha;
                break;
        }
    }
    auto& slotsNow = skeleton.Slots();
    for (const ColorTimeline& t : colors) {
        if (t.keys.empty()) continue;
        Skeleton::Slot& slot = slotsNow[size_t(t.slot)];
        slot.color = Color::Lerp(slot.color, Evaluate(t.keys, time), alpha);
    }
    // Names cannot be blended, so a weak mix leaves the shown attachments alone.
    if (alpha < 0.5f) return;
    for (const AttachmentTimeline& t : attachments) {
        if (t.keys.empty()) continue;
        Skeleton::Slot& slot = slotsNow[size_t(t.slot)];
        // The setup one before the first key.
        const std::string* name = &skeleton.Data().slots[size_t(t.slot)].attachment;
        for (const auto& k : t.keys) {
            if (k.time > time) break;
            name = &k.value;
        }
        skeleton.SetAttachment(slot, *name);
    }
}

}  // namespace engine

/*
 * Keeps the clock of each animation track and turns the tracks into a pose on demand. Setting an
 * animation puts a new entry in the track's slot and, when a fade is asked for, hangs the old
 * entry beneath it. Update moves both clocks and drops the old entry once the fade is over; Apply
 * then blends the entries onto a skeleton without changing any of them.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/core/Errors.h"
#include "engine/core/Prefetch.h"

namespace engine {
namespace {

// Names are returned by reference, so the empty one needs storage that outlives the call.
const std::string kNoName;

void Advance(TrackEntry& e, float dt) {
    e.time += dt;
    if (e.from) {
        e.mixTime += dt;
        if (e.mixTime >= e.mixDuration)
            e.from.reset();
        else
            Advance(*e.from, dt);
    }
}

// Fading: the old entry's pose goes back towards the setup pose while the new one comes in.
void ApplyEntry(const TrackEntry& e, Skeleton& skeleton, float alpha) {
    // At 0.05 s into a 0.2 s fade, mix is 0.25: the old entry is applied first at 0.75 of alpha,
    // then the new one at 0.25. An empty animation applies nothing, so there only the old share
    // shrinks.
    float own = alpha;
    if (e.from && e.mixDuration > 0) {
        const float mix = std::min(1.0f, e.mixTime / e.mixDuration);
        ApplyEntry(*e.from, skeleton, alpha * (1 - mix));
        own = alpha * mix;
    }
    if (e.animation != nullptr) e.animation->Apply(skeleton, e.AnimationTime(), own);
}

}  // namespace

float TrackEntry::AnimationTime() const {
    if (animation == nullptr) return 0;
    const float d = animation->duration;
    // With a duration of 2 and a time of 5, a loop gives 1 and a single play holds at 2. The zero
    // check matters because fmod by 0 is NaN.
    if (loop) return d > 0 ? std::fmod(time, d) : 0;
    return time < d ? time : d;
}

bool TrackEntry::IsComplete() const {
    return animation != nullptr && !loop && time >= animation->duration;
}

const std::string& TrackEntry::Name() const {
    return animation ? animation->name : kNoName;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

TrackEntry& AnimationState::Replace(int track, const Animation* animation, bool loop,
                                    float mixDuration) {
    if (track < 0) throw IndexOutOfRangeError("animation track " + std::to_string(track));
    // Growing the vector moves the entries, so references and pointers handed out earlier no
    // longer hold.
    if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1);
    TrackEntry entry;
    entry.animation = animation;
    entry.loop = loop;
    entry.mixDuration = mixDuration;
    auto& slot = tracks_[size_t(track)];
    if (mixDuration > 0 && slot) {
        slot->from.reset();  // one level of fading is enough
        entry.from = std::make_unique<TrackEntry>(std::move(*slot));
    }
    slot = std::move(entry);
    return *slot;
}

TrackEntry& AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    // Looked up before anything changes: an unknown name throws and leaves the track playing.
    const Animation* animation = data_->FindAnimation(name);
    if (animation == nullptr)
        throw KeyNotFoundError("skeleton '" + data_->name + "' has no animation '" +
                               std::string(name) + "'");
    return Replace(track, animation, loop, defaultMix_);
}

TrackEntry& AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    return Replace(track, nullptr, false, mixDuration);
}

void AnimationState::ClearTrack(int track) {
    if (track >= 0 && size_t(track) < tracks_.size()) tracks_[size_t(track)].reset();
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || size_t(track) >= tracks_.size()) return nullptr;
    const auto& slot = tracks_[size_t(track)];
    return slot ? &*slot : nullptr;
}

const std::string& AnimationState::CurrentName(int track) const {
    const TrackEntry* e = GetCurrent(track);
    return e ? e->Name() : kNoName;
}

float AnimationState::TrackTime(int track) const {
    const TrackEntry* e = GetCurrent(track);
    return e ? e->AnimationTime() : 0;
}

bool AnimationState::IsComplete(int track) const {
    const TrackEntry* e = GetCurrent(track);
    return e && e->IsComplete();
}

void AnimationState::Update(float deltaTime) {
    // Fades run on the scaled time too, so a time scale of 0 freezes them along with the
    // animations.
    const float dt = deltaTime * timeScale_;
    for (auto& t : tracks_)
        if (t) Advance(*t, dt);
}

void AnimationState::Prefetch() const {
    engine::Prefetch(tracks_.data(), tracks_.size() * sizeof(tracks_[0]));
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Without this, bones and slots that no track drives would keep what an earlier pose left in
    // them.
    skeleton.SetToSetupPose();
    for (const auto& t : tracks_)
        if (t) ApplyEntry(*t, skeleton, 1);
}

}  // namespace engine

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace engine {

class Skeleton;

// What plays on one track: an animation (null for the empty animation), its time, and the
// entry it is fading in over, if any.
struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    float time = 0;         // seconds since it was set, scaled by the state's time scale
    float mixDuration = 0;  // seconds to fade in over `from`
    float mixTime = 0;
    std::unique_ptr<TrackEntry> from;

    // The time into the animation: wrapped when looping, held at the end when not.
    float AnimationTime() const;
    bool IsComplete() const;          // a non-looping animation that reached its end
    const std::string& Name() const;  // "" for the empty animation
};

// Plays animations of one SkeletonData on numbered tracks; higher tracks are applied over
// lower ones. It only keeps time: Apply poses a skeleton.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Starts `name` from its first frame, replacing what the track plays (faded in over
    // DefaultMix seconds, if above 0). KeyNotFoundError naming the animation when unknown.
    TrackEntry& SetAnimation(int track, std::string_view name, bool loop);
    // Plays nothing: the track's bones and slots go back to the setup pose, at once with a
    // mix duration of 0, else fading over that many seconds.
    TrackEntry& SetEmptyAnimation(int track, float mixDuration);
    void ClearTrack(int track);
    void ClearTracks();

    // Null when the track has never been set or was cleared.
    const TrackEntry* GetCurrent(int track) const;
    // The animation playing on the track, "" for none or the empty animation.
    const std::string& CurrentName(int track) const;
    float TrackTime(int track) const;  // the current entry's AnimationTime, 0 for none
    bool IsComplete(int track) const;

    float TimeScale() const { return timeScale_; }
    void TimeScale(float scale) { timeScale_ = scale; }
    float DefaultMix() const { return defaultMix_; }
    void DefaultMix(float seconds) { defaultMix_ = seconds; }

    void Update(float deltaTime);
    // Poses the skeleton from the setup pose: each track's animation over it, in track order.
    void Apply(Skeleton& skeleton) const;
    // Asks for the memory Apply reads, ahead of it.
    void Prefetch() const;

private:
    TrackEntry& Replace(int track, const Animation* animation, bool loop, float mixDuration);

    std::shared_ptr<const SkeletonData> data_;
    // Held in place, not each on the heap: a crowd's poses read them in a row.
    std::vector<std::optional<TrackEntry>> tracks_;
    float timeScale_ = 1;
    float defaultMix_ = 0;
};

}  // namespace engine

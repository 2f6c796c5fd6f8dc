/*
 * Plays small keyed animations on a skeleton and checks the resulting pose, the track clock and
 * the completion flag. A skeleton document is parsed once per test, and a skeleton and an
 * animation state are both built from it. Each step moves the state's clock and then writes the
 * pose into the skeleton, where the bones and slots are read back. Keyed values are taken relative
 * to the setup pose for rotation and translation, so an expected angle is the setup 10 plus the
 * key's. Times are chosen on, just before and between keys to pin down where a value switches.
 */
#include "engine/anim/AnimationState.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/core/Errors.h"

namespace engine {
namespace {

// One arm (setup rotation 10, x 1) and an arrow slot that the swing shows for its middle half.
constexpr const char* kSwing = R"({
  "version": 1, "name": "swinger",
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "rotation": 10}],
  "slots": [
    {"name": "arm", "bone": "arm", "attachment": "arm"},
    {"name": "arrow", "bone": "arm"}
  ],
  "skins": {"default": {"attachments": {
    "arm": {"arm": {"type": "rect", "width": 1, "height": 0.2}},
    "arrow": {"arrow": {"type": "polygon", "vertices": [0,0, 1,0, 0,0.1]}}
  }}},
  "animations": {
    "swing": {
      "bones": {"arm": {
        "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
        "translate": [{"time": 0, "curve": "stepped"}, {"time": 0.5, "x": 2}],
        "scale": [{"time": 0}, {"time": 1, "x": 2, "y": 0.5}]
      }},
      "slots": {
        "arm": {"color": [{"time": 0, "color": "#ffffff"}, {"time": 1, "color": "#ffffff00"}]},
        "arrow": {"attachment": [{"time": 0.25, "name": "arrow"}, {"time": 0.75, "name": null}]}
      }
    },
    "aim": {"duration": 2, "bones": {"arm": {"rotate": [{"time": 0, "angle": -30}]}}}
  }
})";

class AnimationStateTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in order, and the skeleton and the state
    // below both take it.
    std::shared_ptr<const SkeletonData> data = SkeletonData::Parse(kSwing, "swinger.json");
    Skeleton skeleton{data};
    AnimationState state{data};

    const Skeleton::Bone& Arm() { return *skeleton.FindBone("arm"); }
    const Skeleton::Slot& ArmSlot() { return *skeleton.FindSlot("arm"); }
    // The arrow slot has no attachment in its setup pose, so a non-null one can only come from the
    // swing's keys.
    bool ArrowShown() { return skeleton.FindSlot("arrow")->attachment != nullptr; }
    // Update moves the clock and Apply writes the pose, in that order; swapped, the skeleton would
    // show the time before the step.
    void Play(float dt) {
        state.Update(dt);
        state.Apply(skeleton);
    }
};

// The pose expected at one time of the swing. Rotation and x are the final local values, with the
// setup 10 and 1 already added in, and alpha is that of the arm slot.
struct PoseCase {
    float time;
    float rotation, x, scaleX, scaleY, alpha;
    bool arrow;
};

class SwingPoseTest : public AnimationStateTest, public ::testing::WithParamInterface<PoseCase> {};

// Rotation and scale are linear between keys; the translation is stepped at its first key, so
// it holds until the next; the arrow shows from 0.25 and hides again at 0.75.
TEST_P(SwingPoseTest, KeyedValuesAtATimeBetweenKeys) {
    const PoseCase& c = GetParam();
    state.SetAnimation(0, "swing", false);
    // One step from the start, so the time in the case is also the track time.
    Play(c.time);
    EXPECT_NEAR(Arm().rotation, c.rotation, 1e-4f);
    EXPECT_NEAR(Arm().x, c.x, 1e-5f);
    EXPECT_NEAR(Arm().scaleX, c.scaleX, 1e-5f);
    EXPECT_NEAR(Arm().scaleY, c.scaleY, 1e-5f);
    EXPECT_NEAR(ArmSlot().color.a, c.alpha, 1e-5f);
    EXPECT_EQ(ArmSlot().color.r, 1);
    EXPECT_EQ(ArrowShown(), c.arrow);
}

// At 0.25 the rotation is 10 + 90 * 0.25 = 32.5, the scale 1 + 0.25 by 1 - 0.5 * 0.25 = 0.875, and
// alpha 1 - 0.25. The pair 0.49 and 0.5 brackets the stepped translation: x is still 1 just before
// the key and 1 + 2 = 3 on it. The cases at 0.25 and 0.75 show that an attachment key counts from
// its very time on.
INSTANTIATE_TEST_SUITE_P(Times, SwingPoseTest,
                         ::testing::Values(PoseCase{0, 10, 1, 1, 1, 1, false},
                                           PoseCase{0.25f, 32.5f, 1, 1.25f, 0.875f, 0.75f, true},
                                           PoseCase{0.49f, 54.1f, 1, 1.49f, 0.755f, 0.51f, true},
                                           PoseCase{0.5f, 55, 3, 1.5f, 0.75f, 0.5f, true},
                                           PoseCase{0.75f, 77.5f, 3, 1.75f, 0.625f, 0.25f, false},
                                           PoseCase{1, 100, 3, 2, 0.5f, 0, false}));

TEST_F(AnimationStateTest, NonLoopingAnimationHoldsItsLastPoseAndReportsCompletion) {
    state.SetAnimation(0, "swing", false);
    Play(0.9f);
    EXPECT_FALSE(state.IsComplete(0));
    // 0.9 and 0.1 add up to the swing's length of 1, so it completes on reaching its end, not only
    // on passing it.
    Play(0.1f);
    EXPECT_TRUE(state.IsComplete(0));
    Play(5);
    EXPECT_TRUE(state.IsComplete(0));
    // The 5 extra seconds are not counted: the track time stays at the length, and the pose at the
    // last keys.
    EXPECT_FLOAT_EQ(state.TrackTime(0), 1);
    EXPECT_NEAR(Arm().rotation, 100, 1e-4f);
    EXPECT_EQ(state.CurrentName(0), "swing");
}

TEST_F(AnimationStateTest, LoopingAnimationWrapsAndNeverCompletes) {
    state.SetAnimation(0, "swing", true);
    // One round and a quarter: 1.25 - 1 = 0.25, so the pose is that of the first round at 0.25.
    Play(1.25f);
    EXPECT_NEAR(state.TrackTime(0), 0.25f, 1e-5f);
    EXPECT_NEAR(Arm().rotation, 32.5f, 1e-3f);
    EXPECT_TRUE(ArrowShown());
    Play(3.5f);  // 4.75 in: three-quarters through its fifth round
    EXPECT_NEAR(state.TrackTime(0), 0.75f, 1e-4f);
    EXPECT_FALSE(state.IsComplete(0));
}

TEST_F(AnimationStateTest, HalfTimeScaleMakesAnAnimationTakeTwiceAsLong) {
    // Set before the animation starts, and still in force for it afterwards.
    state.TimeScale(0.5f);
    state.SetAnimation(0, "swing", false);
    // One second at half speed is 0.5 of the swing, hence 10 + 45 = 55 degrees.
    Play(1);
    EXPECT_FALSE(state.IsComplete(0));
    EXPECT_NEAR(Arm().rotation, 55, 1e-4f);
    Play(1);
    EXPECT_TRUE(state.IsComplete(0));
}

TEST_F(AnimationStateTest, EmptyAnimationWithoutMixStopsAtOnceAndTheNextStartsFromFrameZero) {
    state.SetAnimation(0, "swing", true);
    // 0.6 lies between the arrow's keys at 0.25 and 0.75, so there is an attachment for the empty
    // animation to take away.
    Play(0.6f);
    ASSERT_TRUE(ArrowShown());

    // A mix of 0 leaves nothing to fade. Apply follows with no Update between, so the setup pose
    // has to be back without any time passing.
    state.SetEmptyAnimation(0, 0);
    state.Apply(skeleton);
    EXPECT_EQ(state.CurrentName(0), "");
    EXPECT_EQ(Arm().rotation, 10);  // the setup pose, no blending
    EXPECT_EQ(Arm().x, 1);
    EXPECT_FALSE(ArrowShown());
    EXPECT_EQ(ArmSlot().color, Color::White());

    // Again only Apply, to show that the 0.6 played earlier is not carried over into the new
    // start.
    state.SetAnimation(0, "swing", true);
    state.Apply(skeleton);
    EXPECT_EQ(state.TrackTime(0), 0);
    EXPECT_EQ(Arm().rotation, 10);
    Play(0.5f);
    EXPECT_NEAR(Arm().rotation, 55, 1e-4f);
}

TEST_F(AnimationStateTest, SettingThePlayingAnimationAgainRestartsIt) {
    state.SetAnimation(0, "swing", false);
    Play(1.5f);
    ASSERT_TRUE(state.IsComplete(0));
    // The same name on a finished track is not ignored: both the clock and the completion flag
    // start over.
    state.SetAnimation(0, "swing", false);
    EXPECT_FALSE(state.IsComplete(0));
    EXPECT_EQ(state.TrackTime(0), 0);
}

TEST_F(AnimationStateTest, UnknownAnimationIsAKeyNotFoundErrorAndTheTrackPlaysOn) {
    state.SetAnimation(0, "swing", true);
    Play(0.25f);
    // Caught by hand rather than with EXPECT_THROW, so that the message can be checked for the
    // name asked for.
    try {
        state.SetAnimation(0, "dance", true);
        FAIL() << "expected KeyNotFoundError";
    } catch (const KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("dance"), std::string::npos) << e.what();
    }
    // The failed call must leave the track as it was, with both its animation and its time.
    EXPECT_EQ(state.CurrentName(0), "swing");
    EXPECT_NEAR(state.TrackTime(0), 0.25f, 1e-6f);
}

// The aim keys only the arm's rotation, so it replaces the swing's 55 with 10 - 30 = -20, while x
// still comes from the track below.
TEST_F(AnimationStateTest, HigherTrackOverridesOnlyWhatItKeys) {
    state.SetAnimation(0, "swing", false);
    state.SetAnimation(1, "aim", true);
    Play(0.5f);
    EXPECT_NEAR(Arm().rotation, -20, 1e-4f);  // the aim's
    EXPECT_NEAR(Arm().x, 3, 1e-5f);           // the swing's
    // With the upper track gone, the next Apply gives the swing's own rotation again at the same
    // time, since no Update has run.
    state.ClearTrack(1);
    state.Apply(skeleton);
    EXPECT_NEAR(Arm().rotation, 55, 1e-4f);
}

TEST_F(AnimationStateTest, EmptyAnimationWithAMixFadesBackToTheSetupPose) {
    state.SetAnimation(0, "swing", false);
    Play(0.5f);
    // The swing is not frozen by this: it plays on underneath while it fades over half a second.
    state.SetEmptyAnimation(0, 0.5f);
    Play(0.25f);
    // The swing, 0.75 in (77.5 degrees), is half faded out towards the setup 10.
    EXPECT_NEAR(Arm().rotation, 10 + 67.5f * 0.5f, 1e-3f);
    // 0.25 + 0.3 is past the mix of 0.5, so the rotation is exactly the setup value and the track
    // no longer holds the animation it faded from.
    Play(0.3f);
    EXPECT_EQ(Arm().rotation, 10);
    EXPECT_EQ(state.GetCurrent(0)->from, nullptr);
}

// The swing gives no duration and takes the time of its last key, 1. The aim has its only key at 0
// and keeps the 2 it states. Asking about a track that was never set is allowed and gives null, an
// empty name and not complete.
TEST_F(AnimationStateTest, DurationDefaultsToTheLastKeyAndAnUnsetTrackIsEmpty) {
    EXPECT_FLOAT_EQ(data->FindAnimation("swing")->duration, 1);
    EXPECT_FLOAT_EQ(data->FindAnimation("aim")->duration, 2);
    EXPECT_EQ(state.GetCurrent(3), nullptr);
    EXPECT_EQ(state.CurrentName(3), "");
    EXPECT_FALSE(state.IsComplete(3));
}

}  // namespace
}  // namespace engine

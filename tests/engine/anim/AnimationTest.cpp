// Animation: playing clips under each wrap mode, per-state speed, the frame a play starts in,
// Stop, Play by name and by clip, the default clip and iterating the states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "support/TestWorld.h"

using engine::Animation;
using engine::AnimationClip;
using engine::Node;
using engine::WrapMode;

namespace {

// Samples put the part at x = clip time, y = a number per clip.
std::shared_ptr<const AnimationClip> Clip(const char* name, float length, WrapMode mode, float id = 0) {
    // The callback captures the id by value, so a clip can be sampled long after this call
    // returns. It moves child 0 of the animated node, so the node that owns the Animation stays
    // put.
    return AnimationClip::Make(name, length, mode, [id](Node& n, float t) {
        n.Child(0)->SetLocalPosition({t, id, 0});
    });
}

class AnimationTest : public ::testing::Test {
protected:
    // A frame lasts 0.25 s, so a one-second clip takes four frames, and quarters are exact in
    // binary floating point. The Step at the end of the constructor runs one frame before the test
    // body, so each test's own frames count from there.
    AnimationTest() : tw(0.25) {
        node = tw->CreateNode("door");
        part = tw->CreateNode("panel", node);
        animation = node->AddComponent<Animation>();
        tw.Step();
    }
    float X() const { return part->LocalPosition().x; }

    // The raw pointers below come from this world. The fixture never deletes them.
    TestWorld tw;
    Node* node;
    Node* part;
    Animation* animation;
};

// One play of a one-second clip: the state's speed, the 0.25 s frames stepped after Play, then the
// expected panel x and whether the animation still counts as playing.
struct WrapCase {
    const char* name;
    WrapMode mode;
    float speed;
    int frames;
    float x;
    bool playing;
};

class Wrap : public AnimationTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrap, PoseAndPlayingAfterFrames) {
    const WrapCase& c = GetParam();
    animation->AddClip(Clip("open", 1.0f, c.mode));
    // The speed is set before Play because its sign decides the end the play starts from: at -1
    // the first pose is x = 1, not 0.
    animation->State("open")->SetSpeed(c.speed);
    ASSERT_TRUE(animation->Play("open"));
    // No frame has been stepped since Play, so this pose can only come from Play itself.
    EXPECT_FLOAT_EQ(X(), c.speed < 0 ? 1.0f : 0.0f);  // sampled at once
    tw.Step(c.frames);
    EXPECT_FLOAT_EQ(X(), c.x);
    EXPECT_EQ(animation->IsPlaying(), c.playing);
}

// With one-second clips the expected x is the wrapped time. Five frames make 1.25 s, which Loop
// turns into 0.25 and PingPong into 0.75. At speed 2, two frames already reach 1.0. Once and
// ClampForever hold the same last pose and differ only in IsPlaying. Speed 0 never reaches an end,
// so that play goes on.
INSTANTIATE_TEST_SUITE_P(Animation, Wrap,
                         ::testing::Values(WrapCase{"OnceMidway", WrapMode::Once, 1, 3, 0.75f, true},
                                           WrapCase{"OnceEndsOnItsLastPose", WrapMode::Once, 1, 4, 1.0f, false},
                                           WrapCase{"OnceStaysEnded", WrapMode::Once, 1, 8, 1.0f, false},
                                           WrapCase{"DefaultIsOnce", WrapMode::Default, 1, 4, 1.0f, false},
                                           WrapCase{"LoopWraps", WrapMode::Loop, 1, 5, 0.25f, true},
                                           WrapCase{"PingPongComesBack", WrapMode::PingPong, 1, 5, 0.75f, true},
                                           WrapCase{"ClampForeverHolds", WrapMode::ClampForever, 1, 8, 1.0f, true},
                                           WrapCase{"DoubleStateSpeed", WrapMode::Once, 2, 2, 1.0f, false},
                                           WrapCase{"ZeroStateSpeedFreezes", WrapMode::Once, 0, 8, 0.0f, true},
                                           WrapCase{"BackwardsEndsAtTheStart", WrapMode::Once, -1, 4, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, TimeScaleZeroFreezesThePlay) {
    animation->AddClip(Clip("open", 1.0f, WrapMode::Once));
    animation->Play("open");
    tw.Step();
    // One frame has brought the clip to 0.25. The six frames that follow add no time, and a frozen
    // clock does not count as the end of the play.
    tw->Clock().SetTimeScale(0.0f);
    tw.Step(6);
    EXPECT_FLOAT_EQ(X(), 0.25f);
    EXPECT_TRUE(animation->IsPlaying());
}

// A play started during a frame's update does not advance in that frame.
TEST_F(AnimationTest, PlayStartedInsideAFrameSamplesItsStartThatFrame) {
    struct Starter : engine::ComponentOf<Starter> {
        Animation* animation = nullptr;
        void Update() override {
            if (animation) animation->Play("open");
            // Clearing the pointer limits this to a single Play, so the 0.25 after the second
            // frame comes from the animation's own advance.
            animation = nullptr;
        }
    };
    animation->AddClip(Clip("open", 1.0f, WrapMode::Once));
    node->AddComponent<Starter>()->animation = animation;
    tw.Step();  // the starter's first frame: Start runs, then Update plays
    EXPECT_FLOAT_EQ(X(), 0.0f);
    tw.Step();
    EXPECT_FLOAT_EQ(X(), 0.25f);
}

TEST_F(AnimationTest, PlayingOneStateStopsTheOthersAndStopRewinds) {
    animation->AddClip(Clip("open", 1.0f, WrapMode::Loop, 1));
    animation->AddClip(Clip("close", 1.0f, WrapMode::Loop, 2));
    animation->Play("open");
    // Two frames bring "open" to 0.5, so the zero read below proves that being replaced rewinds a
    // state.
    tw.Step(2);
    EXPECT_TRUE(animation->Play("close"));
    EXPECT_FALSE(animation->IsPlaying("open"));
    EXPECT_FLOAT_EQ(animation->State("open")->Time(), 0.0f);
    EXPECT_TRUE(animation->IsPlaying("close"));
    tw.Step();
    // Both clips write the same x for the same time. Only y, 2 for "close", tells which of them
    // posed the panel.
    EXPECT_FLOAT_EQ(part->LocalPosition().y, 2.0f);
    EXPECT_TRUE(animation->Play("close"));  // already playing: goes on
    // One frame has passed since "close" began. A restart by the second Play would read 0 here.
    EXPECT_FLOAT_EQ(animation->State("close")->Time(), 0.25f);
    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(animation->State("close")->Time(), 0.0f);
}

TEST_F(AnimationTest, PlayingWhatIsMissing) {
    engine::LogCapture log;
    // Play without a name has only the default clip to fall back on, and with none set it returns
    // false.
    EXPECT_FALSE(animation->Play());  // no default clip
    EXPECT_FALSE(animation->Play("fly"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[ANIMATION] The animation state 'fly' could not be played because it does not exist."));
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationTest, DefaultClipAndPlayByClipAddTheirStates) {
    auto open = Clip("open", 1.0f, WrapMode::Once);
    animation->SetClip(open);
    EXPECT_EQ(animation->GetClipCount(), 1);
    // Setting the same clip again finds its state already there, so the count stays at 1 instead
    // of gaining a duplicate.
    animation->SetClip(open);
    EXPECT_EQ(animation->GetClipCount(), 1);
    EXPECT_TRUE(animation->Play());
    EXPECT_TRUE(animation->IsPlaying("open"));
    auto shut = Clip("shut", 0.5f, WrapMode::Once);
    // This clip was never added. Playing it adds a state under the clip's name, which takes the
    // count from 1 to 2, and stops "open" as a play by name would.
    EXPECT_TRUE(animation->Play(shut));
    EXPECT_EQ(animation->GetClipCount(), 2);
    EXPECT_TRUE(animation->IsPlaying("shut"));
    EXPECT_FALSE(animation->IsPlaying("open"));
}

TEST_F(AnimationTest, StatesIterateInTheOrderTheirClipsCame) {
    animation->AddClip(Clip("a", 1.0f, WrapMode::Loop));
    animation->AddClip(Clip("b", 1.0f, WrapMode::Loop));
    // The second argument names the state, so this one is found as "renamed" and not as "c".
    animation->AddClip(Clip("c", 1.0f, WrapMode::Loop), "renamed");
    std::vector<std::string> names;
    for (engine::AnimationState& s : *animation) {
        names.push_back(s.Name());
        // The iterator yields the states themselves. A speed set here is read back through State()
        // below.
        s.SetSpeed(0.5f);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "renamed"}));
    EXPECT_FLOAT_EQ(animation->State("renamed")->Speed(), 0.5f);
    // Reusing a state name swaps the clip and leaves the count at 3. The length of 2.0 shows that
    // the new clip took the place of the one-second one.
    animation->AddClip(Clip("x", 2.0f, WrapMode::Once), "b");  // replaces the state named b
    EXPECT_EQ(animation->GetClipCount(), 3);
    EXPECT_FLOAT_EQ(animation->State("b")->Length(), 2.0f);
    animation->RemoveClip("a");
    EXPECT_EQ(animation->GetClipCount(), 2);
}

TEST_F(AnimationTest, ZeroLengthClipPlaysForOneFrame) {
    animation->AddClip(Clip("blink", 0.0f, WrapMode::Once));
    animation->Play("blink");
    // Play does not end an empty clip on the spot. The play lasts until the next frame, so a
    // caller that checks right after Play still sees it running.
    EXPECT_TRUE(animation->IsPlaying());
    tw.Step();
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipWhenEnabled) {
    animation->SetClip(Clip("open", 1.0f, WrapMode::Loop));
    animation->SetPlayAutomatically(true);
    // The component was enabled back in the fixture, before it had a clip or the flag. Turning the
    // node off and on gives it a new enabling, and the play starts inside SetActive(true), with no
    // frame stepped.
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying("open"));
}

}  // namespace

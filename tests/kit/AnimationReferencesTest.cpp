// AnimatedReference, AnimatorReference and RendererReference: the end-of-play callback and its
// frame, the eased pause and resume (and their interplay with Play), triggers, clip lookup and the
// cached renderer parts; copies of templates wrap their own parts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "kit/AnimatedReference.h"
#include "kit/AnimatorReference.h"
#include "kit/RendererReference.h"
#include "support/TestWorld.h"

using engine::AnimationClip;
using engine::Node;
using engine::WrapMode;

namespace {

// ---- AnimatedReference ---------------------------------------------------------------------------

class AnimatedReferenceTest : public ::testing::Test {
protected:
    // Frames of 0.25 s are exact in binary, so clip ends fall on predictable frames. The "idle"
    // clip gives the animation a state besides the ones a test plays, which shows whether a speed
    // change reaches every state.
    AnimatedReferenceTest() : tw(0.25) {
        node = tw->CreateNode("door");
        animation = node->AddComponent<engine::Animation>();
        animation->AddClip(AnimationClip::Make("idle", 1.0f, WrapMode::Loop));
        ref = node->AddComponent<AnimatedReference>();
        ref->animation = animation;
        tw.Step();
    }
    std::uint64_t Frame() { return tw->Clock().FrameCount(); }
    // Collects the speed of each state, played or not, so its length is the number of clips added
    // so far, "idle" included.
    std::vector<float> Speeds() {
        std::vector<float> out;
        for (const auto& s : *animation) out.push_back(s.Speed());
        return out;
    }

    TestWorld tw;
    Node* node;
    engine::Animation* animation;
    AnimatedReference* ref;
    // Wrap mode Once lets the clip end by itself, after two frames of 0.25 s; a looping clip would
    // never bring the callback.
    std::shared_ptr<const AnimationClip> open = AnimationClip::Make("open", 0.5f, WrapMode::Once);
};

TEST_F(AnimatedReferenceTest, CallbackComesOnceOnTheFirstFrameTheAnimationIsNoLongerPlaying) {
    std::vector<std::uint64_t> calls;
    std::uint64_t lastPlayingFrame = 0;
    const std::uint64_t start = Frame();
    // Recording frame numbers instead of a count catches both a repeated call and a call on the
    // wrong frame.
    ref->Play(open, [&] {
        calls.push_back(Frame());
        EXPECT_FALSE(animation->IsPlaying());
    });
    EXPECT_EQ(animation->Clip(), open);
    // Runs three frames past the expected call, so that a second one would show up in the list.
    for (int i = 0; i < 6; ++i) {
        tw.Step();
        if (animation->IsPlaying()) lastPlayingFrame = Frame();
    }
    // 0.5 s at 0.25 s a frame: playing through start+1, ended in start+2's late update, called in start+3.
    EXPECT_EQ(lastPlayingFrame, start + 1);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{start + 3}));
}

TEST_F(AnimatedReferenceTest, PlayWithoutCallbackJustPlays) {
    ref->Play(open);
    EXPECT_TRUE(animation->IsPlaying("open"));
    tw.Step(4);
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimatedReferenceTest, ReplayDropsThePreviousCallback) {
    int first = 0, second = 0;
    ref->Play(open, [&] { first++; });
    tw.Step(2);  // the first wait has taken its callback and is waiting
    // The first callback would be due on the next frame, so this replay comes at the last moment
    // at which it can still be dropped.
    ref->Play(open, [&] { second++; });
    tw.Step(6);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AnimatedReferenceTest, PausedPlayKeepsItsCallbackWaiting) {
    int calls = 0;
    // The clip needs 8 frames at full speed and each wait below lasts 60, or 15 s. It can
    // therefore still be playing after the first wait only because it was paused, and has ample
    // time to end after the second.
    ref->Play(AnimationClip::Make("long", 2.0f), [&] { calls++; });
    ref->Pause();
    EXPECT_TRUE(ref->Paused());
    tw.Step(60);
    EXPECT_EQ(Speeds(), (std::vector<float>{0.0f, 0.0f}));  // every state, eased exactly to 0 in the end
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_EQ(calls, 0);
    ref->Resume();
    EXPECT_FALSE(ref->Paused());
    tw.Step(60);
    EXPECT_EQ(Speeds(), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimatedReferenceTest, ResumeWhilePausingEasesBackFromTheCurrentSpeed) {
    // At 20 s the clip outlasts the 41 frames (10.25 s) of this test, so its end cannot disturb
    // the speeds.
    ref->Play(AnimationClip::Make("long", 20.0f));
    ref->Pause();
    tw.Step();
    const float atResume = Speeds()[0];
    // The speed must lie strictly between the two ends here, or there would be no half-finished
    // pause to turn back from.
    ASSERT_GT(atResume, 0.0f);
    ASSERT_LT(atResume, 1.0f);
    ref->Resume();
    float previous = Speeds()[0];
    EXPECT_LT(previous, 1.0f);  // no jump
    for (int i = 0; i < 40; ++i) {
        tw.Step();
        // The bound leaves room for one easing step but not for a jump between 0 and 1 in a single
        // frame.
        EXPECT_LE(std::abs(Speeds()[0] - previous), 0.6f);
        previous = Speeds()[0];
    }
    EXPECT_EQ(Speeds()[0], 1.0f);  // the pause's easing did not carry on
}

TEST_F(AnimatedReferenceTest, SpeedChangeMakesNoProgressAtTimeScaleZero) {
    ref->Play(AnimationClip::Make("long", 20.0f));
    tw->Clock().SetTimeScale(0.0f);
    tw.Step();
    ref->Pause();
    // Ten frames pass with no scaled time, so the speed stays at exactly 1; the pause is not lost,
    // though, and completes once the time scale is back at 1.
    tw.Step(10);
    EXPECT_EQ(Speeds()[0], 1.0f);
    tw->Clock().SetTimeScale(1.0f);
    tw.Step(60);
    EXPECT_EQ(Speeds()[0], 0.0f);
}

TEST_F(AnimatedReferenceTest, PlayAfterPauseRunsAtFullSpeed) {
    ref->Play(AnimationClip::Make("long", 20.0f));
    ref->Pause();
    tw.Step(2);
    ref->Play(open);
    EXPECT_FALSE(ref->Paused());
    tw.Step(3);
    // The three entries are "idle", "long" and "open". Play must bring all of them back to full
    // speed and also end the running pause, which would otherwise have pulled them down again
    // during the three frames.
    EXPECT_EQ(Speeds(), (std::vector<float>{1.0f, 1.0f, 1.0f}));
}

TEST_F(AnimatedReferenceTest, WithoutAnAnimationTheCallbackStillComes) {
    int calls = 0;
    ref->animation = nullptr;
    // With no animation there is nothing to wait for, so the callback must still come, or a caller
    // that continues from it would hang. Pause has to accept the null reference as well.
    ref->Play(open, [&] { calls++; });
    ref->Pause();
    tw.Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimatedReferenceTest, CopyWrapsItsOwnAnimation) {
    Node* copy = tw->Instantiate(node);
    auto* copied = copy->GetComponent<AnimatedReference>();
    // The reference must point to the component on the new node; if it kept the source's, playing
    // the copy would move the original door.
    EXPECT_EQ(copied->animation.Get(), copy->GetComponent<engine::Animation>());
}

// ---- AnimatorReference ---------------------------------------------------------------------------

class AnimatorReferenceTest : public ::testing::Test {
protected:
    AnimatorReferenceTest() : tw(0.25) {
        auto controller = std::make_shared<engine::AnimatorController>("worker");
        // The state "stop" plays a clip named "idle", and "paint" belongs to no state. These
        // differences let the lookup test tell clip names from state names.
        controller->AddState("stop", walk);
        controller->AddState("run", run);
        controller->AddClip(paint);
        // Lets the trigger "run" lead to the state "run" from whichever state is current.
        controller->AddAnyStateTransition("run", "run");
        node = tw->CreateNode("worker");
        animator = node->AddComponent<engine::Animator>();
        animator->SetController(controller);
        // The reference sits on a node of its own, so it works through its animator field and not
        // through a component beside it.
        ref = tw->CreateNode("controls")->AddComponent<AnimatorReference>();
        ref->animator = animator;
        tw.Step();
    }

    std::shared_ptr<const AnimationClip> walk = AnimationClip::Make("idle", 1.0f, WrapMode::Loop);
    std::shared_ptr<const AnimationClip> run = AnimationClip::Make("run", 0.6f, WrapMode::Loop);
    std::shared_ptr<const AnimationClip> paint = AnimationClip::Make("paint", 0.8f, WrapMode::Loop);
    TestWorld tw;
    Node* node;
    engine::Animator* animator;
    AnimatorReference* ref;
};

TEST_F(AnimatorReferenceTest, SetTriggerDrivesTheAnimator) {
    ref->SetTrigger("run");
    tw.Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "run");
}

TEST_F(AnimatorReferenceTest, GetAnimationClipByExactName) {
    struct Case {
        const char* name;
        std::shared_ptr<const AnimationClip> expected;
    };
    // "Run" fails because case counts, and "stop" because it names a state and not a clip. "paint"
    // is found although no state plays it.
    const Case cases[] = {{"idle", walk},   {"run", run},  {"paint", paint},
                          {"Run", nullptr}, {"", nullptr}, {"stop", nullptr}};
    for (const Case& c : cases) EXPECT_EQ(ref->GetAnimationClip(c.name), c.expected) << c.name;
    ref->animator = nullptr;
    EXPECT_EQ(ref->GetAnimationClip("run"), nullptr);
    ref->SetTrigger("run");  // nothing to drive: no effect, no crash
    ref->Pause();
}

TEST_F(AnimatorReferenceTest, PauseAndResumeEaseTheSpeed) {
    ref->Pause();
    EXPECT_TRUE(ref->Paused());
    tw.Step();
    const float pausing = animator->Speed();
    EXPECT_GT(pausing, 0.0f);
    EXPECT_LT(pausing, 1.0f);
    ref->Resume();  // from the current speed, back towards 1
    EXPECT_FALSE(ref->Paused());
    EXPECT_LT(animator->Speed(), 1.0f);
    // Speeds are compared exactly, so the easing has to end on the target value itself and not
    // merely come near it.
    tw.Step(60);
    EXPECT_EQ(animator->Speed(), 1.0f);
    ref->Pause();
    tw.Step(60);
    EXPECT_EQ(animator->Speed(), 0.0f);
    const float frozen = animator->GetCurrentStateNormalizedTime();
    tw.Step(4);
    EXPECT_EQ(animator->GetCurrentStateNormalizedTime(), frozen);
}

TEST_F(AnimatorReferenceTest, CopyHasNoSpeedChangeOfItsSource) {
    Node* controls = ref->GetNode();
    // Moves the animator under the copied node, so that Instantiate duplicates both and the copy
    // has an animator of its own to refer to.
    animator->GetNode()->SetParent(controls);
    // Pausing before the copy is made puts a speed change in progress on the source, which the
    // copy must not take over.
    ref->Pause();
    Node* copy = tw->Instantiate(controls);
    auto* copied = copy->GetComponent<AnimatorReference>();
    EXPECT_EQ(copied->animator.Get(), copy->GetComponentInChildren<engine::Animator>());
    EXPECT_FALSE(copied->Paused());
    copied->Resume();  // must not stop the source's pause
    tw.Step(60);
    EXPECT_EQ(animator->Speed(), 0.0f);
    EXPECT_EQ(copied->animator->Speed(), 1.0f);
}

// ---- RendererReference ---------------------------------------------------------------------------

TEST(RendererReference, FindsAndRemembersTheNodesParts) {
    TestWorld tw;
    Node* node = tw->CreateNode("box");
    auto* ref = node->AddComponent<RendererReference>();
    // A failed lookup must not be remembered, because the renderer is added only after this call.
    EXPECT_EQ(ref->MeshRenderer(), nullptr);  // none yet: looked up again next time
    auto* filter = node->AddComponent<engine::MeshFilter>();
    auto* renderer = node->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(ref->MeshRenderer(), renderer);
    EXPECT_EQ(ref->MeshFilter(), filter);
    // The source has found its parts by now, so a copy that took over the remembered pointers
    // would return the source's renderer and filter.
    Node* copy = tw->Instantiate(node);
    auto* copied = copy->GetComponent<RendererReference>();
    EXPECT_EQ(copied->MeshRenderer(), copy->GetComponent<engine::MeshRenderer>());
    EXPECT_EQ(copied->MeshFilter(), copy->GetComponent<engine::MeshFilter>());
    // The remembered renderer is gone at once, and the reference has to answer null instead of
    // handing out a dangling pointer.
    tw->DestroyImmediate(renderer);
    EXPECT_EQ(ref->MeshRenderer(), nullptr);
}

}  // namespace

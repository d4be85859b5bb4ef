// Animator: triggers move between states (from any state or from one), a trigger waits while no
// transition takes it, exit times, playback speed (state and animator), the pose function's times,
// cross-fades, copies sharing one controller, and reset on re-enable.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "support/TestWorld.h"

using engine::Animator;
using engine::AnimatorController;
using engine::Node;

namespace {

// A worker-like machine: idle (default), run, paint from any state; "wave" only from idle, which
// returns to idle when it ends. Each pose puts the arm at x = 100 * state + normalised time.
std::shared_ptr<AnimatorController> WorkerController(float paintFade = 0.0f) {
    auto c = std::make_shared<AnimatorController>("worker");
    auto pose = [](float base) {
        return [base](Node& n, float normalized, float elapsed) {
            n.FindChild("arm")->SetLocalPosition({base + normalized, elapsed, 0});
        };
    };
    c->AddState("idle", 1.0f, pose(0));
    c->AddState("run", 1.0f, pose(100));
    c->AddState("paint", 1.0f, pose(200));
    c->AddState("wave", 0.5f, pose(300), false);
    c->AddAnyStateTransition("run", "run");
    c->AddAnyStateTransition("idle", "stop");
    c->AddAnyStateTransition("paint", "paint").duration = paintFade;
    c->AddTransition("idle", "wave", "wave");
    c->AddTransition("wave", "idle");  // no trigger: at the end of the wave
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    explicit AnimatorTest(float paintFade = 0.0f) : tw(0.25) {
        worker = tw->CreateNode("worker");
        arm = tw->CreateNode("arm", worker);
        animator = worker->AddComponent<Animator>();
        animator->SetController(WorkerController(paintFade));
        tw.Step();
    }
    float ArmX() const { return arm->LocalPosition().x; }

    TestWorld tw;
    Node* worker;
    Node* arm;
    Animator* animator;
};

struct TriggerCase {
    const char* name;
    std::vector<const char*> triggers;  // set before each frame: "" for none, "a+b" for two
    std::vector<const char*> states;    // state after each frame
};

class Triggers : public AnimatorTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(Triggers, EachFrameEndsInTheExpectedState) {
    const TriggerCase& c = GetParam();
    ASSERT_EQ(c.triggers.size(), c.states.size());
    for (std::size_t i = 0; i < c.triggers.size(); ++i) {
        std::string names = c.triggers[i];
        for (std::size_t at = 0; !names.empty() && at != std::string::npos;) {
            std::size_t plus = names.find('+', at);
            animator->SetTrigger(names.substr(at, plus == std::string::npos ? plus : plus - at));
            at = plus == std::string::npos ? plus : plus + 1;
        }
        tw.Step();
        EXPECT_EQ(animator->GetCurrentStateName(), c.states[i]) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Animator, Triggers,
    ::testing::Values(TriggerCase{"WorkerCycle", {"run", "stop", "paint", "stop"}, {"run", "idle", "paint", "idle"}},
                      TriggerCase{"NoTriggerStaysPut", {"", ""}, {"idle", "idle"}},
                      // wave is only taken from idle: set in run it waits, and fires once idle is reached.
                      TriggerCase{
                          "StateTriggerWaitsForItsState", {"run", "wave", "stop", ""}, {"run", "run", "idle", "wave"}},
                      // the wave (0.5 s, not looping) returns to idle at its end through its exit time.
                      TriggerCase{"ExitTimeReturns", {"wave", "", "", ""}, {"wave", "wave", "idle", "idle"}},
                      // two triggers in one frame: the first matching transition wins, the other waits a frame.
                      TriggerCase{"OneTransitionPerFrame", {"run+paint", "", ""}, {"run", "paint", "paint"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, TriggerStaysSetUntilUsedOrReset) {
    animator->SetTrigger("run");
    tw.Step();
    animator->SetTrigger("run");  // no transition from run to itself: the trigger is kept
    tw.Step();
    EXPECT_TRUE(animator->IsTriggerSet("run"));
    animator->ResetTrigger("run");
    EXPECT_FALSE(animator->IsTriggerSet("run"));
    animator->SetTrigger("wave");  // waits for idle
    animator->ResetTrigger("wave");
    animator->SetTrigger("stop");
    tw.Step(2);
    EXPECT_EQ(animator->GetCurrentStateName(), "idle");
}

TEST_F(AnimatorTest, UnknownTriggerIsReported) {
    engine::LogCapture log;
    animator->SetTrigger("jump");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[ANIMATOR] Trigger 'jump' does not exist on 'worker'."));
    EXPECT_FALSE(animator->IsTriggerSet("jump"));
}

struct SpeedCase {
    const char* name;
    float animatorSpeed;
    float stateSpeed;
    int frames;
    float normalized;
};

class Speed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(Speed, ScalesTheStatesTime) {
    const SpeedCase& c = GetParam();
    TestWorld tw(0.25);
    Node* worker = tw->CreateNode("worker");
    Node* arm = tw->CreateNode("arm", worker);
    auto controller = WorkerController();
    controller->GetState(controller->FindState("paint")).speed = c.stateSpeed;
    Animator* animator = worker->AddComponent<Animator>();
    animator->SetController(controller);
    animator->Play("paint");
    animator->SetSpeed(c.animatorSpeed);
    tw.Step(c.frames);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), c.normalized);
    // The pose function saw the same time: x = 200 + normalised, y = elapsed seconds.
    EXPECT_FLOAT_EQ(arm->LocalPosition().x, 200.0f + c.normalized);
    EXPECT_FLOAT_EQ(arm->LocalPosition().y, c.normalized * 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Animator, Speed,
                         ::testing::Values(SpeedCase{"Normal", 1, 1, 2, 0.5f}, SpeedCase{"Double", 2, 1, 2, 1.0f},
                                           SpeedCase{"TapBoost", 3, 1, 2, 1.5f}, SpeedCase{"Half", 0.5f, 1, 2, 0.25f},
                                           SpeedCase{"ZeroFreezes", 0, 1, 4, 0.0f},
                                           SpeedCase{"StateSpeedMultiplies", 2, 0.5f, 2, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, SpeedFollowsEachFrameAndTimeScaleZeroFreezes) {
    animator->Play("paint");
    animator->SetSpeed(2.0f);
    tw.Step();
    animator->SetSpeed(1.0f);
    tw.Step();
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0.75f);
    tw->Clock().SetTimeScale(0.0f);
    tw.Step(3);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0.75f);
}

TEST_F(AnimatorTest, LoopingStateCountsCyclesAndAStateThatDoesNotLoopHolds) {
    animator->Play("run");
    tw.Step(9);  // 2.25 s
    EXPECT_FLOAT_EQ(ArmX(), 102.25f);
    animator->Play("wave");
    tw.Step(1);
    EXPECT_FLOAT_EQ(ArmX(), 300.5f);  // 0.25 s of 0.5 s
}

class CrossFade : public AnimatorTest {
protected:
    CrossFade() : AnimatorTest(0.5f) {}
};

TEST_F(CrossFade, BlendsThePartsFromTheSourcePoseToTheTargetPose) {
    animator->SetTrigger("paint");
    tw.Step();
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentStateName(), "idle");
    EXPECT_EQ(animator->GetNextStateName(), "paint");
    tw.Step();
    // Half-way: idle would put the arm at 0.75, paint at 200.25.
    EXPECT_FLOAT_EQ(ArmX(), 0.5f * 0.75f + 0.5f * 200.25f);
    tw.Step();
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentStateName(), "paint");
    EXPECT_FLOAT_EQ(ArmX(), 200.5f);
    EXPECT_EQ(animator->GetNextStateName(), "");
}

TEST_F(CrossFade, ZeroSpeedHoldsTheFade) {
    animator->SetTrigger("paint");
    tw.Step();
    animator->SetSpeed(0.0f);
    tw.Step(4);
    EXPECT_TRUE(animator->IsInTransition());
}

TEST_F(AnimatorTest, CopiesShareTheControllerAndStartAfresh) {
    animator->SetTrigger("run");
    tw.Step();
    animator->SetSpeed(2.0f);
    Node* copy = tw->Instantiate(worker);
    Animator* copied = copy->GetComponent<Animator>();
    EXPECT_EQ(copied->Controller(), animator->Controller());
    EXPECT_EQ(copied->GetCurrentStateName(), "idle");
    EXPECT_FLOAT_EQ(copied->Speed(), 2.0f);
    copied->SetTrigger("paint");
    tw.Step();
    EXPECT_EQ(copied->GetCurrentStateName(), "paint");
    EXPECT_EQ(animator->GetCurrentStateName(), "run");
    tw.Step();
    EXPECT_FLOAT_EQ(copy->FindChild("arm")->LocalPosition().x, 200.5f);  // its own arm, at speed 2
}

TEST_F(AnimatorTest, ReenabledNodeStartsInTheDefaultState) {
    animator->SetTrigger("paint");
    tw.Step();
    worker->SetActive(false);
    worker->SetActive(true);
    EXPECT_EQ(animator->GetCurrentStateName(), "idle");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0.0f);
}

TEST(AnimatorWithoutController, DoesNothing) {
    TestWorld tw;
    engine::LogCapture log;
    Animator* animator = tw->CreateNode("a")->AddComponent<Animator>();
    tw.Step(2);
    animator->SetTrigger("run");
    EXPECT_EQ(animator->GetCurrentStateName(), "");
    EXPECT_FALSE(animator->IsInTransition());
}

TEST(AnimatorControllerBuild, ListsItsClipsOnceAndReportsUnknownStates) {
    engine::LogCapture log;
    AnimatorController c("rig");
    auto walk = engine::AnimationClip::Make("walk", 0.8f, engine::WrapMode::Loop);
    auto wave = engine::AnimationClip::Make("wave", 0.5f);
    c.AddState("walk", walk);
    c.AddState("walkFast", walk);
    c.AddClip(wave);
    c.AddClip(walk);
    ASSERT_EQ(c.AnimationClips().size(), 2u);
    EXPECT_EQ(c.AnimationClips()[0]->Name(), "walk");
    EXPECT_EQ(c.AnimationClips()[1]->Name(), "wave");
    EXPECT_FLOAT_EQ(c.GetState(0).length, 0.8f);
    EXPECT_TRUE(c.GetState(0).loop);
    c.AddTransition("walk", "fly", "go");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ANIMATOR] Controller 'rig' has no state 'fly'."));
}

}  // namespace

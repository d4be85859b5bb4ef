// Tap and money effects: the tap's boost, pulse and ring in front of the camera, the money label's
// text, growth, fade and switch-off on real time, pool reuse, and PopIn's own animation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HudFixture.h"
#include "engine/Vector.h"
#include "ui/FadeOutEffect.h"
#include "ui/PopIn.h"
#include "ui/SwitchOff.h"

namespace {

using hudtest::HudFixture;

// Effects are triggered through the tap event, the money effect call or a component's own methods,
// and the tests then step frames and read scale, colour, position and activity. Tap rings and
// money labels come from pools: a member switches itself off when it is done, and the next request
// takes it again, so a pool grows only when its members are all busy. The money label and PopIn
// run on real time and carry on while the game is stopped, whereas SwitchOff counts game time and
// stops with it. The later fixtures build small worlds of their own without the whole display.
class EffectsTest : public HudFixture {
protected:
    EffectsTest() {
        BuildScene(4);
        StartPlay();
        // Comes last, so pulses and clicks from building the scene and starting play are not
        // counted against the effects.
        ResetCounts();
    }
    // Counts members in use, as opposed to the pool's size, which also includes spare ones. Empty
    // references are skipped.
    int ActiveMembers(const TransformExtensions::Pool<engine::Node>& pool) const {
        int n = 0;
        for (const auto& m : pool)
            if (m && m->ActiveSelf()) ++n;
        return n;
    }
};

TEST_F(EffectsTest, ATapBoostsPulsesAndShowsARingOneUnitAlongItsRay) {
    const glm::vec2 tap(300.0f, 900.0f);
    // Raises the event directly with a screen position, so no touch has to be simulated.
    input->onTap(tap);
    EXPECT_FLOAT_EQ(player().speedMultiplier, 3.0f);
    EXPECT_EQ(Pulses(), 1);
    ASSERT_EQ(hud->tapEffectPool.size(), 1u);
    engine::Node* ring = hud->tapEffectPool[0].Get();
    ASSERT_TRUE(ring->ActiveSelf());
    const engine::Ray ray = camera->ScreenPointToRay(tap);
    // The ray's direction has length one, so adding it once to the origin gives the point one unit
    // ahead.
    EXPECT_TRUE(engine::Vector::Approximately(ring->Position(), ray.origin + ray.direction));
    const glm::vec3 toCamera = engine::Vector::Normalize(camera->GetNode()->Position() - ring->Position());
    // Both vectors have length one, so their dot product reaches 1 only when they point the same
    // way.
    EXPECT_NEAR(glm::dot(ring->Forward(), toCamera), 1.0f, 1e-4f) << "it faces the camera";
    EXPECT_EQ(ring->LocalScale(), glm::vec3(0.1f));
}

TEST_F(EffectsTest, TapRingsSwitchOffAndAreReused) {
    input->onTap({100.0f, 100.0f});
    input->onTap({200.0f, 200.0f});
    EXPECT_EQ(hud->tapEffectPool.size(), 2u) << "two at once need two";
    // Long enough for both rings to switch themselves off; the pool keeps them as spares.
    StepSeconds(0.6);
    EXPECT_EQ(ActiveMembers(hud->tapEffectPool), 0);
    input->onTap({300.0f, 300.0f});
    EXPECT_EQ(hud->tapEffectPool.size(), 2u) << "a spare one is reused";
    EXPECT_EQ(ActiveMembers(hud->tapEffectPool), 1);
}

TEST_F(EffectsTest, MoneyLabelGrowsFadesAndSwitchesOffOnRealTime) {
    // With game time stopped, any growth or fading seen below has to come from real time.
    engine::Time::SetTimeScale(0.0f);
    hud->MoneyEffect({540.0f, 960.0f}, 16.0f);
    ASSERT_EQ(hud->clickPool.size(), 1u);
    engine::Node* label = hud->clickPool[0].Get();
    auto* effect = label->GetComponent<FadeOutEffect>();
    EXPECT_EQ(TextOf(effect->text), "+16");
    EXPECT_LT(label->LocalScale().x, 0.05f) << "starts from nothing";
    EXPECT_FLOAT_EQ(effect->image->Color().a, 1.0f);
    EXPECT_FLOAT_EQ(effect->text->Color().a, 1.0f);
    // The tolerance leaves room for the label's drift, which stays within 2.5 on each axis.
    EXPECT_NEAR(label->Position().x, 540.0f, 3.0f);
    EXPECT_NEAR(label->Position().y, 960.0f, 3.0f);

    // The checks fall at 0.4, 0.85, 1.25 and 1.75 s after the start: growing, full size with the
    // fade just begun, partly faded, and switched off.
    StepSeconds(0.4);
    const float half = label->LocalScale().x;
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 1.0f);
    StepSeconds(0.45);
    EXPECT_FLOAT_EQ(label->LocalScale().x, 1.0f) << "full size after the grow phase";
    EXPECT_GT(effect->text->Color().a, 0.7f) << "the fade has just begun";
    StepSeconds(0.4);
    EXPECT_LT(effect->image->Color().a, 0.7f);
    EXPECT_GT(effect->image->Color().a, 0.0f);
    StepSeconds(0.5);
    EXPECT_FALSE(label->ActiveSelf()) << "switched off after two phases";

    // The reused label was left faded and inactive, so it has to be switched on and given its new
    // text.
    hud->MoneyEffect({100.0f, 100.0f}, 26.0f);
    EXPECT_EQ(hud->clickPool.size(), 1u) << "the next one reuses the member";
    EXPECT_TRUE(label->ActiveSelf());
    EXPECT_EQ(TextOf(effect->text), "+26");
}

TEST_F(EffectsTest, TwoPaymentsInOneFrameShowTwoLabelsWithTheirOwnDrift) {
    hud->MoneyEffect({300.0f, 800.0f}, 16.0f);
    hud->MoneyEffect({700.0f, 800.0f}, 16.0f);
    // The first label is still active when the second is requested, so it cannot be reused and the
    // pool grows to two.
    ASSERT_EQ(hud->clickPool.size(), 2u);
    const glm::vec2 a = hud->clickPool[0]->GetComponent<FadeOutEffect>()->Drift();
    const glm::vec2 b = hud->clickPool[1]->GetComponent<FadeOutEffect>()->Drift();
    EXPECT_NE(a, b);
    for (glm::vec2 d : {a, b}) {
        EXPECT_LE(std::fabs(d.x), 2.5f);
        EXPECT_LE(std::fabs(d.y), 2.5f);
    }
}

// Rounding to seven digits turns 1234.5678 into 1234.568 and hides the small error in 0.1f.
// 1234567 just fits and stays plain, while the eight digits of 12345678 do not and switch to
// exponent form, 1.234568E+07.
TEST(FadeOutEffectLabel, SevenSignificantDigitsWithoutTrailingZeros) {
    const struct {
        float amount;
        const char* text;
    } cases[] = {{16.0f, "+16"},
                 {26.0f, "+26"},
                 {16.5f, "+16.5"},
                 {0.1f, "+0.1"},
                 {1234567.0f, "+1234567"},
                 {1234.5678f, "+1234.568"},
                 {12345678.0f, "+1.234568E+07"},
                 {0.0f, "+0"}};
    for (const auto& c : cases) EXPECT_EQ(FadeOutEffect::Label(c.amount), c.text) << c.amount;
}

// PopIn on its own node.
class PopInTest : public ::testing::Test {
protected:
    PopInTest() {
        hudtest::ResetGlobals();
        tw.Build([&](engine::World& w) { popIn = w.CreateNode("PopIn")->AddComponent<PopIn>(); });
        // Half a second is 30 frames, the figure behind the step counts in the tests below.
        popIn->time = 0.5f;
    }
    ~PopInTest() override { hudtest::ResetGlobals(); }
    float Scale() const { return popIn->GetNode()->LocalScale().x; }

    engine::LogCapture log;
    TestWorld tw;
    PopIn* popIn = nullptr;
};

TEST_F(PopInTest, OpensAndClosesOnRealTimeWhileTheGameIsStopped) {
    engine::Time::SetTimeScale(0.0f);
    popIn->Open();
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    // 15 of 30 frames is half the run, and the default curve gives about half the scale there. The
    // 20 that follow pass the end, so the scale must settle at exactly 1.
    tw.Step(15);
    EXPECT_NEAR(Scale(), 0.5f, 0.05f);
    tw.Step(20);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(popIn->IsPlaying());
    popIn->Close();
    tw.Step(40);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_TRUE(popIn->GetNode()->ActiveSelf()) << "closing only scales it away";
}

TEST_F(PopInTest, CloseDuringAnOpeningJumpsToFullAndShrinksFromThere) {
    popIn->Open();
    // A third of the way in, the scale is well below 1, so the jump to full size on closing can be
    // told apart from shrinking from the current scale.
    tw.Step(10);
    ASSERT_LT(Scale(), 0.9f);
    popIn->Close();
    // Back to full size; the run's first step (this frame's share) already starts the shrink.
    EXPECT_NEAR(Scale(), 1.0f, 1.0f / 30.0f + 1e-5f);
    tw.Step(3);
    EXPECT_LT(Scale(), 1.0f);
    tw.Step(40);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

TEST_F(PopInTest, AnOvershootingCurveHoldsFullScale) {
    // The curve peaks at 1.4 halfway and ends at 1. The scale is sampled on every frame because
    // the final value alone would not reveal an overshoot.
    popIn->anim_curve = engine::Curve({{0.0f, 0.0f}, {0.5f, 1.4f}, {1.0f, 1.0f}});
    popIn->Open();
    float largest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        tw.Step();
        largest = std::max(largest, Scale());
    }
    EXPECT_FLOAT_EQ(largest, 1.0f);
}

// SwitchOff: a fresh count on every activation, on game time.
class SwitchOffTest : public PopInTest {
protected:
    SwitchOffTest() {
        // Adds a second node to the world the base fixture has already built; its count starts as
        // it becomes active.
        tw.Build([&](engine::World& w) { off = w.CreateNode("Effect")->AddComponent<SwitchOff>(); });
    }
    SwitchOff* off = nullptr;
};

TEST_F(SwitchOffTest, ReactivatingRestartsTheCount) {
    engine::Node* node = off->GetNode();
    // Half a second is used up before the restart. If the count carried on, the node would go off
    // about 30 frames into the next 59; with a fresh count it lasts until the two frames after
    // them.
    tw.Step(30);
    node->SetActive(false);
    node->SetActive(true);
    tw.Step(59);
    EXPECT_TRUE(node->ActiveSelf()) << "a full second after the second activation";
    tw.Step(2);
    EXPECT_FALSE(node->ActiveSelf());
}

TEST_F(SwitchOffTest, NeverSwitchesOffWhileTheGameIsStopped) {
    engine::Time::SetTimeScale(0.0f);
    // Five seconds of real time pass here but no game time, so the count does not advance.
    tw.Step(300);
    EXPECT_TRUE(off->GetNode()->ActiveSelf());
}

}  // namespace

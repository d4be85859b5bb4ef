// LoadingdAnimationManager: covering and revealing with their callbacks, a movement interrupted by
// another, the one instance that survives scene loads, and scaled time.
#include <gtest/gtest.h>

#include <vector>

#include "HudFixture.h"
#include "content/LoadingCover.h"
#include "engine/ui/UiRect.h"

namespace {

// Drives the loading cover through its static StartLoading and CloseLoading calls and reads the
// result back from the two panels, the balloon's scale and the image's colour. ExpectCovered and
// ExpectRevealed define the two end states that movements are checked against. The timing tests
// step to just short of a movement's length, check that its callback has not run, then step just
// past it, counting 60 steps to a second. ResetGlobals runs on both sides of a test because the
// cover is reached through class-level state.
class LoadingTest : public ::testing::Test {
protected:
    LoadingTest() {
        hudtest::ResetGlobals();
        tw.Build([&](engine::World& w) { cover = BuildLoadingCover(w); });
        // The content's cover with a plain curve, so the movements' timing is easy to read.
        cover->anim_curve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        // Outside the Build callback, w is the member again and not the world. It holds the left
        // panel's width, which is how far that panel stands from its revealed place when covered.
        w = cover->c_Sx->SizeDelta().x;
    }
    ~LoadingTest() override {
        tw->Clear();
        hudtest::ResetGlobals();
    }
    static void ExpectNear(glm::vec2 a, glm::vec2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }
    // The panels move in from opposite sides, so the right one is displaced by its own width in
    // the negative direction. Scale and colour are compared exactly, so a movement must end on its
    // targets and not merely near them.
    void ExpectCovered() {
        ExpectNear(cover->c_Sx->AnchoredPosition(), {w, 0.0f});
        ExpectNear(cover->c_Dx->AnchoredPosition(), {-cover->c_Dx->SizeDelta().x, 0.0f});
        EXPECT_EQ(cover->baloon->GetNode()->LocalScale(), glm::vec3(1.0f, 1.0f, 0.0f));
        EXPECT_EQ(cover->i->Color(), cover->a);
    }
    void ExpectRevealed() {
        ExpectNear(cover->c_Sx->AnchoredPosition(), {0.0f, 0.0f});
        ExpectNear(cover->c_Dx->AnchoredPosition(), {0.0f, 0.0f});
        EXPECT_EQ(cover->baloon->GetNode()->LocalScale(), glm::vec3(0.0f));
        EXPECT_EQ(cover->i->Color(), cover->b);
    }

    engine::LogCapture log;
    TestWorld tw;
    LoadingdAnimationManager* cover = nullptr;
    float w = 0.0f;
};

TEST_F(LoadingTest, TheSceneStartsCoveredAndRevealsInOneAndAHalfSeconds) {
    ExpectCovered();
    int called = 0;
    LoadingdAnimationManager::CloseLoading([&] { ++called; });
    tw.Step(30);
    EXPECT_GT(cover->c_Sx->AnchoredPosition().x, 0.0f) << "still on its way";
    // 30 + 58 = 88 frames are about 1.47 s, just under the 1.5 s; the next four reach frame 92,
    // about 1.53 s.
    tw.Step(58);
    EXPECT_EQ(called, 0);
    tw.Step(4);
    EXPECT_EQ(called, 1);
    ExpectRevealed();
}

TEST_F(LoadingTest, CoveringTakesTwoSecondsAndEndsExactlyOnTheTargets) {
    LoadingdAnimationManager::CloseLoading();
    // The reveal needs 90 frames, so after 100 the cover below starts from a finished state and
    // interrupts nothing.
    tw.Step(100);
    int called = 0;
    LoadingdAnimationManager::StartLoading([&] { ++called; });
    tw.Step(118);
    EXPECT_EQ(called, 0);
    tw.Step(4);
    EXPECT_EQ(called, 1);
    ExpectCovered();
}

TEST_F(LoadingTest, ASecondRevealStopsTheFirstAndRunsItsFullTime) {
    LoadingdAnimationManager::CloseLoading();
    tw.Step(30);
    const float halfway = cover->c_Sx->AnchoredPosition().x;
    ASSERT_GT(halfway, 0.0f);
    ASSERT_LT(halfway, w);
    int called = 0;
    LoadingdAnimationManager::CloseLoading([&] { ++called; });
    EXPECT_NEAR(cover->c_Sx->AnchoredPosition().x, halfway, halfway * 0.02f) << "it goes on from where it stands";
    // The first reveal would have ended at its frame 90, and this step takes it to 30 + 88 = 118.
    // A callback still tied to the first call's clock would therefore have run by now.
    tw.Step(88);
    EXPECT_EQ(called, 0) << "a full 1.5 seconds from the second call";
    tw.Step(4);
    EXPECT_EQ(called, 1);
    ExpectRevealed();
}

TEST_F(LoadingTest, RevealingDuringACoverCallsTheCoversActionAtOnce) {
    LoadingdAnimationManager::CloseLoading();
    tw.Step(100);
    std::vector<const char*> calls;
    LoadingdAnimationManager::StartLoading([&] { calls.push_back("start"); });
    tw.Step(20);
    LoadingdAnimationManager::CloseLoading([&] { calls.push_back("close"); });
    // Checked without a step in between, so the interrupted cover's action must run inside the
    // CloseLoading call itself.
    ASSERT_EQ(calls, std::vector<const char*>{"start"});
    tw.Step(100);
    EXPECT_EQ(calls, (std::vector<const char*>{"start", "close"}));
    ExpectRevealed();
}

TEST_F(LoadingTest, StandsStillWhileTheGameIsStopped) {
    engine::Time::SetTimeScale(0.0f);
    int called = 0;
    LoadingdAnimationManager::CloseLoading([&] { ++called; });
    tw.Step(300);
    EXPECT_EQ(called, 0);
    ExpectCovered();
}

TEST_F(LoadingTest, OneCoverLivesOnAcrossSceneLoads) {
    int builds = 0;
    tw->RegisterScene(0, [&](engine::World& world) {
        ++builds;
        BuildLoadingCover(world);
    });
    LoadingdAnimationManager::CloseLoading();
    tw.Step(30);
    const float x = cover->c_Sx->AnchoredPosition().x;
    tw->LoadScene(0);
    tw.Step();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(LoadingdAnimationManager::Singleton(), cover) << "the later scene's cover removed itself";
    tw.Step();
    // Counting the roots by name catches a second cover that stays in the scene even though
    // Singleton() still gives the first.
    int covers = 0;
    for (int r = 0; r < tw->RootCount(); ++r)
        if (tw->Root(r)->Name() == "LoadingCanvas") ++covers;
    EXPECT_EQ(covers, 1);
    EXPECT_LT(cover->c_Sx->AnchoredPosition().x, x) << "the reveal went on through the load";
}

// Uses no fixture, since LoadingTest would build a cover. 200 frames outlast both the 90 of a
// reveal and the 120 of a cover, so a delayed call would show too.
TEST(LoadingWithout, ActionsAreNeverCalledWithoutAnInstance) {
    TestWorld tw;
    int called = 0;
    LoadingdAnimationManager::CloseLoading([&] { ++called; });
    LoadingdAnimationManager::StartLoading([&] { ++called; });
    tw.Step(200);
    EXPECT_EQ(called, 0);
}

}  // namespace

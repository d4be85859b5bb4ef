// CanvasCoreManager, the flow: the level-up offer and its collection, the goal bar's queue of steps,
// the tap-to-start prompt, the next-building panel with the white fade and the reload, the pause
// toggle with its pop-ins, and the camera switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/Quat.h"
#include "game/UpgradeProgress.h"
#include "ui/PopIn.h"

namespace {

using hudtest::HudFixture;

// Drives the heads-up display through its longer interactions and checks the state after each
// stage. A four-section scene is built for each test; most then store progress, start play, press
// buttons or change the score, and step the clock by frames or seconds before reading nodes, fills
// and counters. Stored progress has to be written before play starts, and counters are reset after
// the set-up so that only the tested action is counted. Where an animation must ignore the game
// clock, the time scale is set to zero.
class HudFlowTest : public HudFixture {
protected:
    HudFlowTest() { BuildScene(4); }
};

// Collecting at player level L pays the bonus the panel showed and starts the bar again.
TEST_F(HudFlowTest, CollectingAtLevelLPaysItsBonusAndRaisesTheLevel) {
    for (int level : {1, 3, 7, 20}) {
        tw->Clear();
        BuildScene(4);
        StoreProgress(500.0f, 1, 1, 1, level, 1.0f);
        StartPlay();
        ResetCounts();
        ASSERT_TRUE(hud->levelUpBtn->ActiveSelf()) << level;
        ButtonOf("btn_levelUp")->Press();
        EXPECT_TRUE(Find("pnl_levelUp")->ActiveSelf()) << level;
        EXPECT_EQ(Pulses(), 1);
        EXPECT_EQ(Clicks(), 1) << "opening the panel clicks";
        const float bonus = UpgradeProgress::MoneyBonus(level);
        EXPECT_EQ(TextOf(Get<engine::Text>("txt_bonus")), UpgradeProgress::MoneyToString(bonus));

        ButtonOf("btn_collect")->Press();
        EXPECT_FLOAT_EQ(player().Money(), 500.0f + bonus) << level;
        EXPECT_EQ(player().PlayerLevel(), level + 1);
        EXPECT_FLOAT_EQ(player().XP(), 1.0f / (2.0f * static_cast<float>(level + 1)));
        EXPECT_EQ(TextOf(hud->playerLevelText), "level " + std::to_string(level + 1));
        EXPECT_FLOAT_EQ(hud->goalBar->FillAmount(), player().XP()) << "the bar restarts from the bonus's experience";
        EXPECT_FALSE(hud->levelUpBtn->ActiveSelf());
        EXPECT_FALSE(Find("pnl_levelUp")->ActiveSelf());
        EXPECT_TRUE(Find("MoneyRain")->ActiveSelf());
        EXPECT_EQ(Pulses(), 2);
        // Collecting hides the panel directly, without a click; the one sound it adds is its chime.
        EXPECT_EQ(Clicks(), 2) << "the collect chime, and no click";
    }
}

// Calls the handler directly instead of pressing the button, which shows that LevelUp checks the
// experience itself: 0.99 is refused without panel, pulse or click.
TEST_F(HudFlowTest, LevelUpWithoutFullExperienceDoesNothing) {
    StoreProgress(500.0f, 1, 1, 1, 2, 0.99f);
    StartPlay();
    ResetCounts();
    hud->LevelUp();
    EXPECT_FALSE(Find("pnl_levelUp")->ActiveSelf());
    EXPECT_EQ(Pulses(), 0);
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(HudFlowTest, MoneyRainSwitchesItselfOffAndReusesItsCoins) {
    engine::Node* rain = Find("MoneyRain");
    rain->SetActive(true);
    const int coins = rain->ChildCount();
    EXPECT_GT(coins, 1);
    // With the game clock stopped, the rain can only end if it counts real time.
    engine::Time::SetTimeScale(0.0f);  // real time
    StepSeconds(3.0);
    EXPECT_FALSE(rain->ActiveSelf());
    rain->SetActive(true);
    // Equal child counts after the second activation show that the coins are created once and then
    // reused.
    EXPECT_EQ(rain->ChildCount(), coins);
}

// The goal bar: steps toward the score fill, 0.1 s each, queued behind a running one.
TEST_F(HudFlowTest, QueuedGoalBarStepsPlayOneAfterAnother) {
    StartPlay();
    player().SetScore(100);  // 0.1
    player().SetScore(300);  // 0.3, queued behind the first
    // The queue holds only the waiting steps. The first one is already running and has left it, so
    // two requests give a size of 1.
    EXPECT_EQ(hud->goalBarQueue.size(), 1u);
    // Frames last 1/60 s, so three of them are 0.05 s, half of the first step. Five more make 0.13
    // s, inside the second step, and the last ten pass its end at 0.2 s.
    tw.Step(3);
    EXPECT_GT(hud->goalBar->FillAmount(), 0.0f);
    EXPECT_LE(hud->goalBar->FillAmount(), 0.1f + 1e-6f) << "the first step goes no further than its own target";
    tw.Step(5);
    EXPECT_GT(hud->goalBar->FillAmount(), 0.1f) << "the second starts where the first ended";
    tw.Step(10);
    EXPECT_FLOAT_EQ(hud->goalBar->FillAmount(), 0.3f);
    EXPECT_TRUE(hud->goalBarQueue.empty());
    EXPECT_FLOAT_EQ(hud->goalBarTarget, 0.3f);
}

// A step to zero sets the fill without an animation, and it does not start the step after it. That
// one stays queued until another score change sets the queue going again.
TEST_F(HudFlowTest, AStepToZeroEmptiesAtOnceAndTheNextWaitsForAnother) {
    StartPlay();
    player().SetScore(500);
    tw.Step(10);
    ASSERT_FLOAT_EQ(hud->goalBar->FillAmount(), 0.5f);
    player().SetScore(800);  // runs
    player().SetScore(0);    // queued: empties when its turn comes
    player().SetScore(200);  // queued behind it
    // Ten frames are about 0.17 s: the run to 0.8 ends after 0.1 s, then the queued zero takes its
    // turn and empties the bar.
    tw.Step(10);
    EXPECT_FLOAT_EQ(hud->goalBar->FillAmount(), 0.0f);
    EXPECT_EQ(hud->goalBarQueue.size(), 1u) << "the step behind the empty one waits";
    player().SetScore(400);  // a new request starts the waiting one, then its own follows
    std::vector<float> fills;
    // Twenty frames are 0.33 s, enough for the two steps of 0.1 s each. The fill is sampled every
    // frame so that a drop or a skipped target would show.
    for (int i = 0; i < 20; ++i) {
        tw.Step();
        fills.push_back(hud->goalBar->FillAmount());
    }
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end())) << "from 0 up to 0.2, then on to 0.4";
    // The search compares floats exactly, so the step has to end on its target itself and not
    // merely near it.
    EXPECT_NE(std::find(fills.begin(), fills.end(), 0.2f), fills.end()) << "the waiting step reached its target";
    EXPECT_FLOAT_EQ(fills.back(), 0.4f);
}

TEST_F(HudFlowTest, TapToStartShowsAndHidesThePrompt) {
    hud->SetTapToStart(true);
    EXPECT_TRUE(Find("img_tapToStart")->ActiveSelf());
    hud->SetTapToStart(false);
    EXPECT_FALSE(Find("img_tapToStart")->ActiveSelf());
}

TEST_F(HudFlowTest, WhiteCoverFadesInOverOneSecondAtStart) {
    StartPlay();
    engine::UiImage* white = Get<engine::UiImage>("img_whiteFade");
    EXPECT_NEAR(white->Color().a, 1.0f, 0.02f);
    StepSeconds(0.5);
    EXPECT_NEAR(white->Color().a, 0.5f, 0.05f);
    // The two waits add up to 1.05 s, just beyond the one-second fade, so the alpha must have
    // reached exactly 0.
    StepSeconds(0.55);
    EXPECT_FLOAT_EQ(white->Color().a, 0.0f);
}

TEST_F(HudFlowTest, GameOverOffersTheNextBuildingWithOneReloadListener) {
    for (bool win : {true, false}) {
        // Closes the panels left from the previous outcome. This has to come before ResetCounts,
        // because opening with an empty name clicks too.
        hud->OpenPanel("");
        ResetCounts();
        hud->GameOver(win);
        // The second call would add a second reload listener if the first were not replaced. Each
        // call still plays its own click, hence the two clicks below.
        hud->GameOver(win);
        EXPECT_TRUE(Find("pnl_nextBuilding")->ActiveSelf()) << win;
        EXPECT_EQ(hud->btnNextBuilding->onClick.ListenerCount(), 1) << win;
        EXPECT_EQ(Clicks(), 2);
    }
}

TEST_F(HudFlowTest, NextBuildingFadesToWhiteThenReloadsTheScene) {
    bool reloaded = false;
    tw->RegisterScene(0, [&](engine::World&) { reloaded = true; });
    StartPlay();
    // Waits out the one-second fade at the start of play; otherwise the alpha read later could
    // belong to that fade and not to the one the button starts.
    StepSeconds(1.1);
    hud->GameOver(true);
    ButtonOf("btn_nextBuilding")->Press();
    EXPECT_FALSE(Find("btn_nextBuilding")->ActiveSelf()) << "hidden at once, so it cannot be pressed twice";
    StepSeconds(0.5);
    ASSERT_FALSE(reloaded);
    EXPECT_NEAR(Get<engine::UiImage>("img_whiteFade")->Color().a, 0.5f, 0.05f);
    // Brings the time since the press to 1.1 s. The reload must come after the full fade, not at
    // the halfway point checked above.
    StepSeconds(0.6);
    EXPECT_TRUE(reloaded);
}

// The pause button: a toggle with pop-ins opening from the first, closing from the last to the second.
class PauseToggleTest : public HudFlowTest {
protected:
    // Frames in which each pop-in was seen playing (its first frame), -1 when never.
    std::vector<int> WatchStarts(int frames) {
        std::vector<int> started(hud->popIns.size(), -1);
        // Samples before stepping, so frame 0 catches a pop-in started by the press itself. With
        // 120 frames this makes 121 samples over two seconds.
        for (int f = 0; f <= frames; ++f) {
            for (std::size_t i = 0; i < hud->popIns.size(); ++i)
                if (started[i] < 0 && hud->popIns[i]->IsPlaying()) started[i] = f;
            tw.Step();
        }
        return started;
    }
};

TEST_F(PauseToggleTest, OpensInOrderThenClosesFromTheLastWithOneClickEach) {
    for (float scale : {1.0f, 0.0f}) {  // pop-ins run in real time, so a stopped game changes nothing
        engine::Time::SetTimeScale(scale);
        ResetCounts();
        ButtonOf("btn_pause")->Press();
        EXPECT_TRUE(Find("pnl_pause")->ActiveSelf());
        EXPECT_EQ(Pulses(), 1);
        EXPECT_EQ(Clicks(), 1);
        std::vector<int> opening = WatchStarts(120);
        ASSERT_EQ(opening.size(), 6u);
        // The comparison is strict: two pop-ins starting in the same frame would fail, as would
        // one that never starts and keeps its -1.
        for (std::size_t i = 1; i < opening.size(); ++i)
            EXPECT_GT(opening[i], opening[i - 1]) << "pop-in " << i << " opens after " << i - 1;
        for (const auto& p : hud->popIns) EXPECT_FLOAT_EQ(p->GetNode()->LocalScale().x, 1.0f);

        ResetCounts();
        ButtonOf("btn_pause")->Press();
        EXPECT_EQ(Pulses(), 1);
        EXPECT_EQ(Clicks(), 0) << "the click comes when the panel hides";
        std::vector<int> closing = WatchStarts(120);
        EXPECT_EQ(closing[0], -1) << "the first element gets no closing animation";
        // Pop-in 0 is left out because it does not close with an animation. With six pop-ins the
        // pairs compared are 1-2, 2-3, 3-4 and 4-5, the higher index starting earlier each time.
        for (std::size_t i = 1; i + 1 < closing.size(); ++i)
            EXPECT_GT(closing[i], closing[i + 1]) << "pop-in " << i << " closes after " << i + 1;
        EXPECT_FALSE(Find("pnl_pause")->ActiveSelf());
        EXPECT_EQ(Clicks(), 1);
        EXPECT_FALSE(CanvasManager::PanelOpen());
    }
}

// With a panel already open, the pause request counts as closing. The two seconds give staggered
// pop-ins time to finish, so a panel that is hidden late is still caught.
TEST_F(PauseToggleTest, PauseWithAnotherPanelOpenClosesEverything) {
    hud->OpenPanel("pnl_levelUp");
    hud->OpenPanels("pnl_pause");
    StepSeconds(2.0);
    EXPECT_FALSE(Find("pnl_levelUp")->ActiveSelf());
    EXPECT_FALSE(Find("pnl_pause")->ActiveSelf());
}

// Once offered, the next-building panel is the way on: the pause toggle, a close sequence that was
// already running and other panels' requests all leave it shown until its button is pressed.
struct OfferCase {
    const char* what;
    bool pauseOpenFirst;  // the pause panel is open and its close begins just before the offer
    bool pressPauseAfter;
};
void PrintTo(const OfferCase& c, std::ostream* out) { *out << c.what; }
class NextBuildingStaysTest : public PauseToggleTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(NextBuildingStaysTest, UntilItsButtonIsPressed) {
    const OfferCase& c = GetParam();
    bool reloaded = false;
    tw->RegisterScene(0, [&](engine::World&) { reloaded = true; });
    StartPlay();
    if (c.pauseOpenFirst) {
        ButtonOf("btn_pause")->Press();
        StepSeconds(2.0);
        ASSERT_TRUE(Find("pnl_pause")->ActiveSelf());
        ButtonOf("btn_pause")->Press();  // the pop-ins start closing
        tw.Step(3);
    }
    hud->GameOver(true);
    if (c.pressPauseAfter) {
        ButtonOf("btn_pause")->Press();
        tw.Step(2);
        ButtonOf("btn_pause")->Press();
    }
    hud->OpenPanels("pnl_levelUp");
    StepSeconds(2.0);
    EXPECT_TRUE(Find("pnl_nextBuilding")->ActiveSelf());
    EXPECT_FALSE(Find("pnl_pause")->ActiveSelf());
    EXPECT_FALSE(Find("pnl_levelUp")->ActiveSelf());
    ASSERT_TRUE(Find("btn_nextBuilding")->ActiveInHierarchy());
    ButtonOf("btn_nextBuilding")->Press();
    StepSeconds(1.2);
    EXPECT_TRUE(reloaded);
}

INSTANTIATE_TEST_SUITE_P(Paths, NextBuildingStaysTest,
                         ::testing::Values(OfferCase{"PausePressedOnTheOffer", false, true},
                                           OfferCase{"PauseClosingAsTheOfferComes", true, false},
                                           OfferCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// A close sequence hides what was open when it began; a panel opened meanwhile stays.
TEST_F(PauseToggleTest, ClosingHidesOnlyWhatWasOpenWhenItBegan) {
    ButtonOf("btn_pause")->Press();
    StepSeconds(2.0);
    ButtonOf("btn_pause")->Press();
    tw.Step(2);
    hud->CanvasManager::OpenPanel("pnl_levelUp");  // directly, as a request from elsewhere would
    Find("pnl_pause")->SetActive(true);
    StepSeconds(2.0);
    EXPECT_FALSE(Find("pnl_pause")->ActiveSelf());
    EXPECT_TRUE(Find("pnl_levelUp")->ActiveSelf());
}

// Panel lookup ignores case and a left-out prefix, but the toggle answers only to the exact name
// "pnl_pause". Other spellings show the panel and, when repeated, leave it open.
TEST_F(PauseToggleTest, OtherSpellingsGoStraightToTheBaseWithoutPopIns) {
    // A scale of 0.5 is neither the opened 1 nor the closed 0, so any pop-in that ran would leave
    // a visible change.
    for (const auto& p : hud->popIns) p->GetNode()->SetLocalScale(glm::vec3(0.5f));
    hud->OpenPanels("pause");
    EXPECT_TRUE(Find("pnl_pause")->ActiveSelf());
    hud->OpenPanels("Pnl_Pause");
    EXPECT_TRUE(Find("pnl_pause")->ActiveSelf()) << "no toggle";
    tw.Step(30);
    for (const auto& p : hud->popIns) {
        EXPECT_FALSE(p->IsPlaying());
        EXPECT_FLOAT_EQ(p->GetNode()->LocalScale().x, 0.5f);
    }
}

TEST_F(HudFlowTest, CamChangeSelectsThePlacementByIndex) {
    hud->rotation_1 = engine::Quat::Euler({10.0f, 0.0f, 0.0f});
    hud->position_1 = {1.0f, 2.0f, 3.0f};
    hud->rotation_2 = engine::Quat::Euler({0.0f, 45.0f, 0.0f});
    hud->position_2 = {-4.0f, 5.0f, -6.0f};
    // Zero and negative indexes select the first placement, and every positive one the second; -3
    // and 7 check that the index is not limited to 0 and 1.
    const struct {
        int i;
        bool first;
    } cases[] = {{0, true}, {-3, true}, {1, false}, {7, false}};
    for (const auto& c : cases) {
        hud->CamChange(c.i);
        EXPECT_EQ(camera->GetNode()->LocalPosition(), c.first ? hud->position_1 : hud->position_2) << c.i;
        const glm::quat q = camera->GetNode()->LocalRotation();
        const glm::quat want = c.first ? hud->rotation_1 : hud->rotation_2;
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::fabs(glm::dot(q, want)), 1.0f, 1e-5f) << c.i;
    }
}

}  // namespace

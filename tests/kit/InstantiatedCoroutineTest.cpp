// InstantiatedCoroutine: the sequence of step values per frame, restarts and their callbacks, Stop,
// Clear, real time against scaled time, and runs started from callbacks and steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "kit/InstantiatedCoroutine.h"
#include "support/TestWorld.h"

namespace {

// Drives the coroutine helper frame by frame and compares what it did with an expected text. The
// fixture builds a world with 0.25 s frames, a node that carries an Owner component, and a helper
// bound to that component. A test starts a run whose step and callback functions write into one
// shared trace, then advances frames. A bar separates the frames, so one comparison checks the
// values, their order and the frame they fell in. Record and StepFrames share lastFrame to decide
// where the bars go; frames advanced directly on the world stay unmarked until the next event.
struct Owner : engine::ComponentOf<Owner> {};

// Frames last exactly 0.25 s, so every step value below is exact in binary.
class InstantiatedCoroutineTest : public ::testing::Test {
protected:
    InstantiatedCoroutineTest() : tw(0.25) {
        node = tw->CreateNode("owner");
        owner = node->AddComponent<Owner>();
        helper = std::make_unique<InstantiatedCoroutine>(owner);
        tw.Step();  // a frame has run: the clock holds a frame time, as it does in play
    }

    std::uint64_t Frame() { return tw->Clock().FrameCount(); }
    // "label:value" events; a new frame is marked with "|".
    void Record(const std::string& what) {
        // The first event gets no bar, so a trace opens with the start's own frame: step 0 on an
        // empty trace gives " 0", not " | 0".
        if (Frame() != lastFrame && !trace.empty()) trace += " |";
        lastFrame = Frame();
        trace += " " + what;
    }
    // The format keeps six significant digits, which hides float rounding: a value next to 0.35 is
    // written as "0.35", and 1.0 as "1".
    InstantiatedCoroutine::StepFunction Steps(const std::string& label = "") {
        return [this, label](float t) { Record(label + fmt::format("{:g}", t)); };
    }
    engine::Action Done(const std::string& label = "cb") {
        return [this, label] { Record(label); };
    }
    // Steps frames, marking frames without events as well.
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            tw.Step();
            // Record has already moved lastFrame on if an event fell in this frame, so only a
            // quiet frame still differs here. Once the trace has text, each stepped frame
            // therefore adds one bar.
            if (lastFrame != Frame()) {
                trace += " |";
                lastFrame = Frame();
            }
        }
    }

    TestWorld tw;
    engine::Node* node;
    Owner* owner;
    // Declared after the world, so it is destroyed first, while its owner still exists.
    std::unique_ptr<InstantiatedCoroutine> helper;
    std::string trace;
    std::uint64_t lastFrame = 0;
};

struct SequenceCase {
    const char* name;
    float time;
    bool realtime;
    float timeScale;
    int frames;            // frames stepped after the start
    const char* expected;  // values per frame, the start's frame first
    bool playingAfter;
};

class StepSequence : public InstantiatedCoroutineTest, public ::testing::WithParamInterface<SequenceCase> {};

// A run takes two steps in the start's frame, 0 and that frame's share, and later frames add their
// own share. Passing 1 does not end it at once: the overshoot is reported, and the next frame
// makes the final step(1) and the callback.
TEST_P(StepSequence, StepValuesPerFrame) {
    const SequenceCase& c = GetParam();
    tw->Clock().SetTimeScale(c.timeScale);
    tw.Step();  // the start's frame runs at this time scale
    lastFrame = Frame();
    if (c.realtime)
        helper->StartRealtime(c.time, Steps(), Done());
    else
        helper->Start(c.time, Steps(), Done());
    StepFrames(c.frames);
    EXPECT_EQ(trace, c.expected);
    EXPECT_EQ(helper->IsPlaying(), c.playingAfter);
}

// The share is frame time divided by run time. For 1 s it is 0.25 / 1 = 0.25; for 0.1 s it is 2.5,
// so the first share already overshoots. At half time scale a 0.25 s run gets 0.125 / 0.25 = 0.5.
// At time scale zero a scaled run adds 0 for ever, while a real-time run of 0.5 s still adds 0.5.
INSTANTIATE_TEST_SUITE_P(
    InstantiatedCoroutine, StepSequence,
    ::testing::Values(
        SequenceCase{"ScaledOneSecond", 1.0f, false, 1.0f, 6, " 0 0.25 | 0.5 | 0.75 | 1 | 1.25 | 1 cb |", false},
        SequenceCase{"RealtimeOneSecond", 1.0f, true, 1.0f, 6, " 0 0.25 | 0.5 | 0.75 | 1 | 1.25 | 1 cb |", false},
        SequenceCase{"ShorterThanAFrame", 0.1f, false, 1.0f, 3, " 0 2.5 | 1 cb | |", false},
        SequenceCase{"RealtimeShorterThanAFrame", 0.1f, true, 1.0f, 3, " 0 2.5 | 1 cb | |", false},
        SequenceCase{"ZeroTimeIsSynchronous", 0.0f, false, 1.0f, 2, " 1 cb | |", false},
        SequenceCase{"NegativeTimeIsSynchronous", -1.0f, true, 1.0f, 2, " 1 cb | |", false},
        SequenceCase{"ScaledMakesNoProgressAtTimeScaleZero", 0.5f, false, 0.0f, 4, " 0 0 | 0 | 0 | 0 | 0", true},
        SequenceCase{"RealtimeRunsAtTimeScaleZero", 0.5f, true, 0.0f, 4, " 0 0.5 | 1 | 1.5 | 1 cb |", false},
        SequenceCase{"HalfTimeScaleHalvesTheShare", 0.25f, false, 0.5f, 4, " 0 0.5 | 1 | 1.5 | 1 cb |", false}),
    [](const auto& info) { return std::string(info.param.name); });

// With no time to fill there is no step 0 and no coroutine: step(1) and the callback both happen
// before Start returns, and the helper already counts as idle inside the callback.
TEST_F(InstantiatedCoroutineTest, ZeroTimeCallsStepAndCallbackInsideStart) {
    bool called = false;
    helper->Start(0.0f, Steps(), [&] {
        called = true;
        EXPECT_FALSE(helper->IsPlaying());
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(trace, " 1");
    EXPECT_FALSE(helper->IsPlaying());
    EXPECT_FALSE(helper->Coroutine());
}

TEST_F(InstantiatedCoroutineTest, IsPlayingThroughTheLastStepAndFalseInTheCallback) {
    std::vector<bool> playingAtOne;
    // Starts as true, so a callback that never ran would fail the check below.
    bool playingInCallback = true;
    helper->Start(
        0.5f,
        [&](float t) {
            if (t == 1.0f) playingAtOne.push_back(helper->IsPlaying());
        },
        [&] { playingInCallback = helper->IsPlaying(); });
    EXPECT_TRUE(helper->IsPlaying());
    EXPECT_TRUE(helper->Coroutine());
    // Four frames finish a 0.5 s run: 0 and 0.5 in the start's frame, then 1, 1.5 and the final 1,
    // with the fourth frame to spare.
    tw.Step(4);
    EXPECT_EQ(playingAtOne, (std::vector<bool>{true, true}));  // the step to 1.0 and the final step(1)
    EXPECT_FALSE(playingInCallback);
    EXPECT_FALSE(helper->Coroutine());
}

struct RestartCase {
    const char* name;
    bool ignoreOldCallback;
    const char* expected;
};

class Restart : public InstantiatedCoroutineTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(Restart, OldCallbackComesBeforeTheNewRunsFirstStep) {
    helper->Start(1.0f, Steps("A"), Done("cbA"));
    tw.Step();
    // The last argument concerns only the interrupted run's callback. cbB is expected in both
    // cases, cbA just when the flag is false, and then before B0.
    helper->Start(0.5f, Steps("B"), Done("cbB"), GetParam().ignoreOldCallback);
    StepFrames(4);
    EXPECT_EQ(trace, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    InstantiatedCoroutine, Restart,
    ::testing::Values(RestartCase{"OldCallbackCalled", false, " A0 A0.25 | A0.5 cbA B0 B0.5 | B1 | B1.5 | B1 cbB |"},
                      RestartCase{"OldCallbackDropped", true, " A0 A0.25 | A0.5 B0 B0.5 | B1 | B1.5 | B1 cbB |"}),
    [](const auto& info) { return std::string(info.param.name); });

// Stop calls the callback at once, in the frame of the 0.5 step, and forgets the run. A null
// callback is accepted: run B ends with its final 1 and nothing after it.
TEST_F(InstantiatedCoroutineTest, StopEndsTheRunAndCallsTheCallbackOnce) {
    helper->Start(1.0f, Steps(), Done());
    tw.Step();
    helper->Stop();
    EXPECT_FALSE(helper->IsPlaying());
    helper->Stop();                            // nothing stored any more
    helper->Start(0.5f, Steps("B"), nullptr);  // must not repeat the old callback either
    StepFrames(4);
    EXPECT_EQ(trace, " 0 0.25 | 0.5 cb B0 B0.5 | B1 | B1.5 | B1 |");
}

// The first Stop drops run and callback together, so the second finds nothing to call even though
// it does not ask to ignore callbacks.
TEST_F(InstantiatedCoroutineTest, StopIgnoringTheCallbackDropsIt) {
    helper->Start(1.0f, Steps(), Done());
    helper->Stop(true);
    helper->Stop(false);
    StepFrames(2);
    EXPECT_EQ(trace, " 0 0.25 | |");
}

// After Clear, IsPlaying tells that a run is stored, not that it advances. The next Start
// therefore treats it as interrupted and calls cbA before B0. B lasts one frame time, so its share
// is 0.25 / 0.25 = 1, giving 0, 1, 2 and the final 1.
TEST_F(InstantiatedCoroutineTest, ClearHaltsButKeepsTheRunStoredUntilTheNextStart) {
    helper->Start(1.0f, Steps("A"), Done("cbA"));
    helper->Clear();
    StepFrames(2);
    EXPECT_TRUE(helper->IsPlaying());
    EXPECT_EQ(trace, " A0 A0.25 | |");
    helper->Start(0.25f, Steps("B"), Done("cbB"));  // the halted run counts as interrupted
    StepFrames(2);
    EXPECT_EQ(trace, " A0 A0.25 | | cbA B0 B1 | B2 | B1 cbB");
}

// Switching the node off ends the coroutine for good: no A step follows once the node is active
// again. The helper still holds the run, so the new Start passes true to keep cbA out of the
// trace.
TEST_F(InstantiatedCoroutineTest, DeactivatedOwnerHaltsTheRunWithoutTellingTheHelper) {
    helper->Start(1.0f, Steps("A"), Done("cbA"));
    node->SetActive(false);
    StepFrames(2);
    EXPECT_TRUE(helper->IsPlaying());
    node->SetActive(true);
    helper->Start(0.25f, Steps("B"), nullptr, true);
    StepFrames(2);
    EXPECT_EQ(trace, " A0 A0.25 | | B0 B1 | B2 | B1");
}

TEST_F(InstantiatedCoroutineTest, StartOnAnInactiveOwnerRunsNothing) {
    // Created before the Start, so that it catches the one error the refused start logs.
    engine::LogCapture log;
    node->SetActive(false);
    helper->Start(1.0f, Steps(), Done());
    EXPECT_FALSE(helper->IsPlaying());
    StepFrames(2);
    EXPECT_EQ(trace, " | |");
    EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u);
}

TEST_F(InstantiatedCoroutineTest, CallbackMayStartTheNextRunOnTheSameHelper) {
    int runs = 0;
    // The function refers to itself by reference, so this variable has to live until the last
    // frame is stepped. The callbacks count runs to 1 and 2, each starting another run; the third
    // makes it 3 and starts none.
    std::function<void()> again = [&] {
        if (++runs < 3) helper->Start(0.1f, Steps(fmt::format("r{}:", runs)), again);
    };
    helper->Start(0.1f, Steps("r0:"), again);
    StepFrames(1);
    EXPECT_TRUE(helper->IsPlaying());  // stored by the callback, not cleared by the finishing run
    EXPECT_TRUE(helper->Coroutine());
    StepFrames(1);
    EXPECT_TRUE(helper->IsPlaying());
    StepFrames(1);
    EXPECT_FALSE(helper->IsPlaying());
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(trace, " r0:0 r0:2.5 | r0:1 r1:0 r1:2.5 | r1:1 r2:0 r2:2.5 | r2:1");
}

TEST_F(InstantiatedCoroutineTest, StepThatRestartsTheHelperEndsTheOldRun) {
    // A step that starts a new run supersedes its own run: the old run takes no further step.
    bool restarted = false;
    helper->Start(
        1.0f,
        [&](float t) {
            Record(fmt::format("A{:g}", t));
            if (t >= 0.5f && !restarted) {
                restarted = true;
                // Passing true drops cbA, and the old run must not touch the helper afterwards.
                // B's share is 1, hence B0 B1 in this same frame.
                helper->Start(0.25f, Steps("B"), Done("cbB"), true);
            }
        },
        Done("cbA"));
    StepFrames(3);
    EXPECT_EQ(trace, " A0 A0.25 | A0.5 B0 B1 | B2 | B1 cbB");
    EXPECT_FALSE(helper->IsPlaying());
}

TEST_F(InstantiatedCoroutineTest, StepThatRestartsInTheFinalStepKeepsTheNewRun) {
    // The finishing run must neither clear the run its last step started nor call its own callback.
    int ones = 0;
    helper->Start(
        0.5f,
        [&](float t) {
            Record(fmt::format("A{:g}", t));
            // The value 1 comes twice in a 0.5 s run, first as a running value (0.5 + 0.5) and
            // then as the final step. Counting to two picks the final one.
            if (t == 1.0f && ++ones == 2) helper->Start(0.5f, Steps("B"), Done("cbB"), true);
        },
        Done("cbA"));
    StepFrames(3);
    EXPECT_TRUE(helper->IsPlaying());
    StepFrames(3);
    EXPECT_EQ(trace, " A0 A0.5 | A1 | A1.5 | A1 B0 B0.5 | B1 | B1.5 | B1 cbB");
    EXPECT_FALSE(helper->IsPlaying());
}

// The helper's end halts the run without calling its callback.
TEST_F(InstantiatedCoroutineTest, DestroyingTheHelperHaltsItsRun) {
    helper->Start(1.0f, Steps(), Done());
    helper.reset();
    StepFrames(2);
    EXPECT_EQ(trace, " 0 0.25 | |");
}

TEST_F(InstantiatedCoroutineTest, RealtimeStepsFollowTheWaitAcrossUnevenFrames) {
    // Started in a 0.25 s frame, the run resumes only once later frames add up to 0.25 s, and then adds
    // that frame's own share.
    helper->StartRealtime(1.0f, Steps(), Done());
    // Frames of 0.1 s against a wait of 0.25 s: two frames leave 0.05, the third goes below zero
    // and resumes, adding 0.1 to 0.25. The next wait is only 0.1 s long, so the fourth frame steps
    // again, to 0.45.
    tw->Clock().SetFixedStep(0.1);
    StepFrames(4);
    EXPECT_EQ(trace, " 0 0.25 | | | 0.35 | 0.45");
}

TEST(WaitForSecondsRT, CountsUnscaledFrameTimeDown) {
    TestWorld tw(0.25);
    // Time scale zero shows that the countdown uses unscaled time; scaled time would never lower
    // it.
    tw->Clock().SetTimeScale(0.0f);
    tw.Step();
    InstantiatedCoroutine::WaitForSecondsRT wait(0.6f);
    EXPECT_TRUE(wait.KeepWaiting());   // 0.35 left
    EXPECT_TRUE(wait.KeepWaiting());   // 0.1
    EXPECT_FALSE(wait.KeepWaiting());  // below 0
    // One wait object can be reused: NewTime sets the time left and returns the same object.
    // Reading TimeLeft does not count down, but each KeepWaiting does.
    InstantiatedCoroutine::WaitForSecondsRT& same = wait.NewTime(0.25f);
    EXPECT_EQ(&same, &wait);
    EXPECT_FLOAT_EQ(wait.TimeLeft(), 0.25f);
    EXPECT_FALSE(wait.KeepWaiting());  // exactly 0 is not above 0
}

TEST(InstantiatedCoroutineField, CopiedOwnerStartsWithoutAHelper) {
    struct Fader : engine::ComponentOf<Fader> {
        InstantiatedCoroutine::Field c;
    };
    TestWorld tw;
    engine::Node* source = tw->CreateNode("fader");
    Fader* fader = source->AddComponent<Fader>();
    fader->c.GetOrCreate(fader).Start(1.0f, [](float) {});
    engine::Node* copy = tw->Instantiate(source);
    Fader* copied = copy->GetComponent<Fader>();
    EXPECT_TRUE(fader->c);
    // The copy must not take over the source's helper, which is bound to the source's component.
    // Its field starts empty, and GetOrCreate then gives it an idle helper of its own.
    EXPECT_FALSE(copied->c);
    EXPECT_FALSE(copied->c.GetOrCreate(copied).IsPlaying());
}

}  // namespace

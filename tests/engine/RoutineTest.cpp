// Frame routines: eager start, every kind of wait, stopping and halting with the node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "support/TestWorld.h"

using engine::ComponentOf;
using engine::Node;
using engine::Routine;
using engine::RoutineHandle;

namespace {

// Drives coroutines through a stepped test world and records what ran on which frame. The fixture
// gives a node one Runner component, StartRoutine hands it a routine, and each Step advances the
// clock and resumes routines whose wait is over. Routines append to the shared log or change
// locals of the test, which the assertions then read. Frame numbers in the expected strings assume
// steps of 1/60 s, so a different step length would change them.
struct Runner : ComponentOf<Runner> {};

// A wait object polled once per frame: keeps waiting for `frames` polls.
struct CountdownWait {
    // Polls left. It is lowered before the comparison, so a start value of 2 answers true, then
    // false, and the wait ends on the second poll.
    int frames;
    int polls = 0;
    bool KeepWaiting() {
        polls++;
        return --frames > 0;
    }
};

// The test framework builds a new fixture for each test, so the world starts at frame 0 and the
// log is empty.
class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() {
        node = tw->CreateNode("runner");
        runner = node->AddComponent<Runner>();
    }
    std::uint64_t Frame() { return tw->Clock().FrameCount(); }

    TestWorld tw;
    // Created through the world and not deleted here; the pointer must not be used once the node
    // has been destroyed.
    Node* node;
    Runner* runner;
    std::vector<std::string> log;
};

// A coroutine's reference parameter stays a reference in its frame, so the caller's log must live
// until the routine ends.
Routine Steps(std::vector<std::string>& log, std::uint64_t (*frame)(void*), void* ctx) {
    log.push_back("begin@" + std::to_string(frame(ctx)));
    co_await engine::NextFrame();
    log.push_back("next@" + std::to_string(frame(ctx)));
    co_await engine::WaitSeconds(0.01);
    log.push_back("0.01s@" + std::to_string(frame(ctx)));
    co_await engine::WaitSeconds(0.1);
    log.push_back("0.1s@" + std::to_string(frame(ctx)));
}

// The context must have been a World pointer when it became void*; passing the address of the
// TestWorld wrapper would make this cast wrong.
std::uint64_t FrameOf(void* w) { return static_cast<engine::World*>(w)->Clock().FrameCount(); }

}  // namespace

TEST_F(RoutineTest, FirstPartRunsInsideStartAndWaitsResumeOnTheRightFrames) {
    tw.Step();  // frame 1
    // Calling Steps only creates the routine; the part up to the first co_await runs inside
    // StartRoutine, which is why the log has an entry before the next Step.
    RoutineHandle h = runner->StartRoutine(Steps(log, FrameOf, &tw.world()));
    EXPECT_EQ(log, std::vector<std::string>{"begin@1"});
    EXPECT_TRUE(h.IsRunning());
    tw.Step(12);
    // 0.01 s at 60 fps resumes on the next frame; 0.1 s needs six frames of 1/60 s.
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "next@2", "0.01s@3", "0.1s@9"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ScaledWaitsStallAtTimeScaleZeroAndRealtimeWaitsDoNot) {
    tw->Clock().SetTimeScale(0.0f);
    // The lambda is a named local because a coroutine lambda reads its captures through the
    // closure object. A temporary closure would be gone by the time the routine resumes.
    auto scaled = [&]() -> Routine {
        co_await engine::WaitSeconds(0.05);
        log.push_back("scaled");
    };
    auto real = [&]() -> Routine {
        co_await engine::WaitSecondsRealtime(0.05);
        log.push_back("real@" + std::to_string(Frame()));
    };
    runner->StartRoutine(scaled());
    runner->StartRoutine(real());
    tw.Step(10);
    // 0.05 s is three frames of 1/60 s, so the realtime wait begun on frame 0 ends on frame 3,
    // while the scaled one gathers no time in ten steps.
    EXPECT_EQ(log, std::vector<std::string>{"real@3"});
    tw->Clock().SetTimeScale(1.0f);
    tw.Step(3);
    EXPECT_EQ(log.back(), "scaled");
}

TEST_F(RoutineTest, ConditionAndPolledWaitsAreFirstCheckedNextFrame) {
    bool flag = true;
    CountdownWait wait{2};
    auto r = [&]() -> Routine {
        co_await engine::WaitUntil([&] { return flag; });  // already true: still one frame
        log.push_back("until@" + std::to_string(Frame()));
        // Poll works on this very object, not a copy, so wait must outlive the routine and its
        // counter can be read afterwards. Polled on frames 3 and 4, it ends on the second.
        co_await engine::Poll(wait);
        log.push_back("poll@" + std::to_string(Frame()));
        co_await engine::WaitWhile([&] { return flag; });
        log.push_back("while@" + std::to_string(Frame()));
    };
    tw.Step();
    runner->StartRoutine(r());
    tw.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"until@2", "poll@4"}));
    EXPECT_EQ(wait.polls, 2);
    // Changed after frame 4, where the last wait began; its first check comes on frame 5 and
    // already finds the flag false.
    flag = false;
    tw.Step();
    EXPECT_EQ(log.back(), "while@5");
}

TEST_F(RoutineTest, WaitingForAnotherRoutine) {
    auto child = [&]() -> Routine {
        co_await engine::WaitSeconds(0.05);
        log.push_back("child done@" + std::to_string(Frame()));
    };
    auto parent = [&]() -> Routine {
        RoutineHandle h = runner->StartRoutine(child());
        // The child starts on frame 1 and ends three frames later, on frame 4. The parent resumes
        // within that same frame, after the child's last entry.
        co_await h;
        log.push_back("parent resumed@" + std::to_string(Frame()));
        // A routine that already ended is no wait at all.
        auto instant = [&]() -> Routine { co_return; };
        co_await runner->StartRoutine(instant());
        log.push_back("instant@" + std::to_string(Frame()));
    };
    tw.Step();
    runner->StartRoutine(parent());
    tw.Step(6);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "child done@4");
    EXPECT_EQ(log[1], "parent resumed@4");
    EXPECT_EQ(log[2], "instant@4");
}

TEST_F(RoutineTest, StoppingFromOutsideAndFromInsideAndHaltingOnDeactivation) {
    int ticks = 0;
    bool destroyed = false;
    struct Sentinel {
        bool* flag;
        // Runs when the coroutine frame holding the object is destroyed, which makes the end of a
        // suspended routine visible from outside.
        ~Sentinel() { *flag = true; }
    };
    auto forever = [&]() -> Routine {
        Sentinel s{&destroyed};
        for (;;) {
            ticks++;
            co_await engine::NextFrame();
        }
    };
    RoutineHandle h = runner->StartRoutine(forever());
    tw.Step(2);
    // One tick inside StartRoutine plus one for each of the two steps.
    EXPECT_EQ(ticks, 3);
    runner->StopRoutine(h);
    EXPECT_TRUE(destroyed);  // stopping destroys the frame
    tw.Step(2);
    EXPECT_EQ(ticks, 3);

    // Deactivating the node halts its routines; reactivating does not bring them back.
    ticks = 0;
    destroyed = false;
    runner->StartRoutine(forever());
    node->SetActive(false);
    EXPECT_TRUE(destroyed);
    node->SetActive(true);
    tw.Step(2);
    EXPECT_EQ(ticks, 1);

    // A routine that deactivates its own node ends at its next wait, without crashing.
    auto selfStop = [&]() -> Routine {
        co_await engine::NextFrame();
        // The routine halts its own node while running, so its frame cannot be torn down on the
        // spot: the code continues to the next co_await and is ended there.
        node->SetActive(false);
        log.push_back("after deactivation");
        co_await engine::NextFrame();
        log.push_back("never");
    };
    runner->StartRoutine(selfStop());
    tw.Step(3);
    EXPECT_EQ(log, std::vector<std::string>{"after deactivation"});
}

TEST_F(RoutineTest, StartingOnAnInactiveNodeFailsWithAnError) {
    engine::LogCapture capture;
    node->SetActive(false);
    auto r = [&]() -> Routine {
        log.push_back("ran");
        co_return;
    };
    RoutineHandle h = runner->StartRoutine(r());
    // The refused start gives back an empty handle, and the empty log shows that not even the
    // first part ran.
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(capture.Messages(engine::LogLevel::Error).size(), 1u);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    bool destroyed = false;
    struct Sentinel {
        bool* flag;
        ~Sentinel() { *flag = true; }
    };
    auto r = [&]() -> Routine {
        Sentinel s{&destroyed};
        co_await engine::WaitSeconds(100);
    };
    runner->StartRoutine(r());
    // Destroy only marks the node; the routine's frame goes during the next step. The 100 s wait
    // rules out a normal end.
    tw->Destroy(node);
    EXPECT_FALSE(destroyed);
    tw.Step();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(tw->Routines().Count(), 0);
}

TEST_F(RoutineTest, AFailingRoutineIsEndedAndLogged) {
    engine::LogCapture capture;
    auto r = [&]() -> Routine {
        co_await engine::NextFrame();
        throw std::runtime_error("boom");
    };
    RoutineHandle h = runner->StartRoutine(r());
    // The exception is thrown while the routine resumes inside Step, which must catch it, end that
    // routine and log the text instead of passing it on.
    tw.Step();
    EXPECT_FALSE(h.IsRunning());
    ASSERT_EQ(capture.Messages(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(capture.Messages(engine::LogLevel::Error)[0].find("boom"), std::string::npos);
}

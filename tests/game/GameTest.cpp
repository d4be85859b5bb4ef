// Game hub: the state routine's waits and holds, transitions and their timing, the end condition,
// script building and removal by identity, several state routines at once, the class-level accessors.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/Player.h"
#include "support/TestWorld.h"
#include "support/game/GameFixtures.h"

using State = Game::State;

namespace {

struct Recorder {
    std::vector<std::string> lines;
    void Mark() { lines.push_back("marked"); }
    void Other() { lines.push_back("other"); }
};

class GameTest : public ::testing::Test {
protected:
    ~GameTest() override { TestHub::scripts = nullptr; }

    // Wakes a hub; `scripts` runs inside its InitEvents, when Game::Hub() is already the new hub.
    TestHub* MakeHub(std::function<void()> scripts = {}) {
        TestHub::scripts = std::move(scripts);
        world.Build([&](engine::World& w) { hub = w.CreateNode("Game")->AddComponent<TestHub>(); });
        TestHub::scripts = nullptr;
        return hub;
    }
    static TestHub* Current() { return static_cast<TestHub*>(Game::Hub()); }
    static std::uint64_t Frame() { return engine::Time::FrameCount(); }
    // A step that writes "<name>@<frame> in <state>".
    engine::Action Note(const std::string& name) {
        return [this, name] {
            notes.push_back(name + "@" + std::to_string(Frame()) + " in " + Game::StateName(Game::StateCurrent()));
        };
    }
    // The scripts of the whole flow: every state notes its entry; Start and LevelInit advance.
    void FlowScripts() {
        SetStateAction(State::Awake, Note("awake"));
        SetStateAction(State::Start, Note("start"));
        Game::AddStateAction(State::Start, [] { Game::Hub()->StateAdvanceAutomatic(); });
        SetStateAction(State::LevelInit, Note("levelInit"));
        Game::AddStateAction(State::LevelInit, [] { Game::Hub()->StateAdvanceAutomatic(); });
        SetStateAction(State::Play, Note("play"));
        SetStateAction(State::End, Note("end"));
    }
    static void SetStateAction(State s, engine::Action a) { TestHub::SetStateAction(s, std::move(a)); }

    engine::LogCapture log;
    TestWorld world;
    TestHub* hub = nullptr;
    std::vector<std::string> notes;
};

}  // namespace

// Awake on wake, Start on the first frame, LevelInit within the same call, Play 0.01 s (a frame) later.
TEST_F(GameTest, StatesFollowEachOtherWithTheirTiming) {
    MakeHub([this] { FlowScripts(); });
    EXPECT_EQ(notes, std::vector<std::string>{"awake@0 in Awake"});
    world.Step();
    EXPECT_EQ(notes, (std::vector<std::string>{"awake@0 in Awake", "start@1 in Start", "levelInit@1 in LevelInit"}));
    world.Step();
    EXPECT_EQ(notes.back(), "play@2 in Play");
    EXPECT_EQ(log.Messages(engine::LogLevel::Info),
              (std::vector<std::string>{"[GAME] Init game hub.", "[GAME HUB] Turn 0 state Awake next animation.",
                                        "[GAME HUB] Turn 0 state Start next animation.",
                                        "[GAME HUB] Turn 0 state LevelInit next animation."}));
    // Play holds frame after frame and starts no routine.
    const int routines = world->Routines().Count();
    world.Step(30);
    EXPECT_EQ(Game::StateCurrent(), State::Play);
    EXPECT_EQ(world->Routines().Count(), routines);
    EXPECT_EQ(notes.size(), 4u);
}

// The new state's first steps run inside the old state's step that started it; the old routine then
// finishes its own list.
TEST_F(GameTest, ANewStateRunsInsideTheStepThatStartedIt) {
    MakeHub([this] {
        SetStateAction(State::Start, Note("start"));
        Game::AddStateAction(State::Start, [] { Game::Hub()->StateAdvanceAutomatic(); });
        Game::AddStateAction(State::Start, Note("start tail"));
        SetStateAction(State::LevelInit, Note("levelInit"));
        Game::AddStateAction(State::LevelInit, Note("levelInit held"), [] { return false; });
    });
    world.Step();
    EXPECT_EQ(notes, (std::vector<std::string>{"start@1 in Start", "levelInit@1 in LevelInit",
                                               "levelInit held@1 in LevelInit", "start tail@1 in LevelInit"}));
}

// Each routine reads only its own state's list, also after another state was entered meanwhile.
TEST_F(GameTest, SeveralStateRoutinesRunAtOnce) {
    bool release = false;
    MakeHub([&] {
        SetStateAction(State::Start, Note("start"));
        Game::AddStateAction(State::Start, Note("start held"), [&] { return release; });
        Game::AddStateAction(State::Start, Note("start after hold"));
        SetStateAction(State::Pause, Note("pause"));
    });
    world.Step();
    Game::OverrideState(State::Pause);
    EXPECT_EQ(Game::StateCurrent(), State::Pause);
    release = true;
    world.Step();
    EXPECT_EQ(notes, (std::vector<std::string>{"start@1 in Start", "start held@1 in Start", "pause@1 in Pause",
                                               "start after hold@2 in Pause"}));
    EXPECT_EQ(Game::StateCurrent(), State::Pause);
}

// Frames between a step and the next one, for every combination of wait and hold.
TEST_F(GameTest, WaitsAndHoldsTakeTheirFrames) {
    struct Case {
        const char* name;
        float time;          // returned by the step's time function; NaN for none
        int holdTrueOnCall;  // the hold returns true from this call on; 0 for none
        int frames;          // until the next step
        int timeCalls;
        int firstHoldFrame;  // frames after the step at which the hold is first asked; -1 for none
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"plain step", none, 0, 0, 0, -1},
        {"time 0", 0.0f, 0, 0, 1, -1},
        {"negative time", -1.0f, 0, 0, 1, -1},
        {"0.01 s", 0.01f, 0, 1, 2, -1},
        {"0.05 s", 0.05f, 0, 3, 2, -1},
        {"0.1 s", 0.1f, 0, 6, 2, -1},
        {"hold already true", none, 1, 0, 0, 0},
        {"hold true on the third call", none, 3, 2, 0, 0},
        {"wait then hold already true", 0.05f, 1, 3, 2, 3},
        {"wait then hold true on the second call", 0.05f, 2, 4, 2, 3},
    };
    MakeHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t stepFrame = 0, nextFrame = 0, firstHold = 0;
        int timeCalls = 0, holdCalls = 0;
        Game::ActionTimed step;
        step.action = [&] { stepFrame = Frame(); };
        if (!std::isnan(c.time))
            step.time = [&, t = c.time] {
                timeCalls++;
                return t;
            };
        if (c.holdTrueOnCall > 0)
            step.hold = [&, n = c.holdTrueOnCall] {
                if (holdCalls++ == 0) firstHold = Frame();
                return holdCalls >= n;
            };
        Game::ActionTimed next;
        next.action = [&] { nextFrame = Frame(); };
        hub->onStateActions[static_cast<int>(State::Pause)] =
            std::make_shared<const Game::ActionList>(Game::ActionList{step, next});
        Game::OverrideState(State::Pause);
        world.Step(10);
        EXPECT_EQ(static_cast<int>(nextFrame - stepFrame), c.frames);
        EXPECT_EQ(timeCalls, c.timeCalls);  // asked once to test, once more for the wait
        if (c.firstHoldFrame >= 0) {
            EXPECT_EQ(static_cast<int>(firstHold - stepFrame), c.firstHoldFrame);
        }
    }
}

// The list is read afresh by index: appended steps run; a new list for the running state replaces the
// rest of the script from the next index on.
TEST_F(GameTest, RunningScriptsSeeTheirListChange) {
    MakeHub();
    SetStateAction(State::Pause, [this] {
        notes.push_back("first");
        Game::AddStateAction(State::Pause, [this] { notes.push_back("appended"); });
    });
    Game::OverrideState(State::Pause);
    EXPECT_EQ(notes, (std::vector<std::string>{"first", "appended"}));

    notes.clear();
    SetStateAction(State::Pause, [this] {
        notes.push_back("rebuild");
        SetStateAction(State::Pause, [this] { notes.push_back("new 0"); });
        Game::AddStateAction(State::Pause, [this] { notes.push_back("new 1"); });
        Game::AddStateAction(State::Pause, [this] { notes.push_back("new 2"); });
    });
    Game::AddStateAction(State::Pause, [this] { notes.push_back("old 1"); });
    Game::OverrideState(State::Pause);
    EXPECT_EQ(notes, (std::vector<std::string>{"rebuild", "new 1", "new 2"}));
}

TEST_F(GameTest, SetStateActionDiscardsEarlierSteps) {
    MakeHub();
    Game::AddStateAction(State::Pause, Note("a"));
    Game::AddStateAction(State::Pause, Note("b"));
    const engine::Action only = Note("only");
    SetStateAction(State::Pause, only);
    ASSERT_NE(Game::StateActions(State::Pause), nullptr);
    ASSERT_EQ(Game::StateActions(State::Pause)->size(), 1u);
    EXPECT_TRUE(Game::StateActions(State::Pause)->front().action == only);
    EXPECT_EQ(Game::StateActions(State::Play), nullptr);  // never opened
}

// Removal finds the first step whose action has the same object and method; lambdas only by copy.
TEST_F(GameTest, RemoveStateActionByIdentity) {
    Recorder a, b;
    const engine::Action lambda = [] {};
    struct Case {
        const char* name;
        engine::Action removed;
        std::vector<std::string> left;  // names of the remaining steps
    };
    const Case cases[] = {
        {"absent method", engine::Action::Bind(&b, &Recorder::Mark), {"a.Mark", "a.Other", "lambda", "a.Mark"}},
        {"first of two", engine::Action::Bind(&a, &Recorder::Mark), {"a.Other", "lambda", "a.Mark"}},
        {"same body, other lambda", engine::Action([] {}), {"a.Mark", "a.Other", "lambda", "a.Mark"}},
        {"copy of the lambda", lambda, {"a.Mark", "a.Other", "a.Mark"}},
    };
    MakeHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStateAction(State::Pause, engine::Action::Bind(&a, &Recorder::Mark));
        Game::AddStateAction(State::Pause, engine::Action::Bind(&a, &Recorder::Other));
        Game::AddStateAction(State::Pause, lambda);
        Game::AddStateAction(State::Pause, engine::Action::Bind(&a, &Recorder::Mark));
        Game::RemoveStateAction(State::Pause, c.removed);
        std::vector<std::string> left;
        for (const Game::ActionTimed& step : *Game::StateActions(State::Pause)) {
            if (step.action == engine::Action::Bind(&a, &Recorder::Mark))
                left.push_back("a.Mark");
            else if (step.action == engine::Action::Bind(&a, &Recorder::Other))
                left.push_back("a.Other");
            else if (step.action == lambda)
                left.push_back("lambda");
        }
        EXPECT_EQ(left, c.left);
    }
    Game::RemoveStateAction(State::End, engine::Action::Bind(&a, &Recorder::Mark));  // no list: nothing
    EXPECT_EQ(Game::StateActions(State::End), nullptr);
}

// A lambda returning bool becomes a hold, one returning a number a timed wait; log steps log.
TEST_F(GameTest, AddStateActionSortsTimesFromHoldsAndLogs) {
    MakeHub();
    SetStateAction(State::Pause, Note("open"));
    Game::AddStateAction(State::Pause, Note("timed"), [] { return 0.02f; });
    Game::AddStateAction(State::Pause, Note("timed in double"), [] { return 0.02; });
    Game::AddStateAction(State::Pause, Note("held"), [] { return true; });
    Game::AddStateAction(State::Pause, "[TEST] info line.", false);
    Game::AddStateAction(State::Pause, "[TEST] error line.", true);
    Game::AddStateAction(
        State::Pause, "[TEST] timed line.", [] { return 0.02f; }, false);
    Game::AddStateAction(
        State::Pause, "[TEST] held line.", [] { return true; }, true);
    const Game::ActionList& list = *Game::StateActions(State::Pause);
    ASSERT_EQ(list.size(), 8u);
    const bool timed[] = {false, true, true, false, false, false, true, false};
    const bool held[] = {false, false, false, true, false, false, false, true};
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<bool>(list[i].time), timed[i]);
        EXPECT_EQ(static_cast<bool>(list[i].hold), held[i]);
        EXPECT_TRUE(static_cast<bool>(list[i].action));
    }
    world.Step();  // the first frame's transition line
    log.Clear();
    Game::OverrideState(State::Pause);
    world.Step(10);
    EXPECT_EQ(log.Messages(engine::LogLevel::Info),
              (std::vector<std::string>{"[TEST] info line.", "[TEST] timed line."}));
    EXPECT_EQ(log.Messages(engine::LogLevel::Error),
              (std::vector<std::string>{"[TEST] error line.", "[TEST] held line."}));
}

// Finish asks the end condition only in Play, stores its won flag, and ends the level in the frame it
// first reports finished, after that frame's painting step.
TEST_F(GameTest, EndConditionIsAskedOnlyInPlayAndEndsTheLevel) {
    int asked = 0;
    std::uint64_t finishFrame = 0;
    float boostAtEnd = 0.0f;
    MakeHub([&] {
        FlowScripts();
        Game::AddStateAction(State::Awake, [] { Current()->PlayerInstantiate(); });
        Game::AddStateAction(State::End, [&] { boostAtEnd = Game::Player()->speedMultiplier; });
        Current()->endCondition = [&]() -> std::array<bool, 2> {
            asked++;
            return {finishFrame != 0 && Frame() >= finishFrame, true};
        };
    });
    EXPECT_FALSE(Game::Finish());  // Awake: not asked
    world.Step(2);                 // Start, LevelInit, then Play
    EXPECT_EQ(Game::StateCurrent(), State::Play);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(hub->win);

    world.Step(3);
    EXPECT_EQ(asked, 3);  // once per frame of Play
    EXPECT_TRUE(hub->win);
    Game::Player()->SpeedBoost();
    world.Step();
    const float boostBefore = Game::Player()->speedMultiplier;
    finishFrame = Frame() + 1;
    world.Step();
    EXPECT_EQ(Game::StateCurrent(), State::End);
    EXPECT_EQ(notes.back(), "end@" + std::to_string(finishFrame) + " in End");
    EXPECT_LT(boostAtEnd, boostBefore);  // the player was ticked in the frame that ended the level
    const int askedAtEnd = asked;
    world.Step(5);
    EXPECT_EQ(asked, askedAtEnd);
    EXPECT_FALSE(Game::Finish());
}

TEST_F(GameTest, FinishWithoutAnEndConditionOrWithAWonFlagOnly) {
    MakeHub([this] { FlowScripts(); });
    world.Step(2);
    ASSERT_EQ(Game::StateCurrent(), State::Play);
    EXPECT_FALSE(Game::Finish());
    hub->endCondition = [] { return std::array<bool, 2>{false, true}; };
    EXPECT_FALSE(Game::Finish());
    EXPECT_TRUE(hub->win);
    world.Step(3);
    EXPECT_EQ(Game::StateCurrent(), State::Play);
}

TEST_F(GameTest, StateNextInEndLogsEveryTimeAndStays) {
    MakeHub([this] { SetStateAction(State::End, Note("end")); });
    Game::OverrideState(State::End);
    log.Clear();
    for (int i = 0; i < 3; ++i) Game::StateNext();
    EXPECT_EQ(log.Messages(engine::LogLevel::Error), std::vector<std::string>(3, "[GAME] Game cycle ended."));
    EXPECT_EQ(Game::StateCurrent(), State::End);
    EXPECT_EQ(notes.size(), 1u);
}

TEST_F(GameTest, PauseGoesBackToPlayAndOverrideBypassesTheRule) {
    MakeHub([this] { FlowScripts(); });
    Game::OverrideState(State::Pause);
    EXPECT_EQ(Game::StateCurrent(), State::Pause);  // Pause has no script: it is set, nothing runs
    Game::StateNext();
    EXPECT_EQ(Game::StateCurrent(), State::Play);
    Game::OverrideState(State::LevelInit);
    EXPECT_EQ(Game::StateCurrent(), State::LevelInit);  // the flow's LevelInit advances 0.01 s later
    world.Step();
    EXPECT_EQ(Game::StateCurrent(), State::Play);
}

// An action that throws ends its routine with a logged error; the state stays as it was set.
TEST_F(GameTest, AFailingStepEndsItsRoutine) {
    MakeHub();
    SetStateAction(State::Pause, [] { throw std::runtime_error("broken step"); });
    Game::AddStateAction(State::Pause, Note("after"));
    Game::OverrideState(State::Pause);
    EXPECT_EQ(Game::StateCurrent(), State::Pause);
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ROUTINE] A frame routine failed and was ended: broken step"));
}

TEST_F(GameTest, ClassLevelAccessorsReadTheHub) {
    EXPECT_EQ(Game::Hub(), nullptr);
    EXPECT_EQ(Game::Player(), nullptr);
    EXPECT_EQ(Game::StateCurrent(), State::Awake);
    MakeHub([] { Current()->PlayerInstantiate(); });
    EXPECT_EQ(Game::Hub(), hub);
    ASSERT_NE(Game::Player(), nullptr);
    EXPECT_EQ(Game::Player()->Money(), 0.0f);  // constructor values until Init
    EXPECT_EQ(Game::GameInput(), nullptr);
    EXPECT_EQ(Game::Cam(), nullptr);

    Level* first = world->CreateNode("Building 0")->AddComponent<Level>();
    Level* second = world->CreateNode("Building 1")->AddComponent<Level>();
    hub->levels = {first, second};
    EXPECT_EQ(Game::Level(), first);
    hub->levelCurrent = 1;
    EXPECT_EQ(Game::Level(), second);
    EXPECT_EQ(Game::LevelCurrent(), 1);
    EXPECT_EQ(Game::LevelIndex(), 1);
    hub->levelCurrent = 2;
    EXPECT_EQ(Game::Level(), nullptr);

    Game::SetTurns(7);
    EXPECT_EQ(Game::Turns(), 7);
    hub->StateAdvanceAutomatic();
    EXPECT_TRUE(log.Contains("[GAME HUB] Turn 7 state Awake next animation."));

    world->DestroyImmediate(hub->GetNode());
    EXPECT_EQ(Game::Hub(), nullptr);
}

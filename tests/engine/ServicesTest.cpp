// A world's services: the class-level accessors read the services of the world whose frame runs,
// and a service that goes away leaves every world it was in. The process's shared part: what is set
// before any world is what every world sees, and one reset puts all of it back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/Application.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/RandomSource.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace {

using engine::Application;
using engine::EventSystem;
using engine::Input;
using engine::ProcessServices;
using engine::RandomSource;
using engine::Renderer;
using engine::SystemRole;
using engine::UiSystem;
using engine::World;

// What the accessors answer while a frame of `world` runs.
struct Seen {
    World* world = nullptr;
    Renderer* renderer = nullptr;
    UiSystem* ui = nullptr;
    EventSystem* events = nullptr;
};
struct Probe : engine::WorldSystem {
    void OnRender(World&) override {
        seen = {World::Current(), Renderer::Current(), UiSystem::Current(), EventSystem::Current()};
    }
    Seen seen;
};

std::unique_ptr<Renderer> MakeRenderer() {
    return std::make_unique<Renderer>(std::make_unique<engine::NullRenderBackend>());
}

TEST(ServicesTest, AccessorsReadTheServicesOfTheWorldWhoseFrameRuns) {
    TestWorld a;
    auto rendererA = MakeRenderer();
    a->AddSystem(rendererA.get());
    UiSystem uiA(a.world());
    Probe probeA;
    a->AddSystem(&probeA);

    // A second world made later is current at once, with none of the first one's services.
    TestWorld b;
    Probe probeB;
    b->AddSystem(&probeB);
    EXPECT_EQ(&b.world(), World::Current());
    EXPECT_EQ(nullptr, Renderer::Current());
    EXPECT_EQ(nullptr, UiSystem::Current());
    EXPECT_EQ(nullptr, EventSystem::Current());

    a.Step();
    EXPECT_EQ(&a.world(), probeA.seen.world);
    EXPECT_EQ(rendererA.get(), probeA.seen.renderer);
    EXPECT_EQ(&uiA, probeA.seen.ui);
    EXPECT_EQ(&uiA.Events(), probeA.seen.events);
    EXPECT_EQ(rendererA.get(), a->GetServices().Service(SystemRole::Render));
    EXPECT_EQ(&uiA, a->GetServices().Service(SystemRole::Ui));

    b.Step();
    EXPECT_EQ(&b.world(), probeB.seen.world);
    EXPECT_EQ(nullptr, probeB.seen.renderer);
    EXPECT_EQ(nullptr, probeB.seen.ui);
    EXPECT_EQ(nullptr, probeB.seen.events);
    // ...and after its frame the accessors keep answering for it.
    EXPECT_EQ(nullptr, Renderer::Current());

    // A service in another role's place is no renderer to the accessor.
    struct NotARenderer : engine::WorldSystem {
        SystemRole Role() const override { return SystemRole::Render; }
    } stand;
    b->AddSystem(&stand);
    EXPECT_EQ(&stand, b->GetServices().Service(SystemRole::Render));
    EXPECT_EQ(nullptr, Renderer::Current());
    b->RemoveSystem(&stand);
}

TEST(ServicesTest, AServiceThatGoesAwayLeavesEveryWorldItWasIn) {
    TestWorld a, b;
    struct Counter : engine::WorldSystem {
        explicit Counter(SystemRole role, int* ends) : role(role), ends(ends) {}
        SystemRole Role() const override { return role; }
        void OnEndOfFrame(World&) override { ++*ends; }
        SystemRole role;
        int* ends;
    };
    int ends = 0;
    {
        Counter audio(SystemRole::Audio, &ends), program(SystemRole::Program, &ends);
        for (TestWorld* tw : {&a, &b}) {
            (*tw)->AddSystem(&audio);
            (*tw)->AddSystem(&program);
        }
        a.Step();
        b.Step();
        EXPECT_EQ(4, ends);
        // A copy is in no world.
        Counter copy = program;
        (void)copy;
    }
    EXPECT_EQ(nullptr, a->GetServices().Service(SystemRole::Audio));
    EXPECT_EQ(nullptr, b->GetServices().Service(SystemRole::Audio));
    a.Step();  // nothing left to call into (ASan would see a freed system)
    b.Step();
    EXPECT_EQ(4, ends);

    // The other way round: a world that goes first leaves its systems free to go later.
    auto renderer = MakeRenderer();
    {
        World gone;
        gone.AddSystem(renderer.get());
        a->AddSystem(renderer.get());
        a.world().MakeCurrent();
    }
    EXPECT_EQ(renderer.get(), Renderer::Current());
    renderer.reset();
    EXPECT_EQ(nullptr, a->GetServices().Service(SystemRole::Render));
    a.Step();

    // A service replaced in its place is out of that world: it may outlive it, and go afterwards
    // without reaching back into it (ASan would see the freed world).
    auto first = MakeRenderer(), second = MakeRenderer();
    {
        World gone;
        gone.AddSystem(first.get());
        gone.AddSystem(second.get());
        EXPECT_EQ(second.get(), gone.GetServices().Service(SystemRole::Render));
    }
    first.reset();
    second.reset();
}

// Each piece of process-wide state: how a test changes it, and whether it reads as the process began.
struct ProcessState {
    const char* what;
    std::function<void()> change;
    std::function<bool()> asAtStart;
};
const std::vector<ProcessState>& ProcessStates() {
    static const std::vector<ProcessState> states = {
        {"application settings",
         [] {
             Application::SetPersistentDataPath("/saves");
             Application::SetTargetFrameRate(30);
             Application::Quit();
         },
         [] {
             return Application::PersistentDataPath() == "." && Application::TargetFrameRate() == -1 &&
                    !Application::QuitRequested();
         }},
        {"input",
         [] {
             Input::SetMultiTouchEnabled(false);
             Input::InjectTouchDown(3, {4, 5});
             Input::BeginFrame();
             Input::Gyro().enabled = true;
         },
         [] { return Input::MultiTouchEnabled() && Input::TouchCount() == 0 && !Input::Gyro().enabled; }},
        {"haptics",
         [] {
             engine::Haptics::SetBackend([] {});
             engine::Haptics::Pulse();
         },
         [] { return !engine::Haptics::HasBackend() && engine::Haptics::PulseCount() == 0; }},
        {"random source", [] { RandomSource::Shared().Seed(99); },
         [] { return RandomSource::Shared().Save() == RandomSource().Save(); }},
        {"sound output", [] { engine::AudioDevice::Shared().OpenSilent(); },
         [] { return !engine::AudioDevice::Shared().IsOpen(); }},
    };
    return states;
}

TEST(ProcessServicesTest, WhatIsSetBeforeAnyWorldIsWhatEveryWorldSees) {
    ProcessServices& process = ProcessServices::Get();
    ASSERT_EQ(0, process.WorldCount());
    Application::SetStreamingDataPath("/assets");
    RandomSource::Shared().Seed(7);
    const RandomSource::Snapshot seeded = RandomSource::Shared().Save();
    {
        World first;
        World second;
        EXPECT_EQ(2, process.WorldCount());
        EXPECT_EQ(&first.GetServices().Process(), &second.GetServices().Process());
        EXPECT_EQ("/assets", Application::StreamingDataPath());
        EXPECT_EQ(seeded, RandomSource::Shared().Save());
        // One input for the process: a touch injected while one world runs is there for the other.
        Input::InjectTouchDown(1, {10, 20});
        first.Step();
        EXPECT_EQ(&first, World::Current());
        second.MakeCurrent();
        EXPECT_EQ(1, Input::TouchCount());
    }
    EXPECT_EQ(0, process.WorldCount());
    EXPECT_EQ(nullptr, World::Current());
    EXPECT_EQ("/assets", Application::StreamingDataPath());  // worlds going leave it as it was
    process.ResetForTests();
}

TEST(ProcessServicesTest, OneResetPutsEveryPieceBackAndKeepsTheStoreAndTheWorld) {
    ProcessServices& process = ProcessServices::Get();
    engine::Prefs store;
    engine::Prefs::SetCurrent(&store);
    World world;
    Input::Gyroscope& gyro = Input::Gyro();
    for (const ProcessState& state : ProcessStates()) {
        SCOPED_TRACE(state.what);
        EXPECT_TRUE(state.asAtStart());
        state.change();
        EXPECT_FALSE(state.asAtStart());
        process.ResetForTests();
        for (const ProcessState& each : ProcessStates()) EXPECT_TRUE(each.asAtStart()) << each.what;
    }
    EXPECT_EQ(&gyro, &Input::Gyro());  // put back in place: what pointed at it still does
    EXPECT_EQ(&store, &engine::Prefs::Current());
    EXPECT_EQ(&world, World::Current());
    EXPECT_EQ(1, process.WorldCount());
    engine::Prefs::SetCurrent(nullptr);
}

// TestWorld resets as the test's last world goes, and not before: a world made inside another
// test's world leaves the outer one's state alone.
TEST(ProcessServicesTest, TheLastTestWorldLeavesTheProcessAsItBegan) {
    {
        TestWorld outer;
        Application::SetTargetFrameRate(24);
        { TestWorld inner; }
        EXPECT_EQ(24, Application::TargetFrameRate());
        EXPECT_TRUE(Application::IsHeadless());
    }
    EXPECT_EQ(-1, Application::TargetFrameRate());
    EXPECT_FALSE(Application::IsHeadless());
}

}  // namespace

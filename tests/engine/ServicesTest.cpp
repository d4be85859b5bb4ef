// A world's services: the class-level accessors read the services of the world whose frame runs,
// and a service that goes away leaves every world it was in.
#include <gtest/gtest.h>

#include <memory>

#include "engine/World.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace {

using engine::EventSystem;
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

}  // namespace

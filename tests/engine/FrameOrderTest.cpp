// The frame's stages run in World::Step's named order, whatever order the services and the
// program's systems were added in: platform, update, UI, render, overlays, the drawn frame
// finished, deferred destruction, then the end of frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "support/TestWorld.h"

namespace {

using engine::SystemRole;
using engine::World;

std::vector<std::string>* journal = nullptr;
void Note(const std::string& what) {
    if (journal) journal->push_back(what);
}

struct Recorder : engine::WorldSystem {
    Recorder(SystemRole role, std::string name) : role(role), name(std::move(name)) {}
    SystemRole Role() const override { return role; }
    void OnPlatformEvents(World&) override { Note(name + ":events"); }
    void OnUi(World&) override { Note(name + ":ui"); }
    void OnRender(World&) override { Note(name + ":render"); }
    void OnGui(World&) override { Note(name + ":gui"); }
    void OnEndOfFrame(World&) override { Note(name + ":end"); }
    SystemRole role;
    std::string name;
};

// Asks for its own node's destruction in its first step.
struct Doomed : engine::ComponentOf<Doomed> {
    void Update() override {
        Note("component:update");
        GetNode()->GetWorld().Destroy(GetNode());
    }
    void DrawOverlay() override { Note("component:overlay"); }
    void OnDestroy() override { Note("component:destroyed"); }
};

TEST(FrameOrderTest, StagesRunInTheirNamedOrderNotTheOrderAdded) {
    std::vector<std::string> seen;
    journal = &seen;
    TestWorld tw;
    Recorder program(SystemRole::Program, "program"), audio(SystemRole::Audio, "audio"), ui(SystemRole::Ui, "ui"),
        renderer(SystemRole::Render, "renderer"), platform(SystemRole::Platform, "platform");
    for (Recorder* r : {&program, &audio, &ui, &renderer, &platform}) tw->AddSystem(r);
    tw->CreateNode("doomed")->AddComponent<Doomed>();

    tw.Step();
    const std::vector<std::string> frame = {
        "platform:events",     "program:events", "component:update",  "ui:ui",  "program:ui",  "renderer:render",
        "ui:render",           "program:render", "component:overlay", "ui:gui", "program:gui", "renderer:end",
        "component:destroyed", "audio:end",      "program:end",
    };
    EXPECT_EQ(frame, seen);

    // A service's place is its role's: a second renderer takes the first one's place, and a removed
    // service leaves its stage empty.
    Recorder other(SystemRole::Render, "other");
    tw->AddSystem(&other);
    tw->RemoveSystem(&ui);
    seen.clear();
    tw.Step();
    EXPECT_EQ((std::vector<std::string>{"platform:events", "program:events", "program:ui", "other:render",
                                        "program:render", "program:gui", "other:end", "audio:end", "program:end"}),
              seen);
    journal = nullptr;
    for (Recorder* r : {&program, &audio, &other, &platform}) tw->RemoveSystem(r);
}

}  // namespace

// TestWorld: a headless world stepped frame by frame on a fixed 1/60 s step, for tests.
// Owns the world and makes the run headless; the test's last world puts the process-wide state
// (ProcessServices) back as the process started when it goes.
#pragma once

#include <functional>

#include "engine/Application.h"
#include "engine/World.h"

class TestWorld {
public:
    explicit TestWorld(double step = 1.0 / 60.0);
    ~TestWorld();

    engine::World& world() { return world_; }
    engine::World* operator->() { return &world_; }

    // Builds nodes inside an open build, so their components wake at its end like a loaded scene.
    void Build(const std::function<void(engine::World&)>& build);
    void Step(int frames = 1) { world_.StepFrames(frames); }
    // Steps until the predicate holds or maxFrames pass; returns whether it held.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 10000);

private:
    engine::World world_;
};

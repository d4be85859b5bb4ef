// TestWorld: the stepped headless world.
#include "support/TestWorld.h"

TestWorld::TestWorld(double step) {
    engine::Application::SetHeadless(true);
    world_.Clock().SetFixedStep(step);
}

TestWorld::~TestWorld() {
    world_.Clear();
    // The test's last world leaves the process as it started, for the next test.
    engine::ProcessServices& process = engine::ProcessServices::Get();
    if (process.WorldCount() == 1) process.ResetForTests();
}

void TestWorld::Build(const std::function<void(engine::World&)>& build) {
    world_.BeginBuild();
    build(world_);
    world_.EndBuild();
}

bool TestWorld::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    // Tests before stepping, so a predicate that already holds costs no frame.
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Step();
    }
    return predicate();
}

// OffscreenGl: opening and closing the offscreen context.
#include "support/OffscreenGl.h"

#include "engine/Screen.h"

// Creates a headless platform, gives its render backend to a renderer and registers both with the
// world; Close undoes this in reverse. Since world_ is set last, a Close after a failed Open frees
// what was made without removing systems that were never added.
std::string OffscreenGl::Open(engine::World& world, int width, int height) {
    engine::PlatformOptions options;
    options.headless = true;
    options.needPixels = true;
    options.width = width;
    options.height = height;
    std::string error;
    platform = engine::Platform::Create(options, error);
    if (!platform) return "no GL context offscreen: " + error;
    auto backend = platform->CreateRenderBackend();
    if (!backend->DrawsPixels()) return "the GL backend could not start";
    renderer = std::make_unique<engine::Renderer>(std::move(backend));
    world.AddSystem(platform.get());
    world.AddSystem(renderer.get());
    world_ = &world;
    return {};
}

void OffscreenGl::Close() {
    if (world_) {
        if (renderer) world_->RemoveSystem(renderer.get());
        if (platform) world_->RemoveSystem(platform.get());
        world_ = nullptr;
    }
    renderer.reset();
    platform.reset();
    // The screen size is process-wide, so the next test gets 1080 x 1920 again.
    engine::Screen::SetSize(1080, 1920);
}

// OffscreenGl: a real GL context on the device backend's offscreen surface with a renderer attached
// to a world, for the tests that check drawn pixels. Open says why it could not start, so those tests can skip.
#pragma once

#include <memory>
#include <string>

#include "engine/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

class OffscreenGl {
public:
    OffscreenGl() = default;
    ~OffscreenGl() { Close(); }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // Empty when the context and the renderer run; otherwise the reason.
    std::string Open(engine::World& world, int width, int height);
    // Detaches from the world; the renderer goes before the context it draws with.
    void Close();

    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::Renderer> renderer;

private:
    engine::World* world_ = nullptr;
};

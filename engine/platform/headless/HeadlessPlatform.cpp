// HeadlessPlatform: the virtual screen and the null backend.
#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/render/NullRenderBackend.h"

namespace engine {

// Constructing this platform changes shared state: the headless flag and the screen size, where
// each side falls back on its own, so 500 x 0 becomes 500 x 1920.
HeadlessPlatform::HeadlessPlatform(int width, int height) {
    Screen::SetSize(width > 0 ? width : defaultHeadlessWidth, height > 0 ? height : defaultHeadlessHeight);
    Application::SetHeadless(true);
}

std::unique_ptr<RenderBackend> HeadlessPlatform::CreateRenderBackend() { return std::make_unique<NullRenderBackend>(); }

}  // namespace engine

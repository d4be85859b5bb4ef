// Platform: choosing and opening the platform for a run.
#include "engine/platform/Platform.h"

#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"

namespace engine {

bool Platform::HasDisplay() {
#if defined(__linux__) || defined(__FreeBSD__)
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
#else
    return true;
#endif
}

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options, std::string& error) {
    if (options.headless && !options.needPixels)
        return std::make_unique<HeadlessPlatform>(options.width, options.height);

    const bool offscreen = options.headless || (options.needPixels && !HasDisplay());
    if (offscreen && !options.headless) Log::Info("[PLATFORM] No display: drawing offscreen for the screenshot.");
    auto sdl = std::make_unique<SdlPlatform>();
    if (!sdl->Open(options, offscreen, error)) {
        if (!offscreen && !HasDisplay()) error += "; there is no display to open a window on (use --headless)";
        return nullptr;
    }
    // SDL falls back to its offscreen driver when no display answers; a game nobody can see is no
    // window, unless SDL_VIDEODRIVER asked for it.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!offscreen && std::string(sdl->Name()) == "offscreen" && !(asked && *asked)) {
        error = "no display to open a window on (use --headless, or --screenshot to draw offscreen)";
        return nullptr;
    }
    return sdl;
}

}  // namespace engine

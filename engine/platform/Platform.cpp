// Platform: choosing the platform for a run.
#include "engine/platform/Platform.h"

#include <cstdlib>
#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"

namespace engine {

// Picks the backend for a run. Create builds the headless platform only when no pixels are needed
// and passes every other request to OpenDevice. HasDisplay reads the environment on Linux and
// FreeBSD, where an empty variable counts as unset.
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
    return OpenDevice(options, error);
}

}  // namespace engine

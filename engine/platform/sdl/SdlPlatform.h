// SdlPlatform: the desktop and device platform on SDL2 — a resizable, high-DPI aware window with an
// OpenGL ES 3.0 context (desktop GL 3.3 core when ES is not offered), or SDL's offscreen driver for
// a real GL context without a window. Turns SDL events into engine input (the gyroscope's readings
// too), screen size, focus, visibility and quit requests; paces frames with a sleeping FrameLimiter;
// presents.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/platform/FrameLimiter.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlGyro.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class SdlPlatform : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window and its GL context. offscreen selects SDL's offscreen driver (EGL), which
    // draws for real but shows nothing. False, with the reason in `error`, when that fails.
    bool Open(const PlatformOptions& options, bool offscreen, std::string& error);

    const char* Name() const override { return offscreen_ ? "offscreen" : "window"; }
    std::unique_ptr<RenderBackend> CreateRenderBackend() override;
    bool IsVisible() const override { return visible_; }
    double FixedStep() const override { return fixedStep_ ? headlessStep : 0.0; }
    void WaitForNextFrame() override;
    double FrameSeconds() override { return fixedStep_ ? headlessStep : limiter_.Lap(); }
    void Present() override;
    void OnPlatformEvents(World& world) override;

    // One SDL event into the engine: touches and the mouse (pixels from the bottom-left), wheel, keys,
    // gyroscope readings, focus, size, visibility, quit. Public so that tests can feed events.
    void HandleEvent(const SDL_Event& event, World& world);

    SDL_Window* Window() const { return window_; }
    bool IsEs() const { return es_; }
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);

private:
    void UpdateScreenSize();
    void ApplySwapInterval();
    int FingerSlot(std::int64_t touchId, std::int64_t fingerId, bool create);
    glm::vec2 MousePixels(int x, int y) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
    bool offscreen_ = false;
    bool fixedStep_ = false;
    bool es_ = false;
    bool visible_ = true;
    bool haptics_ = false;
    int windowWidth_ = 1, windowHeight_ = 1;      // in window coordinates (points)
    int drawableWidth_ = 1, drawableHeight_ = 1;  // in pixels
    int swapInterval_ = -2;                       // as last applied; -2 = not yet
    bool swapIntervalWorks_ = false;
    int refreshRate_ = 60;
    FrameLimiter limiter_;
    SdlGyro gyro_;

    // SDL finger ids to engine finger ids (1 and up; 0 is the mouse).
    struct Finger {
        std::int64_t touchId = 0;
        std::int64_t fingerId = 0;
        bool used = false;
    };
    static constexpr int maxFingers = 10;
    Finger fingers_[maxFingers];
};

}  // namespace engine

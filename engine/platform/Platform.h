// Platform: the layer between the engine and the device — window and GL context (or none), events
// turned into input, screen size and focus, frame pacing and presenting, haptics and the folders the
// device gives the program. One per process, made by the program through Platform::Create and added
// to the world as a system (it polls in OnPlatformEvents).
//
// Each backend is one folder under engine/platform/ and the only code that sees its device library:
//   headless/  no window, no GPU: a virtual screen and frames of a fixed step (always built)
//   sdl/       the desktop and device backend on SDL2: a window, or SDL's offscreen driver (real GL,
//              no window); SDL haptics, key codes and folders
// The build links headless/ and exactly one device backend, chosen in cmake/Platform.cmake; the
// device backend defines OpenDevice, UserDataFolder and ProgramFolder. A new backend is a folder
// with a Platform subclass and those three functions, plus its lines there.
//
// A frame on any backend: FrameSeconds() at its start, OnPlatformEvents() inside World::Step,
// Present() at its end; WaitForNextFrame() between frames where the program paces its own loop.
#pragma once

#include <memory>
#include <string>

#include "engine/World.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct PlatformOptions {
    bool headless = false;    // no window; frames of a fixed 1/60 s, run back to back
    bool needPixels = false;  // frames must really be drawn (a screenshot): GL offscreen when headless
    int width = 0;            // 0 = the default: a 540 x 960 window, a 1080 x 1920 headless screen
    int height = 0;
    std::string title;  // the window's title, given by the program
};

class Platform : public WorldSystem {
public:
    SystemRole Role() const override { return SystemRole::Platform; }
    static constexpr int defaultWindowWidth = 540;
    static constexpr int defaultWindowHeight = 960;
    static constexpr int defaultHeadlessWidth = 1080;
    static constexpr int defaultHeadlessHeight = 1920;
    static constexpr double headlessStep = 1.0 / 60.0;

    // Opens the platform the options call for: plain headless, unless pixels are needed; else the
    // device backend. Sets the screen size and Application::SetHeadless. nullptr, with the reason in
    // `error`, when none opens.
    static std::unique_ptr<Platform> Create(const PlatformOptions& options, std::string& error);
    // The device backend of this build: an offscreen GL surface when pixels are needed headless or
    // there is no display to open a window on, else a window. nullptr, with the reason, on failure.
    static std::unique_ptr<Platform> OpenDevice(const PlatformOptions& options, std::string& error);

    // The per-user writable folder of the program, created when missing, without a trailing slash;
    // the device's own place where it has one, else Files::UserDataFolder. Empty when none can be
    // made. Usable before any platform is open.
    static std::string UserDataFolder(const std::string& org, const std::string& app);
    // The folder the program was installed in, without a trailing slash ("." when unknown).
    static std::string ProgramFolder();

    virtual const char* Name() const = 0;
    // The GL backend when the platform has a context that runs it, else the null backend.
    virtual std::unique_ptr<RenderBackend> CreateRenderBackend() = 0;
    // False while the window is hidden or minimised: draw nothing, present nothing.
    virtual bool IsVisible() const = 0;
    // The world clock's fixed step in seconds, 0 for measured real time.
    virtual double FixedStep() const = 0;
    // Sleeps until the next frame is due, on a platform whose loop paces itself (the desktop). The
    // program's loop calls it between frames; a host that calls each frame itself never does.
    virtual void WaitForNextFrame() = 0;
    // The seconds since the previous frame began (the fixed step on a fixed-step platform, 0 on the
    // first call of a measured one). Called once at the start of every frame.
    virtual double FrameSeconds() = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;

    // True when a window could be shown on this machine (an X or Wayland display is set).
    static bool HasDisplay();
};

}  // namespace engine

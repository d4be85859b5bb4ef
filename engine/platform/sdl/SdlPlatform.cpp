// SdlPlatform: window and context creation, event translation, pacing and presenting.
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Application.h"
#include "engine/GlApi.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/platform/sdl/SdlHaptics.h"
#include "engine/platform/sdl/SdlKeys.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/NullRenderBackend.h"

namespace engine {
namespace {

// Opens an SDL window or offscreen surface with a GL context, turns SDL's event queue into engine
// input and paces the frames. OpenDevice builds the object and calls Open, which must succeed
// before a render backend is made; the destructor undoes whatever part of Open was reached.
// OnPlatformEvents drains the queue into HandleEvent, which injects input and updates sizes,
// visibility and finger slots. WaitForNextFrame and Present read that same state. Pointer
// positions are scaled with the sizes UpdateScreenSize last stored, so it has to run after a size
// change and before the next input.
struct ContextKind {
    int profile, major, minor;
    const char* name;
};
// Tried in this order on the same window, so ES wins where the driver offers both. The name goes
// into the error text of a failed attempt.
constexpr ContextKind kContexts[] = {
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
};

// SDL numbers the middle button 2 and the right one 3, while the engine has right as 1 and middle
// as 2, so subtracting one would swap them. On -1 HandleEvent drops the event.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

}  // namespace

std::unique_ptr<Platform> Platform::OpenDevice(const PlatformOptions& options, std::string& error) {
    // Headless always draws offscreen. Otherwise that happens here only when pixels are needed and
    // no display exists; a plain run without a display still tries a window, so that it ends with
    // a message instead of playing unseen.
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
    // Name() tells the driver SDL really started, because Open sets offscreen_ again once video is
    // up. An empty SDL_VIDEODRIVER counts as unset. Leaving here destroys sdl, which closes what
    // Open made.
    if (!offscreen && std::string(sdl->Name()) == "offscreen" && !(asked && *asked)) {
        error = "no display to open a window on (use --headless, or --screenshot to draw offscreen)";
        return nullptr;
    }
    return sdl;
}

SdlPlatform::SdlPlatform() = default;

// Each step checks its own field because Open may have stopped halfway. The context goes before
// its window and video goes last, since both depend on it. Quitting video gives back only this
// object's hold; the extra one taken in Open stays.
SdlPlatform::~SdlPlatform() {
    if (haptics_) SdlHaptics::Close();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlPlatform::Open(const PlatformOptions& options, bool offscreen, std::string& error) {
    offscreen_ = offscreen;
    // Follows headless, not offscreen: a screenshot run that draws offscreen for want of a display
    // still runs in real time.
    fixedStep_ = options.headless;
    // The driver is picked when video starts, so the hint has to come first. Override priority
    // makes it win over an SDL_VIDEODRIVER in the environment.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Touches and the mouse stay apart: the engine makes the left button a finger itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL could not start its video (") + SDL_GetError() + ")";
        return false;
    }
    // Set as soon as video is up, so that the destructor gives it back even when a later step
    // fails.
    ownsVideo_ = true;
    // The GL driver stays loaded until the process ends: unloading Mesa's drivers leaks on the way
    // out and makes the next window slow to open. One extra hold on video and the GL library does it.
    static bool glHeld = false;
    // SDL counts the starts of a subsystem, so this second one outlasts the destructor's quit. The
    // flag is static: one hold per process, however many platforms are opened. A failed load is
    // only a warning, as making an OpenGL window loads the library anyway.
    if (!glHeld && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        glHeld = true;
        if (SDL_GL_LoadLibrary(nullptr) != 0)
            Log::Warning(std::string("[PLATFORM] The GL library did not load early (") + SDL_GetError() + ").");
    }
    // SDL may have started its offscreen driver without being told to here. Sizing, multisampling
    // and presenting must then follow the offscreen rules too.
    offscreen_ =
        offscreen || std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") == "offscreen";

    int width = options.width, height = options.height;
    // One size of zero or less replaces both, so a given width without a height is not used.
    if (width <= 0 || height <= 0) {
        width = options.headless ? defaultHeadlessWidth : defaultWindowWidth;
        height = options.headless ? defaultHeadlessHeight : defaultWindowHeight;
        // A default window fits the screen it opens on: portrait, never taller than the desktop.
        SDL_Rect usable;
        if (!offscreen_ && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h * 0.92) {
            // Both sides shrink by one factor, which keeps the shape. With 1000 usable points and
            // a default height of 1150, k is 920 / 1150 = 0.8, and a width of 500 becomes 400.
            const float k = usable.h * 0.92f / height;
            width = std::max(1, static_cast<int>(width * k));
            height = std::max(1, static_cast<int>(height * k));
        }
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (offscreen_) flags = SDL_WINDOW_OPENGL;
    std::string lastError;
    // Offscreen surfaces go without multisampling: Mesa's software driver leaks its multisampled
    // pbuffers, and a screenshot does not need it.
    const int firstSamples = offscreen_ ? 0 : 4;
    // The attributes choose the window's pixel format, so they are set before it is made, and
    // another sample count needs another window. A visible window is tried with 4 samples and then
    // with none; offscreen, both rounds ask for none.
    for (int samples : {firstSamples, 0}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   flags);
        if (!window_) {
            lastError = SDL_GetError();
            continue;
        }
        for (const ContextKind& kind : kContexts) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
            context_ = SDL_GL_CreateContext(window_);
            if (context_) {
                es_ = kind.profile == SDL_GL_CONTEXT_PROFILE_ES;
                break;
            }
            lastError = std::string(kind.name) + ": " + SDL_GetError();
        }
        if (context_) break;
        // No kind of context worked on this window. The pointer is cleared so that the destructor
        // does not destroy it a second time when the last round fails too.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) {
        error = "no OpenGL ES 3.0 or OpenGL 3.3 context could be made (" + lastError + ")";
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));

    SDL_DisplayMode mode;
    // SDL gives a rate of 0 when it does not know it; the default of 60 then stays and
    // WaitForNextFrame calculates with that.
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) refreshRate_ = mode.refresh_rate;
    float ddpi = 0.0f;
    if (!offscreen_ && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0.0f)
        Screen::SetDpi(ddpi);
    UpdateScreenSize();
    // The swap interval belongs to the current context, so this comes after the context is made
    // current.
    ApplySwapInterval();
    Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    Application::SetHeadless(options.headless);
    if (!offscreen_) {
        haptics_ = SdlHaptics::Open();
        gyro_.Init();
    }
    Log::Info(std::string("[PLATFORM] ") + (offscreen_ ? "Offscreen surface " : "Window ") +
              std::to_string(drawableWidth_) + "x" + std::to_string(drawableHeight_) + " on SDL's '" +
              (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + "' driver.");
    return true;
}

std::unique_ptr<RenderBackend> SdlPlatform::CreateRenderBackend() {
    // GL calls act on the current context, so it is made current before Init. The caller gets a
    // backend either way: a failed Init costs the picture, not the run.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    auto gl = std::make_unique<GlRenderBackend>();
    if (gl->Init()) return gl;
    Log::Error("[RENDER] The GPU cannot run the game's shaders; nothing will be drawn.");
    return std::make_unique<NullRenderBackend>();
}

// Window sizes are in points and drawable sizes in pixels: on a high-DPI screen 400 points can be
// 800 pixels. All are held at 1 or more because MousePixels divides by the window size. Screen is
// told the pixel size.
void SdlPlatform::UpdateScreenSize() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    windowWidth_ = std::max(1, windowWidth_);
    windowHeight_ = std::max(1, windowHeight_);
    drawableWidth_ = std::max(1, drawableWidth_);
    drawableHeight_ = std::max(1, drawableHeight_);
    Screen::SetSize(drawableWidth_, drawableHeight_);
}

// The starting value of -2 differs from both 0 and 1, so the first call reaches SDL. Later calls
// do so only when the setting has changed, which keeps the call in each frame cheap. A refusal is
// remembered as well and not tried again until the setting changes.
void SdlPlatform::ApplySwapInterval() {
    const int wanted = Application::VSyncCount() > 0 ? 1 : 0;
    if (wanted == swapInterval_) return;
    swapInterval_ = wanted;
    swapIntervalWorks_ = SDL_GL_SetSwapInterval(wanted) == 0;
}

bool SdlPlatform::IsFullscreen() const {
    // The desktop flag contains the bit of SDL_WINDOW_FULLSCREEN, so this test is true for both
    // kinds of fullscreen.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Takes the desktop's own resolution, so the display mode is not switched. The sizes are read at
// once, so that input handled before the size event arrives is already scaled correctly.
void SdlPlatform::SetFullscreen(bool fullscreen) {
    if (!window_ || offscreen_) return;
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateScreenSize();
}

void SdlPlatform::WaitForNextFrame() {
    // With a fixed step, game time does not depend on the clock, so waiting would only slow the
    // run down.
    if (fixedStep_) return;
    ApplySwapInterval();
    // A target of zero or less means 60. On a 60 Hz display with working sync, a target of 60
    // becomes a cap of 63, so the swap sets the pace. A target of 30 is below 59, stays 30, and
    // the limiter alone paces the loop.
    double fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60.0;
    // With working vertical sync at or below the target, the display paces the loop; the limiter
    // stays as a cap a little above, in case the sync is ignored (some drivers, offscreen surfaces).
    if (swapInterval_ > 0 && swapIntervalWorks_ && fps >= refreshRate_ - 1)
        fps = std::max(fps, refreshRate_ * 1.0) * 1.05;
    // Hidden: nothing is drawn; a slow beat keeps events and game time going at little cost.
    if (!visible_) fps = std::min(fps, 10.0);
    limiter_.Wait(fps);
}

void SdlPlatform::Present() {
    if (!visible_ || !window_) return;
    SDL_GL_SwapWindow(window_);
    // An offscreen surface has no display to pace it: finish the frame here, or frames would queue
    // up in the driver without bound.
    if (offscreen_) glFinish();
}

void SdlPlatform::OnPlatformEvents(World& world) {
    gyro_.Follow(Input::Gyro().enabled);
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, world);
}

// Gives a finger a small number that it keeps from touch to lift. The device id is compared too,
// since two touch devices may use the same finger id. A known finger is looked up first, so a
// repeated down event does not take a second slot. Without create, an unknown finger gives -1; so
// does an eleventh finger with it.
int SdlPlatform::FingerSlot(std::int64_t touchId, std::int64_t fingerId, bool create) {
    for (int i = 0; i < maxFingers; ++i)
        if (fingers_[i].used && fingers_[i].touchId == touchId && fingers_[i].fingerId == fingerId) return i;
    if (!create) return -1;
    for (int i = 0; i < maxFingers; ++i)
        if (!fingers_[i].used) {
            fingers_[i] = {touchId, fingerId, true};
            return i;
        }
    return -1;
}

glm::vec2 SdlPlatform::MousePixels(int x, int y) const {
    // Window coordinates (points, top-left origin) to drawable pixels from the bottom-left.
    const float sx = static_cast<float>(drawableWidth_) / windowWidth_;
    const float sy = static_cast<float>(drawableHeight_) / windowHeight_;
    // The half aims at the middle of the point. With a 400x800 window on an 800x1600 drawable both
    // scales are 2, and the top-left point (0, 0) becomes (1, 1599).
    return {(x + 0.5f) * sx, drawableHeight_ - (y + 0.5f) * sy};
}

void SdlPlatform::HandleEvent(const SDL_Event& e, World& world) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Application::Quit();
            break;

        case SDL_APP_WILLENTERBACKGROUND:
            visible_ = false;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            visible_ = true;
            break;

        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    world.NotifyFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Fingers and buttons held when focus goes will never report their release.
                    Input::InjectReleaseAll();
                    // With its slot gone, a finger still on the glass is ignored by FingerSlot
                    // until it touches down anew.
                    for (Finger& f : fingers_) f.used = false;
                    world.NotifyFocus(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    UpdateScreenSize();
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    visible_ = false;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_EXPOSED:
                    visible_ = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit();
                    break;
                default:
                    break;
            }
            break;

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            // Only a down event may claim a slot. A move or lift of a finger that never got one,
            // or lost it with the focus, is dropped.
            const int slot = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, down);
            if (slot < 0) break;
            // Normalised window position, top-left origin, to pixels from the bottom-left.
            const glm::vec2 p(e.tfinger.x * drawableWidth_, (1.0f - e.tfinger.y) * drawableHeight_);
            // Id 0 is the mouse, so slots 0 to 9 become ids 1 to 10.
            const int id = slot + 1;
            if (down)
                Input::InjectTouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                Input::InjectTouchMove(id, p);
            else {
                Input::InjectTouchUp(id, p);
                fingers_[slot].used = false;
            }
            break;
        }

        case SDL_MOUSEMOTION:
            // SDL marks mouse events it made from touches with this id. The hint in Open turns
            // them off; should one still arrive, the finger would otherwise count twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::InjectMouseMove(MousePixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = MouseButtonIndex(e.button.button);
            if (button < 0) break;
            // A button event carries its own position. Moving there first lets the press act where
            // it happened, even if no motion event came before it.
            Input::InjectMouseMove(MousePixels(e.button.x, e.button.y));
            Input::InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            glm::vec2 d(e.wheel.preciseX, e.wheel.preciseY);
            // With flipped scrolling SDL reports both amounts with the opposite sign; negating
            // them gives the wheel's own direction back.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
            Input::InjectMouseWheel(d);
            break;
        }

        case SDL_SENSORUPDATE:
            SdlGyro::Apply(e.sensor);
            break;

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats of a held key are dropped, so one press gives the game one down and one up,
            // and holding F11 toggles only once.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode sym = e.key.keysym.sym;
            // Desktop window key: F11 toggles fullscreen. Every key also reaches the game (Escape pauses,
            // F shows the frame rate).
            if (down && sym == SDLK_F11) SetFullscreen(!IsFullscreen());
            const Key key = KeyFromSdl(sym);
            if (key != Key::Unknown) Input::InjectKey(key, down);
            break;
        }
        default:
            break;
    }
}

}  // namespace engine

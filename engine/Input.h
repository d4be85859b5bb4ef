// Input: the touches, mouse, keys and gyroscope of the current frame, process-wide and read by
// static calls. The platform layer, tests and input scripts feed events in through Inject*; then the
// frame loop calls BeginFrame(), which turns the events since its last call into this frame's state.
// Fixed-size storage: a frame allocates nothing.
#pragma once

#include <cstdint>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Touch.h"

namespace engine {

// The keys the desktop controls use, and a few more for tools. Each platform backend maps its own key codes onto these.
enum class Key : std::uint8_t {
    Unknown,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

class Input {
public:
    struct Gyroscope {
        bool enabled = false;          // written by the game; while off or unavailable the readings stay at rest
        bool available = false;        // the device has one: set by the platform, or by the first reading
        glm::vec3 rotationRate{0.0f};  // radians per second about the device's x, y and z axes
        glm::quat attitude{1.0f, 0.0f, 0.0f, 0.0f};  // the device's orientation
    };

    static constexpr int MaxTouches = 10;       // further fingers are ignored until one lifts
    static constexpr int MouseButtonCount = 5;  // 0 left, 1 right, 2 middle, 3 and 4 side buttons
    static constexpr int MouseFingerId = 0;     // the finger the left mouse button plays
    static constexpr int MaxQueuedEvents = 256;

    Input() = delete;

    // ---- this frame, valid after BeginFrame() ----
    static int TouchCount();
    // A touch of this frame in the order the fingers went down; out of range gives a touch with
    // fingerId -1 and phase Canceled.
    static const Touch& GetTouch(int index);
    static std::span<const Touch> Touches();

    static glm::vec2 MousePosition();            // pixels, origin at the bottom-left corner
    static bool GetMouseButton(int button);      // held in this frame
    static bool GetMouseButtonDown(int button);  // pressed in this frame
    static bool GetMouseButtonUp(int button);    // released in this frame
    static glm::vec2 MouseScrollDelta();         // wheel movement in this frame; y > 0 is away from the user

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    static Gyroscope& Gyro();

    // ---- settings, kept by Reset() ----
    static bool TouchSupported();  // the device has a touch screen (set by the platform)
    static void SetTouchSupported(bool supported);
    static bool MultiTouchEnabled();  // when off, only the first finger down is reported
    static void SetMultiTouchEnabled(bool enabled);
    static bool MouseAsTouch();  // the left mouse button also plays finger 0; on by default
    static void SetMouseAsTouch(bool enabled);

    // ---- frame loop ----
    // Applies the events injected since the last call. A finger or button that goes down and up
    // between two calls reports its press in this frame and its release in the next, so no tap is lost.
    static void BeginFrame();
    // Forgets every finger, button, key, reading and queued event; keeps the settings (which
    // ProcessServices::ResetForTests puts back as well).
    static void Reset();

    // ---- injection: the platform layer, tests and input scripts; positions in pixels from the bottom-left ----
    static void InjectTouchDown(int fingerId, glm::vec2 position);
    static void InjectTouchMove(int fingerId, glm::vec2 position);
    static void InjectTouchUp(int fingerId, glm::vec2 position);
    static void InjectTouchCancel(int fingerId);
    static void InjectMouseMove(glm::vec2 position);
    static void InjectMouseButton(int button, bool down);
    static void InjectMouseWheel(glm::vec2 delta);
    static void InjectKey(Key key, bool down);  // a repeated press while held is ignored
    static void InjectGyro(glm::vec3 rotationRate, glm::quat attitude = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Cancels every finger and releases every button and key: the platform calls it on focus loss.
    static void InjectReleaseAll();

    static int DroppedEventCount();  // events lost because more than MaxQueuedEvents came in one frame
};

}  // namespace engine

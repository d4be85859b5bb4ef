// Input: the event queue, the per-frame resolution of phases and edges, and the injection calls.
#include "engine/Input.h"

#include <array>

#include "engine/Log.h"
#include "engine/Services.h"

namespace engine {
namespace {

// Turns a stream of injected events into one stable picture of input per frame. The Inject calls
// filter repeats and append to a fixed queue, while BeginFrame replays that queue against the
// frame state and leaves behind whatever must wait. Two views of what is down live side by side:
// one follows the injected stream at once, the other shows what game code reads and can lag by
// several frames. Mouse position, wheel and gyroscope samples bypass the queue and are copied over
// at the end of BeginFrame.
constexpr int KeyCount = static_cast<int>(Key::Count);
constexpr int TrackedFingers = 32;  // fingers the injection side remembers as down

// The order matters: SameTarget takes every kind up to TouchCancel for a touch event, so a new
// touch kind belongs before it.
enum class EventKind : std::uint8_t { TouchDown, TouchMove, TouchUp, TouchCancel, MouseButton, Key };

struct QueuedEvent {
    EventKind kind = EventKind::TouchMove;
    bool down = false;
    int id = 0;  // finger id, mouse button or key
    glm::vec2 position{0.0f};
};

struct Finger {
    Touch touch;
    glm::vec2 previous{0.0f};  // position reported in the last frame
    bool beganNow = false;
    bool endedNow = false;
};

// held lasts across frames, while down and up are edges that BeginFrame clears. Since changedNow
// admits one change, down and up are never both true in a frame.
struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
    bool changedNow = false;  // one change per frame; a second one waits for the next frame
};

struct Settings {
    bool touchSupported = false;
    bool multiTouch = true;
    bool mouseAsTouch = true;
};

struct State {
    Settings settings;

    // The frame as game code sees it.
    std::array<Finger, Input::MaxTouches> fingers{};
    std::array<Touch, Input::MaxTouches> touches{};
    int fingerCount = 0;
    glm::vec2 mousePosition{0.0f};
    glm::vec2 wheel{0.0f};
    std::array<Button, Input::MouseButtonCount> buttons{};
    std::array<Button, KeyCount> keys{};
    Input::Gyroscope gyro;

    // Injected and not yet applied.
    std::array<QueuedEvent, Input::MaxQueuedEvents> queue{};
    int queued = 0;
    glm::vec2 pendingMouse{0.0f};
    glm::vec2 pendingWheel{0.0f};
    bool gyroSample = false;
    glm::vec3 sampleRate{0.0f};
    glm::quat sampleAttitude{1.0f, 0.0f, 0.0f, 0.0f};

    // What the event stream says is down right now, ahead of the frame state.
    std::array<int, TrackedFingers> downFingers{};
    int downFingerCount = 0;
    std::array<bool, Input::MouseButtonCount> buttonsDown{};
    std::array<bool, KeyCount> keysDown{};
    bool mouseTouchActive = false;

    int dropped = 0;
};

State& S() { return ProcessServices::Get().State<State>(); }

const Touch NoTouch{};

// Events with the same target must keep their order. Touch events match on finger id whatever
// their kind, so a press and a release of finger 3 match, while mouse button 0 and finger 0 do
// not.
bool SameTarget(const QueuedEvent& a, const QueuedEvent& b) {
    const bool aTouch = a.kind <= EventKind::TouchCancel;
    const bool bTouch = b.kind <= EventKind::TouchCancel;
    if (aTouch || bTouch) return aTouch && bTouch && a.id == b.id;
    return a.kind == b.kind && a.id == b.id;
}

void Enqueue(const QueuedEvent& event) {
    State& s = S();
    if (event.kind == EventKind::TouchMove) {
        // Only the latest position of a finger matters: fold it into its last queued move.
        for (int i = s.queued - 1; i >= 0; --i) {
            if (!SameTarget(s.queue[i], event)) continue;
            if (s.queue[i].kind == EventKind::TouchMove) {
                s.queue[i].position = event.position;
                return;
            }
            // A press or release of this finger lies in between, so the move has to stay behind
            // it. With down, move, up queued for a finger, a new move is appended; with only down
            // and move, the queued move takes the new position.
            break;
        }
    }
    if (s.queued == Input::MaxQueuedEvents) {
        // Only the first loss is logged, so a flood does not fill the log; Reset zeroes the count
        // and lets the warning appear again.
        if (s.dropped++ == 0) {
            Log::Warning("[INPUT] More than 256 input events came in one frame; the extra ones were dropped.");
        }
        return;
    }
    s.queue[s.queued++] = event;
}

int TrackedFinger(int fingerId) {
    State& s = S();
    for (int i = 0; i < s.downFingerCount; ++i)
        if (s.downFingers[i] == fingerId) return i;
    return -1;
}

void Untrack(int fingerId) {
    State& s = S();
    const int i = TrackedFinger(fingerId);
    if (i < 0) return;
    // Fills the gap with the last entry, so order is not kept: removing 4 from 4, 7, 9 leaves 9,
    // 7.
    s.downFingers[i] = s.downFingers[--s.downFingerCount];
}

Finger* FindFinger(int fingerId) {
    State& s = S();
    for (int i = 0; i < s.fingerCount; ++i)
        if (s.fingers[i].touch.fingerId == fingerId) return &s.fingers[i];
    return nullptr;
}

bool AllFingersEnding() {
    State& s = S();
    for (int i = 0; i < s.fingerCount; ++i)
        if (!s.fingers[i].endedNow) return false;
    return true;
}

// Applies one event to the frame; false when it has to wait for the next frame.
bool ApplyTouch(const QueuedEvent& e) {
    State& s = S();
    Finger* finger = FindFinger(e.id);
    switch (e.kind) {
        case EventKind::TouchDown: {
            if (finger) {
                if (finger->endedNow) return false;  // the same finger again: next frame
                finger->touch.position = e.position;
                return true;
            }
            const bool full = s.fingerCount == Input::MaxTouches || (!s.settings.multiTouch && s.fingerCount > 0);
            // While at least one reported finger is still held, the press is consumed without
            // effect, and that finger's later moves and release find no entry and are consumed
            // too.
            if (full) return !AllFingersEnding();  // room comes next frame, or never for this finger
            Finger& added = s.fingers[s.fingerCount++];
            added = Finger{};
            added.touch.fingerId = e.id;
            added.touch.position = e.position;
            added.touch.phase = TouchPhase::Began;
            added.previous = e.position;
            added.beganNow = true;
            return true;
        }
        case EventKind::TouchMove:
            if (!finger) return true;
            if (finger->endedNow) return false;
            finger->touch.position = e.position;
            return true;
        case EventKind::TouchUp:
        case EventKind::TouchCancel:
            if (!finger) return true;
            // A tap injected between two frames is spread out: Began in frame 1 with the release
            // held back, Ended in frame 2, and the entry is gone in frame 3.
            if (finger->beganNow || finger->endedNow) return false;  // Began gets its own frame
            // A cancel carries no real position, so the finger keeps its last one.
            if (e.kind == EventKind::TouchUp) finger->touch.position = e.position;
            finger->touch.phase = e.kind == EventKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            finger->endedNow = true;
            return true;
        default:
            return true;
    }
}

// Returns false to hold an event back. Down, up, down within one frame therefore shows as a press,
// a release and a press over three frames. An event that repeats the held state makes no edge.
bool ApplyButton(Button& button, bool down) {
    if (button.changedNow) return false;
    if (button.held == down) return true;
    button.held = down;
    (down ? button.down : button.up) = true;
    button.changedNow = true;
    return true;
}

bool Apply(const QueuedEvent& e) {
    State& s = S();
    switch (e.kind) {
        case EventKind::MouseButton:
            return ApplyButton(s.buttons[e.id], e.down);
        case EventKind::Key:
            return ApplyButton(s.keys[e.id], e.down);
        default:
            return ApplyTouch(e);
    }
}

// Drops the fingers that ended in the last frame and packs the rest in place. kept never passes i,
// so no unread entry is overwritten and the fingers keep the order in which they went down.
void StartFrameFingers() {
    State& s = S();
    int kept = 0;
    for (int i = 0; i < s.fingerCount; ++i) {
        Finger finger = s.fingers[i];
        if (finger.touch.phase == TouchPhase::Ended || finger.touch.phase == TouchPhase::Canceled) continue;
        finger.previous = finger.touch.position;
        finger.beganNow = false;
        finger.endedNow = false;
        s.fingers[kept++] = finger;
    }
    s.fingerCount = kept;
}

// Runs after the queue is replayed, so several moves in one frame give a single delta from last
// frame's position. From (10, 10) through (12, 10) to (15, 10) the delta is (5, 0).
void FinishFrameFingers() {
    State& s = S();
    for (int i = 0; i < s.fingerCount; ++i) {
        Finger& finger = s.fingers[i];
        Touch& touch = finger.touch;
        if (finger.beganNow) {
            touch.deltaPosition = glm::vec2(0.0f);
            touch.phase = TouchPhase::Began;
        } else {
            touch.deltaPosition = touch.position - finger.previous;
            if (!finger.endedNow) {
                touch.phase = touch.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
        s.touches[i] = touch;
    }
}

bool ValidButton(int button) { return button >= 0 && button < Input::MouseButtonCount; }
bool ValidKey(Key key) { return key > Key::Unknown && key < Key::Count; }

}  // namespace

// ---- reading ----

int Input::TouchCount() { return S().fingerCount; }

const Touch& Input::GetTouch(int index) {
    const State& s = S();
    // Slots past fingerCount may still hold touches of earlier frames, so the count is the bound,
    // not the array size.
    if (index < 0 || index >= s.fingerCount) return NoTouch;
    return s.touches[index];
}

// The span points into the live state: the next BeginFrame rewrites its elements, while its length
// stays that of this call.
std::span<const Touch> Input::Touches() {
    const State& s = S();
    return {s.touches.data(), static_cast<size_t>(s.fingerCount)};
}

glm::vec2 Input::MousePosition() { return S().mousePosition; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && S().buttons[button].held; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().buttons[button].down; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().buttons[button].up; }
glm::vec2 Input::MouseScrollDelta() { return S().wheel; }

bool Input::GetKey(Key key) { return ValidKey(key) && S().keys[static_cast<int>(key)].held; }
bool Input::GetKeyDown(Key key) { return ValidKey(key) && S().keys[static_cast<int>(key)].down; }
bool Input::GetKeyUp(Key key) { return ValidKey(key) && S().keys[static_cast<int>(key)].up; }

Input::Gyroscope& Input::Gyro() { return S().gyro; }

// ---- settings ----

bool Input::TouchSupported() { return S().settings.touchSupported; }
void Input::SetTouchSupported(bool supported) { S().settings.touchSupported = supported; }
bool Input::MultiTouchEnabled() { return S().settings.multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { S().settings.multiTouch = enabled; }
bool Input::MouseAsTouch() { return S().settings.mouseAsTouch; }

void Input::SetMouseAsTouch(bool enabled) {
    State& s = S();
    s.settings.mouseAsTouch = enabled;
    // Turning the setting off in the middle of a press cancels the finger. The later button
    // release finds mouseTouchActive false and sends no touch event.
    if (!enabled && s.mouseTouchActive) {
        s.mouseTouchActive = false;
        InjectTouchCancel(MouseFingerId);
    }
}

// ---- frame loop ----

void Input::BeginFrame() {
    State& s = S();
    StartFrameFingers();
    for (Button& b : s.buttons) b.down = b.up = b.changedNow = false;
    for (Button& k : s.keys) k.down = k.up = k.changedNow = false;

    // Events that cannot happen in this frame stay queued, in order, with every later event of the
    // same finger, button or key behind them.
    int kept = 0;
    for (int i = 0; i < s.queued; ++i) {
        const QueuedEvent e = s.queue[i];
        bool wait = false;
        // Take down, up, down of one finger: in the first frame the up is refused, and the second
        // down waits because the up is kept ahead of it. The next frame applies the up, and the
        // third applies the second down as a new touch.
        for (int k = 0; k < kept && !wait; ++k) wait = SameTarget(s.queue[k], e);
        if (!wait) wait = !Apply(e);
        if (wait) s.queue[kept++] = e;
    }
    s.queued = kept;
    FinishFrameFingers();

    s.mousePosition = s.pendingMouse;
    s.wheel = s.pendingWheel;
    s.pendingWheel = glm::vec2(0.0f);

    Input::Gyroscope& gyro = s.gyro;
    if (gyro.enabled && gyro.available) {
        if (s.gyroSample) {
            gyro.rotationRate = s.sampleRate;
            gyro.attitude = s.sampleAttitude;
        }
    } else {
        gyro.rotationRate = glm::vec3(0.0f);
        gyro.attitude = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    // Cleared even in a frame where the gyroscope is off, so a sample from that time does not show
    // up later.
    s.gyroSample = false;
}

void Input::Reset() {
    State& s = S();
    const Settings settings = s.settings;
    const bool gyroEnabled = s.gyro.enabled;
    const bool gyroAvailable = s.gyro.available;
    s = State{};
    s.settings = settings;
    s.gyro.enabled = gyroEnabled;
    s.gyro.available = gyroAvailable;
}

// ---- injection ----

void Input::InjectTouchDown(int fingerId, glm::vec2 position) {
    State& s = S();
    if (TrackedFinger(fingerId) >= 0) {  // a second press of a finger that is down: a move
        Enqueue({EventKind::TouchMove, false, fingerId, position});
        return;
    }
    if (s.downFingerCount < TrackedFingers) s.downFingers[s.downFingerCount++] = fingerId;
    Enqueue({EventKind::TouchDown, true, fingerId, position});
}

void Input::InjectTouchMove(int fingerId, glm::vec2 position) {
    Enqueue({EventKind::TouchMove, false, fingerId, position});
}

void Input::InjectTouchUp(int fingerId, glm::vec2 position) {
    Untrack(fingerId);
    Enqueue({EventKind::TouchUp, false, fingerId, position});
}

void Input::InjectTouchCancel(int fingerId) {
    Untrack(fingerId);
    Enqueue({EventKind::TouchCancel, false, fingerId, glm::vec2(0.0f)});
}

void Input::InjectMouseMove(glm::vec2 position) {
    State& s = S();
    // Stored at once, because a following button press takes its touch position from here; inject
    // the move before the press.
    s.pendingMouse = position;
    if (s.mouseTouchActive) InjectTouchMove(MouseFingerId, position);
}

void Input::InjectMouseButton(int button, bool down) {
    State& s = S();
    if (!ValidButton(button) || s.buttonsDown[button] == down) return;
    s.buttonsDown[button] = down;
    Enqueue({EventKind::MouseButton, down, button, s.pendingMouse});
    if (button != 0) return;
    if (down && s.settings.mouseAsTouch) {
        s.mouseTouchActive = true;
        InjectTouchDown(MouseFingerId, s.pendingMouse);
    } else if (!down && s.mouseTouchActive) {
        s.mouseTouchActive = false;
        InjectTouchUp(MouseFingerId, s.pendingMouse);
    }
}

void Input::InjectMouseWheel(glm::vec2 delta) { S().pendingWheel += delta; }

void Input::InjectKey(Key key, bool down) {
    State& s = S();
    if (!ValidKey(key)) return;
    const int index = static_cast<int>(key);
    if (s.keysDown[index] == down) return;
    s.keysDown[index] = down;
    Enqueue({EventKind::Key, down, index, glm::vec2(0.0f)});
}

void Input::InjectGyro(glm::vec3 rotationRate, glm::quat attitude) {
    State& s = S();
    s.gyro.available = true;
    s.gyroSample = true;
    s.sampleRate = rotationRate;
    s.sampleAttitude = attitude;
}

void Input::InjectReleaseAll() {
    State& s = S();
    // Cleared first so that releasing button 0 below does not add a TouchUp for a finger the loop
    // cancels. Each cancel untracks its finger, which is what ends the loop.
    s.mouseTouchActive = false;
    while (s.downFingerCount > 0) InjectTouchCancel(s.downFingers[s.downFingerCount - 1]);
    for (int b = 0; b < MouseButtonCount; ++b)
        if (s.buttonsDown[b]) InjectMouseButton(b, false);
    for (int k = 1; k < KeyCount; ++k)
        if (s.keysDown[k]) InjectKey(static_cast<Key>(k), false);
}

int Input::DroppedEventCount() { return S().dropped; }

}  // namespace engine

// Touch: one finger on the screen as a frame sees it, with its phase in that frame.
// Produced by Input::BeginFrame(); game code reads it through Input::GetTouch().
#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase {
    Began,       // pressed in this frame (reported once)
    Moved,       // moved since the last frame
    Stationary,  // down, not moved since the last frame
    Ended,       // lifted in this frame (reported once; gone in the next frame)
    Canceled,    // taken away by the system (focus lost, too many fingers); gone in the next frame
};

struct Touch {
    int fingerId = -1;              // stable while the finger is down; the mouse finger is 0
    glm::vec2 position{0.0f};       // pixels, origin at the bottom-left corner
    glm::vec2 deltaPosition{0.0f};  // movement since the last frame, pixels; zero when it began
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine

// PointerEvent: the state of one pointer (a finger, or the mouse) handed to every pointer
// handler — where it is, how far it moved this frame, where and on what it was pressed, what it
// drags. Owned by the event system; valid during the handler call.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/PointerHit.h"

namespace engine {

class Node;

struct PointerEvent {
    static constexpr int mousePointerId = -1;  // the mouse when it is not playing a finger

    int pointerId = 0;              // the finger id, or mousePointerId
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};          // movement since the last frame
    glm::vec2 pressPosition{0.0f};  // where it went down
    bool pressed = false;           // held down
    bool dragging = false;          // a drag has begun (moved past the drag threshold)
    bool clickPending = false;      // a release now would click
    int clickCount = 0;             // consecutive clicks on the same element
    float clickTime = 0.0f;         // unscaled time of the last click

    Ref<Node> pressTarget;     // the node that handles the press (or the click) for this touch
    Ref<Node> rawPressTarget;  // the node first hit when it went down
    Ref<Node> dragTarget;      // the node that receives the drag
    Ref<Node> hoverTarget;     // the node the pointer is over (topmost hit)
    PointerHit currentHit;
    PointerHit pressHit;
};

}  // namespace engine

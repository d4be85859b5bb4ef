// PointerHit: one interface element under a screen point, as the event system's pointer cast
// reports it. Results come topmost first.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Graphic;
class Node;
class Canvas;

struct PointerHit {
    Graphic* graphic = nullptr;  // the element hit
    Node* node = nullptr;        // its node
    Canvas* canvas = nullptr;    // the root canvas it belongs to
    glm::vec2 screenPosition{0.0f};
    int sortingOrder = 0;  // of its canvas
    int depth = 0;         // drawing order inside the canvas (higher is on top)

    bool IsValid() const { return node != nullptr; }
};

}  // namespace engine

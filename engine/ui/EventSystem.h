// EventSystem: turns touches and the mouse into pointer events on interface elements. Every frame it
// casts each pointer against the graphics that take pointer events (pointer targets inside enabled
// canvases, not under a CanvasGroup that lets rays through), topmost first, and dispatches enter,
// exit, press, release, click, begin-drag, drag and end-drag to the handler components found on the
// hit node or above it. Owned by the UI system; EventSystem::Current() is the running world's.
//
// Pointers: each finger is one pointer (id = finger id). The mouse hovers as pointer -1; its left
// button presses only when it is not already playing finger 0 (Input::MouseAsTouch), so a desktop
// click is dispatched once.
#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Ref.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/PointerHit.h"

namespace engine {

class World;
class Node;
class Canvas;

class EventSystem {
public:
    explicit EventSystem(World& world);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system of the world whose frame runs (World::Current()): its UI system's; nullptr
    // without one.
    static EventSystem* Current();
    World& GetWorld() const { return *world_; }

    // Every interface element under the screen point, topmost first; results is cleared first.
    void CastPointer(glm::vec2 screenPosition, std::vector<PointerHit>& results) const;
    // The topmost element under the point (an invalid result when there is none).
    PointerHit CastPointerTop(glm::vec2 screenPosition) const;
    // Whether any interface element lies under the point. Allocates nothing.
    bool IsPointerOverUi(glm::vec2 screenPosition) const;

    // Pixels a pressed pointer must travel before a drag begins; by default 10 at 160 dpi, more on
    // denser screens.
    float DragThreshold() const;
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // One frame of pointer input (the UI system calls it in the UI phase).
    void Process();
    // Forgets every pointer without sending events (scene loads).
    void Reset();
    // The state of a pointer that is down (or the hovering mouse); nullptr when unknown.
    const PointerEvent* FindPointer(int pointerId) const;

    static constexpr int maxPointers = 12;

private:
    static constexpr int maxHoverDepth = 32;
    struct Slot {
        bool used = false;
        bool seen = false;
        PointerEvent data;
        std::array<Ref<Node>, maxHoverDepth> hovered;  // the entered node and its ancestors, leaf first
        int hoveredCount = 0;
    };

    Slot* SlotFor(int pointerId, bool create);
    void Press(Slot& s, glm::vec2 position);
    void Move(Slot& s, glm::vec2 position);
    void Release(Slot& s, glm::vec2 position, bool cancelled);
    void UpdateHover(Slot& s, Node* target);
    void ProcessMouse();

    World* world_;
    std::array<Slot, maxPointers> slots_;
    float dragThreshold_ = -1.0f;
    glm::vec2 lastMouse_{0.0f};
    bool mouseSeen_ = false;
};

}  // namespace engine

// Pointer listeners: the small interfaces a component implements to receive pointer events from the
// event system. Events go to the topmost element under the pointer, or to the nearest node above it
// that has a handler of that kind. Implement only the ones you need, beside Component.
#pragma once

#include "engine/ui/PointerEvent.h"

namespace engine {

class PointerEnterListener {
public:
    virtual ~PointerEnterListener() = default;
    virtual void OnPointerEnter(const PointerEvent& e) = 0;
};

class PointerExitListener {
public:
    virtual ~PointerExitListener() = default;
    virtual void OnPointerExit(const PointerEvent& e) = 0;
};

class PointerDownListener {
public:
    virtual ~PointerDownListener() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};

class PointerUpListener {
public:
    virtual ~PointerUpListener() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};

// A release over the element that took the press.
class PointerClickListener {
public:
    virtual ~PointerClickListener() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

class DragBeginListener {
public:
    virtual ~DragBeginListener() = default;
    virtual void OnDragBegin(const PointerEvent& e) = 0;
};

// Once per frame in which a dragging pointer moved.
class DragListener {
public:
    virtual ~DragListener() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
};

class DragEndListener {
public:
    virtual ~DragEndListener() = default;
    virtual void OnDragEnd(const PointerEvent& e) = 0;
};

}  // namespace engine

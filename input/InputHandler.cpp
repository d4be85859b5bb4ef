// InputHandler: pointer sampling.
#include "input/InputHandler.h"

#include "engine/Input.h"
#include "engine/Screen.h"

// Turns raw pointer input into class-level readings, refreshed once per update and readable
// without an instance. The first instance to wake holds the singleton.
void InputHandler::Awake() {
    if (!singleton) singleton = this;
}

glm::vec2 InputHandler::PointerPosition() {
    if (engine::Input::TouchCount() > 0) return engine::Input::GetTouch(0).position;
    return engine::Input::MousePosition();
}

void InputHandler::Update() {
    const glm::vec2 pointer = PointerPosition();
    // A pointer at x 270 on a screen 1080 wide reads 0.25; nothing is clamped here.
    mousePos = {pointer.x / static_cast<float>(engine::Screen::Width()),
                pointer.y / static_cast<float>(engine::Screen::Height())};
    mouseScrollDelta = engine::Input::MouseScrollDelta();
    constexpr int middle = 2;
    // The edges are tested before the held state, so a press reads Down even if the button also
    // counts as held.
    if (engine::Input::GetMouseButtonDown(middle))
        pan = InputState::Down;
    else if (engine::Input::GetMouseButtonUp(middle))
        pan = InputState::Up;
    else if (engine::Input::GetMouseButton(middle))
        pan = InputState::Pressed;
    else
        pan = InputState::NONE;
}

void InputHandler::ResetForTests() {
    singleton = nullptr;
    mousePos = glm::vec2(0.0f);
    mouseScrollDelta = glm::vec2(0.0f);
    pan = InputState::NONE;
}

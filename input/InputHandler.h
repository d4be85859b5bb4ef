// InputHandler: samples the pointer every frame and publishes class-level readings — the position
// normalised to the screen, the scroll wheel, and the middle button as a pan state. The pointer is the
// primary touch while a finger is down (phones report no mouse), else the mouse.
#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "input/InputState.h"

class InputHandler : public engine::ComponentOf<InputHandler> {
public:
    static InputHandler* Singleton() { return singleton.Get(); }
    static const glm::vec2& MousePos() { return mousePos; }
    static const glm::vec2& MouseScrollDelta() { return mouseScrollDelta; }
    static InputState Pan() { return pan; }
    // The pointer in pixels: on a touch screen the primary touch while a finger is down, else the mouse.
    static glm::vec2 PointerPosition();

    void Awake() override;
    void Update() override;

    static void ResetForTests();

private:
    static inline engine::Ref<InputHandler> singleton;
    static inline glm::vec2 mousePos{0.0f};
    static inline glm::vec2 mouseScrollDelta{0.0f};
    static inline InputState pan = InputState::NONE;
};

// JoystickInput: a floating on-screen joystick. During play a drag on it shows a disc under the
// finger and a knob that follows within a radius; Input() is the knob's displacement, about unit
// length at full tilt. The game's own scene does not use it; it stands ready for a control scheme.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/ui/PointerListeners.h"
#include "engine/ui/UiRect.h"
#include "kit/InstantiatedCoroutine.h"

class JoystickInput : public engine::ComponentOf<JoystickInput>,
                      public engine::PointerDownListener,
                      public engine::PointerUpListener,
                      public engine::DragListener {
public:
    glm::vec2 Input() const;

    void Awake() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void Describe(nlohmann::json& out) const override;

    // Designer-set.
    engine::Ref<engine::UiRect> rectJoy;
    engine::Ref<engine::UiRect> rectBkg;
    float moveLerpTime = 0.05f;
    float scaleLerpTime = 0.1f;

    // Run-time state.
    engine::Ref<engine::UiRect> rect;
    InstantiatedCoroutine::Field move;
    InstantiatedCoroutine::Field scale;
    glm::vec2 joyScale{0.0f};
    glm::vec2 bkgScale{0.0f};
    glm::vec3 posCenter{0.0f};
    glm::vec3 posOld{0.0f};
    bool dragging = false;

private:
    float CanvasScaleX() const;
    void MoveStep(glm::vec3 offset, bool instant);
};

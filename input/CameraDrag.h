// CameraDrag: turns a single-finger drag into a smoothed input in screen pixels per frame and tells
// whether a drag is under way. Read every frame by GameInput; one per scene, on the camera rig.
#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Routine.h"

class CameraDrag : public engine::ComponentOf<CameraDrag> {
public:
    const glm::vec2& CamInput() const { return input; }
    bool Dragging() const { return dragging; }
    bool InputNotZero() const { return input != glm::vec2(0.0f); }
    glm::vec2 InputTarget() const { return dragging ? inputTarget : glm::vec2(0.0f); }

    void Update() override;
    void Describe(nlohmann::json& out) const override;

    bool dragging = false;
    glm::vec2 dragPos{0.0f};
    glm::vec2 inputTarget{0.0f};
    glm::vec2 input{0.0f};
    glm::vec2 inputVel{0.0f};

    static constexpr float dragThreshold = 5.0f;  // pixels within one frame
    static constexpr float smoothTime = 0.2f;

private:
    void StartDrag(glm::vec2 pointerPos);
    void DoDrag(glm::vec2 pointerPos);
    void EndDrag();
    engine::Routine EndDragCo();
};

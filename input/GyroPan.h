// GyroPan: shifts its node within a disc as the phone turns, from the gyroscope's rotation rate —
// a parallax touch for a camera or a backdrop. Not called by other code.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"

class GyroPan : public engine::ComponentOf<GyroPan> {
public:
    bool GyroEnabled() const;
    void SetGyroEnabled(bool enabled);

    void Start() override;
    void Update() override;

    float maxPan = 0.5f;
    float gyroSensitivity = 0.08f;
    glm::vec3 panTarget{0.0f};
    glm::vec3 panVel{0.0f};
};

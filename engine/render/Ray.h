// Ray: a half-line from an origin along a unit direction, as cameras cast it through a screen point.
// A plain value; made by Camera::ScreenPointToRay and read by input and effects code.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine

// Vector4Extensions: narrowing a 4-vector to a 3-vector. Stateless.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class Vector4Extensions {
public:
    // (v.x, v.y, v.z); w is dropped.
    static glm::vec3 ToVector3(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};

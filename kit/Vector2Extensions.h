// Vector2Extensions: conversions between 2-vectors, 3-vectors and grid cells, turning and clamping of
// 2-vectors. Stateless; angles in degrees.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "kit/Int2.h"

class Vector2Extensions {
public:
    // (v.x, v.y); z is dropped.
    static glm::vec2 ToVector2(const glm::vec3& v) { return {v.x, v.y}; }
    static glm::vec3 ToVector3(const glm::vec2& v) { return {v.x, v.y, 0.0f}; }
    static glm::vec3 ToVector3(const glm::vec2& v, float z) { return {v.x, v.y, z}; }
    // v turned counter-clockwise by degrees.
    static glm::vec2 Rotate(const glm::vec2& v, float degrees);
    static glm::vec2 ToVector2(const Int2& value) { return {static_cast<float>(value.x), static_cast<float>(value.y)}; }
    // Both components truncated towards zero; held within the 32-bit range, NaN gives 0.
    static Int2 ToInt2(const glm::vec2& value);
    // Each component clamped to [min, max] (min is tested first when min > max).
    static glm::vec2 Clamp(const glm::vec2& v, float min, float max);
};

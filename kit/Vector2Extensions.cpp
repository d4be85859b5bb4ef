// Vector2Extensions: turning, truncation and clamping of 2-vectors.
#include "kit/Vector2Extensions.h"

#include <cmath>

#include "engine/Scalar.h"

namespace {

// Turns, clamps and truncates 2-vectors one component at a time, with Truncate keeping the
// float-to-integer conversion within range.
std::int32_t Truncate(float v) {
    if (std::isnan(v)) return 0;
    // double holds both 32-bit limits exactly, so 3e9f is caught below and gives INT32_MAX;
    // casting an out-of-range value would be undefined behaviour.
    const double t = std::trunc(static_cast<double>(v));
    if (t <= INT32_MIN) return INT32_MIN;
    if (t >= INT32_MAX) return INT32_MAX;
    return static_cast<std::int32_t>(t);
}

}  // namespace

glm::vec2 Vector2Extensions::Rotate(const glm::vec2& v, float degrees) {
    const float r = degrees * engine::Scalar::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Int2 Vector2Extensions::ToInt2(const glm::vec2& value) { return {Truncate(value.x), Truncate(value.y)}; }

glm::vec2 Vector2Extensions::Clamp(const glm::vec2& v, float min, float max) {
    return {engine::Scalar::Clamp(v.x, min, max), engine::Scalar::Clamp(v.y, min, max)};
}

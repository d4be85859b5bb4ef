// RectOffset: margins on the four sides of a rectangle, in canvas units (a layout group's padding).
#pragma once

namespace engine {

struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;

    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

}  // namespace engine

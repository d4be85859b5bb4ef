// TextAnchor: where text (or a layout group's children) sits inside a rectangle — nine positions.
// Shared by Text, Gui labels and the layout groups.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The anchor as fractions of the free space: x 0 left .. 1 right, y 0 bottom .. 1 top.
constexpr glm::vec2 AnchorFractions(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

const char* TextAnchorName(TextAnchor a);

}  // namespace engine

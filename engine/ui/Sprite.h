// Sprite: a named region of the shared interface atlas — a shape, an icon or a panel — with its
// nine-slice borders and how its texels are stored. Owned by the Sprites registry; images point at it.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Sprite {
    std::string name;
    glm::ivec4 region{0};        // x, y, w, h in atlas texels, y from the atlas's first row (the sprite's top)
    float padding = 0.0f;        // empty texels around the shape inside the region, on every side
    glm::vec4 border{0.0f};      // nine-slice borders in texels from the shape's edges: left, bottom, right, top
    float sdfSpread = 0.0f;      // > 0: alpha is a distance field spanning +-sdfSpread texels; 0: alpha is coverage
    float pixelsPerUnit = 1.0f;  // texels per canvas unit when drawn sliced (border thickness)

    // The shape's size in texels, the region without its padding; what an image fits to its rectangle.
    glm::vec2 Size() const { return {region.z - 2.0f * padding, region.w - 2.0f * padding}; }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    bool IsSdf() const { return sdfSpread > 0.0f; }
};

}  // namespace engine

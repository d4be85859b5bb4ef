// UiGeometry: writes interface elements into a UiDrawList — textured quads through an element's
// local-to-screen matrix, simple / nine-slice / filled sprites, with the distance-field softness
// that keeps edges one pixel soft at any scale. Used by the graphics and the immediate-mode labels.
#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/UiDrawList.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Where and how one element draws.
struct UiDrawContext {
    UiDrawList* list = nullptr;
    glm::mat4 matrix{1.0f};      // the element's local frame to screen pixels
    float alpha = 1.0f;          // inherited from canvas groups
    float pixelsPerUnit = 1.0f;  // screen pixels per local unit
    bool clip = false;           // scissor of the quads written (a new draw command when it changes)
    glm::ivec4 clipRect{0};      // x, y, width, height in pixels

    void SetMatrix(const glm::mat4& m);
};

enum class FillMethod { Horizontal, Vertical };

namespace UiGeometry {

// Smoothing half-width (in distance-field alpha) that gives a one-pixel edge; 0 for coverage texels.
float Softness(float spreadTexels, float pixelsPerTexel);

// A local quad [min, max] showing atlas texels from texMin (left, top row) to texMax (right, bottom
// row), cut to the local clip rectangle.
void Quad(const UiDrawContext& ctx, glm::vec2 min, glm::vec2 max, glm::vec2 texMin, glm::vec2 texMax,
          std::uint32_t color, float softness, const Rect* clip = nullptr);

// The sprite stretched over rect (its padding drawn outside it); preserveAspect fits it inside.
void Simple(const UiDrawContext& ctx, const Rect& rect, const Sprite& sprite, const Color& color,
            bool preserveAspect = false, const Rect* clip = nullptr);
// Nine-slice: corners keep their size (borderScale canvas units per texel), edges and centre stretch.
void Sliced(const UiDrawContext& ctx, const Rect& rect, const Sprite& sprite, const Color& color, float borderScale,
            const Rect* clip = nullptr);
// The part of the sprite (sliced when it has borders) that the fill amount uncovers, from the origin
// side (0: left or bottom, 1: right or top).
void Filled(const UiDrawContext& ctx, const Rect& rect, const Sprite& sprite, const Color& color, float borderScale,
            FillMethod method, int origin, float amount, bool preserveAspect);

// An untextured rectangle.
void Solid(const UiDrawContext& ctx, const Rect& rect, const Color& color);

}  // namespace UiGeometry
}  // namespace engine

// Rect: an axis-aligned rectangle (position of its minimum corner, width, height), the unit of UI
// layout. Canvas rectangles are in canvas units with y up; immediate-mode rectangles (Gui) are in
// screen pixels from the top-left corner. A plain value type.
#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

namespace engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    static constexpr Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr glm::vec2 Position() const { return {x, y}; }
    constexpr glm::vec2 Size() const { return {width, height}; }
    constexpr glm::vec2 Min() const { return {x, y}; }
    constexpr glm::vec2 Max() const { return {x + width, y + height}; }
    constexpr glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }

    // Min edges inclusive, max edges exclusive, so neighbouring rectangles never both contain a point.
    constexpr bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool Overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
    // The common part of two rectangles; zero-sized when they do not overlap.
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine

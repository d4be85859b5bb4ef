// Spiral: walks the grid's cells outward from the origin in a square spiral, ring by ring and turning
// counter-clockwise: (0, 0), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), ... Owned by its user, by value.
#pragma once

#include <cstdint>

#include "kit/Int2.h"

class Spiral {
public:
    Spiral() = default;

    std::int32_t X() const { return c.x; }
    std::int32_t Y() const { return c.y; }
    Int2 Coord() const { return c; }

    // Steps to the next cell of the walk.
    void Next();
    // Steps and returns the new cell.
    Int2 NextCoord() {
        Next();
        return c;
    }
    // Back to (0, 0).
    void Reset() { c = Int2::zero; }
    // Continues the walk from (x, y).
    void SetCoord(std::int32_t x, std::int32_t y) { c = {x, y}; }

private:
    Int2 c;
};

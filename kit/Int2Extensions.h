// Int2Extensions: operations on lists of grid cells — bounds, membership, the free-area test, average
// and middle, and turning by quarter turns. Stateless; arrays and lists alike are passed as spans.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kit/Int2.h"

class Int2Extensions {
public:
    // Component-wise minimum over all cells, starting from Int2::max (so an empty list gives Int2::max).
    static Int2 Min(std::span<const Int2> cells);
    // Component-wise maximum, starting from Int2::min (an empty list gives Int2::min).
    static Int2 Max(std::span<const Int2> cells);

    static bool Has(std::span<const Int2> cells, const Int2& element);
    static bool Has(std::span<const Int2> cells, std::int32_t x, std::int32_t y);

    // True when no cell of the list lies in the area xPos <= x < xPos + xSize, yPos <= y < yPos + ySize.
    // An area of zero or negative width or height is always free.
    static bool Fits(std::span<const Int2> cells, std::int32_t xPos, std::int32_t yPos, std::int32_t xSize,
                     std::int32_t ySize);

    // The component-wise mean, truncating towards zero; (0, 0) for no cells. Never overflows.
    static Int2 Average(std::span<const Int2> cells);
    // (Min + Max) / 2, component-wise, truncating towards zero. Never overflows.
    static Int2 Middle(std::span<const Int2> cells);

    // A new list of the cells, each turned clockwise by rotations quarter turns (see below).
    static std::vector<Int2> RotateCW(std::span<const Int2> cells, int rotations);
    // One quarter turn maps (x, y) to (y, -x), so right becomes down. A count above 3 counts by its
    // remainder by 4; a count of 0 or below leaves the value as it is.
    static Int2 RotateCW(const Int2& value, int rotations);
};

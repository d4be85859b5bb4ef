// Int2Extensions: list operations on grid cells.
#include "kit/Int2Extensions.h"

#include <algorithm>

namespace {

// Truncating towards zero, like the integer division of Int2.
std::int32_t Mean(std::int64_t sum, std::int64_t count) { return static_cast<std::int32_t>(sum / count); }

}  // namespace

// Int2::max is the neutral start, since no component can exceed it. The result may combine two
// cells: (1, 5) and (3, 2) give (1, 2), which is not in the list.
Int2 Int2Extensions::Min(std::span<const Int2> cells) {
    Int2 result = Int2::max;
    for (const Int2& c : cells) result = Int2::Min(result, c);
    return result;
}

Int2 Int2Extensions::Max(std::span<const Int2> cells) {
    Int2 result = Int2::min;
    for (const Int2& c : cells) result = Int2::Max(result, c);
    return result;
}

bool Int2Extensions::Has(std::span<const Int2> cells, const Int2& element) { return Has(cells, element.x, element.y); }

bool Int2Extensions::Has(std::span<const Int2> cells, std::int32_t x, std::int32_t y) {
    return std::any_of(cells.begin(), cells.end(), [&](const Int2& c) { return c.Equals(x, y); });
}

bool Int2Extensions::Fits(std::span<const Int2> cells, std::int32_t xPos, std::int32_t yPos, std::int32_t xSize,
                          std::int32_t ySize) {
    // Testing each listed cell against the area gives the same answer as visiting every cell of the
    // area, in time that does not grow with the area's size.
    const std::int64_t xEnd = std::int64_t{xPos} + xSize;
    // The ends are exclusive and 64-bit. With yPos 2 and ySize 3 the rows are 2, 3 and 4; with
    // yPos 2147483647 and ySize 1 the end is 2147483648, where a 32-bit sum would overflow.
    const std::int64_t yEnd = std::int64_t{yPos} + ySize;
    return std::none_of(cells.begin(), cells.end(),
                        [&](const Int2& c) { return c.x >= xPos && c.x < xEnd && c.y >= yPos && c.y < yEnd; });
}

Int2 Int2Extensions::Average(std::span<const Int2> cells) {
    // Without this check Mean would divide by zero.
    if (cells.empty()) return Int2::zero;
    std::int64_t sx = 0, sy = 0;
    for (const Int2& c : cells) {
        sx += c.x;
        sy += c.y;
    }
    const auto n = static_cast<std::int64_t>(cells.size());
    // Cells (-1, 0) and (-2, 3) sum to (-3, 3), and halving towards zero gives (-1, 1).
    return {Mean(sx, n), Mean(sy, n)};
}

// An empty list needs no check: the bounds are then Int2::max and Int2::min, whose components add
// up to -1, and -1 / 2 truncates to 0, giving (0, 0).
Int2 Int2Extensions::Middle(std::span<const Int2> cells) {
    const Int2 lo = Min(cells);
    const Int2 hi = Max(cells);
    return {Mean(std::int64_t{lo.x} + hi.x, 2), Mean(std::int64_t{lo.y} + hi.y, 2)};
}

std::vector<Int2> Int2Extensions::RotateCW(std::span<const Int2> cells, int rotations) {
    std::vector<Int2> out;
    out.reserve(cells.size());
    for (const Int2& c : cells) out.push_back(RotateCW(c, rotations));
    return out;
}

Int2 Int2Extensions::RotateCW(const Int2& value, int rotations) {
    // Five turns become one, so (2, 1) ends as (1, -2). Negative counts skip this and the loop
    // alike.
    if (rotations > 3) rotations %= 4;
    Int2 v = value;
    // Negating in 64 bits avoids overflow for the smallest integer, which wraps back to itself.
    for (int i = 0; i < rotations; ++i) v = {v.y, Int2::Wrap(-std::int64_t{v.x})};
    return v;
}

// Spiral: one step of the square walk.
#include "kit/Spiral.h"

#include <cstdlib>

void Spiral::Next() {
    if (c.x == 0 && c.y == 0) {
        c = Int2::right;
        return;
    }
    // Doubles hold every 32-bit coordinate exactly, so the half-step comparisons are exact too.
    const double x = c.x, y = c.y;
    const double sx = x < 0 ? -1.0 : 1.0;
    const double sy = y < 0 ? -1.0 : 1.0;
    const double ax = std::abs(x), ay = std::abs(y);
    if (sx * 0.5 + ay < ax && -y + 0.5 < ax)
        c.y = Int2::Wrap(static_cast<std::int64_t>(c.y) + static_cast<std::int64_t>(sx));
    else
        c.x = Int2::Wrap(static_cast<std::int64_t>(c.x) - static_cast<std::int64_t>(sy));
}

// Int2: texts and world-position conversions of grid cells.
#include "kit/Int2.h"

#include <cmath>
#include <ostream>

#include "kit/KitCulture.h"

namespace {

// Floors rather than truncates, so -0.5 lands in cell -1, not 0. The range checks must precede the
// cast because converting an out-of-range double to an integer is undefined; double holds both
// 32-bit limits exactly, while float cannot hold INT32_MAX.
std::int32_t FloorToCell(float v) {
    const double f = std::floor(static_cast<double>(v));
    if (std::isnan(f)) return 0;
    if (f <= INT32_MIN) return INT32_MIN;
    if (f >= INT32_MAX) return INT32_MAX;
    return static_cast<std::int32_t>(f);
}

}  // namespace

std::string Int2::Log() const { return "(" + KitCulture::Format(x) + ", " + KitCulture::Format(y) + ")"; }

// The pointer form of any_cast yields null for an empty or differently typed value instead of
// throwing.
bool Int2::Equals(const std::any& o) const {
    const Int2* other = std::any_cast<Int2>(&o);
    return other && Equals(*other);
}

// With slotSize 2, pos.x = -3 gives -1.5 and so cell -2.
Int2 Int2::PosToGrid(const glm::vec3& pos, float slotSize, bool intYtoPosZ) {
    return {FloorToCell(pos.x / slotSize), FloorToCell((intYtoPosZ ? pos.z : pos.y) / slotSize)};
}

glm::vec3 Int2::GridToPos(const Int2& coords, float slotSize, bool intYtoPosZ) {
    const float gx = static_cast<float>(coords.x) * slotSize;
    const float gy = static_cast<float>(coords.y) * slotSize;
    return intYtoPosZ ? glm::vec3(gx, 0.0f, gy) : glm::vec3(gx, gy, 0.0f);
}

std::string operator+(const Int2& a, std::string_view text) { return a.Log() + std::string(text); }
std::string operator+(std::string_view text, const Int2& a) { return std::string(text) + a.Log(); }

std::ostream& operator<<(std::ostream& out, const Int2& a) { return out << a.Log(); }

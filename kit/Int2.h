// Int2: a cell of the integer grid — two signed 32-bit integers, copied by value — with grid arithmetic
// and conversions to and from world positions. Sums, differences and products wrap around like 32-bit
// integers; distances and absolute values saturate at the largest integer instead of turning negative.
#pragma once

#include <any>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

struct Int2 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Int2() = default;
    constexpr Int2(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    static const Int2 zero;
    static const Int2 one;
    static const Int2 right;
    static const Int2 left;
    static const Int2 up;
    static const Int2 down;
    static const Int2 min;  // the smallest 32-bit integer in both components
    static const Int2 max;  // the largest 32-bit integer in both components

    // "(x, y)".
    std::string Log() const;

    constexpr bool Equals(const Int2& a) const { return x == a.x && y == a.y; }
    constexpr bool Equals(std::int32_t x_, std::int32_t y_) const { return x == x_ && y == y_; }
    // True for an Int2 with equal components; false for none and for any other kind.
    bool Equals(const std::any& o) const;
    constexpr bool operator==(const Int2& a) const { return Equals(a); }

    // x + y, wrapping.
    constexpr std::int32_t GetHashCode() const { return Wrap(std::int64_t{x} + y); }

    // Adds a to this value in place.
    constexpr void Add(const Int2& a) {
        x = Wrap(std::int64_t{x} + a.x);
        y = Wrap(std::int64_t{y} + a.y);
    }

    static constexpr Int2 Min(const Int2& a, const Int2& b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static constexpr Int2 Max(const Int2& a, const Int2& b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    static constexpr Int2 Abs(const Int2& a) { return {Saturate(Magnitude(a.x)), Saturate(Magnitude(a.y))}; }
    // Grid-step distance |a.x - b.x| + |a.y - b.y|.
    static constexpr std::int32_t Distance(const Int2& a, const Int2& b) {
        return Saturate(Magnitude(std::int64_t{a.x} - b.x) + Magnitude(std::int64_t{a.y} - b.y));
    }

    // The cell holding pos: (floor(pos.x / slotSize), floor(p / slotSize)), p being pos.z when intYtoPosZ
    // is set and pos.y otherwise. Far-off or non-finite positions are held at the grid's edge (NaN gives 0).
    static Int2 PosToGrid(const glm::vec3& pos, float slotSize, bool intYtoPosZ);
    // The cell's corner: (x, 0, y) * slotSize when intYtoPosZ is set, else (x, y, 0) * slotSize.
    static glm::vec3 GridToPos(const Int2& coords, float slotSize, bool intYtoPosZ);

    // Whether coord lies strictly within range of point on both axes.
    static constexpr bool InRange(const Int2& point, const Int2& coord, std::int32_t range) {
        return InRange(point, coord.x, coord.y, range);
    }
    static constexpr bool InRange(const Int2& point, std::int32_t coordX, std::int32_t coordY, std::int32_t range) {
        return std::int64_t{point.y} - range < coordY && coordY < std::int64_t{point.y} + range &&
               std::int64_t{point.x} - range < coordX && coordX < std::int64_t{point.x} + range;
    }

    // Two's-complement wrap of a 64-bit intermediate into 32 bits.
    static constexpr std::int32_t Wrap(std::int64_t v) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    // Integer division truncating towards zero; a divisor of 0 gives 0.
    static constexpr std::int32_t Divide(std::int32_t a, std::int32_t b) {
        return b == 0 ? 0 : Wrap(std::int64_t{a} / b);
    }

private:
    static constexpr std::int64_t Magnitude(std::int64_t v) { return v < 0 ? -v : v; }
    static constexpr std::int32_t Saturate(std::int64_t v) {
        return v > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(v);
    }
};

inline constexpr Int2 Int2::zero{0, 0};
inline constexpr Int2 Int2::one{1, 1};
inline constexpr Int2 Int2::right{1, 0};
inline constexpr Int2 Int2::left{-1, 0};
inline constexpr Int2 Int2::up{0, 1};
inline constexpr Int2 Int2::down{0, -1};
inline constexpr Int2 Int2::min{INT32_MIN, INT32_MIN};
inline constexpr Int2 Int2::max{INT32_MAX, INT32_MAX};

constexpr Int2 operator+(const Int2& a, const Int2& b) {
    return {Int2::Wrap(std::int64_t{a.x} + b.x), Int2::Wrap(std::int64_t{a.y} + b.y)};
}
constexpr Int2 operator-(const Int2& a, const Int2& b) {
    return {Int2::Wrap(std::int64_t{a.x} - b.x), Int2::Wrap(std::int64_t{a.y} - b.y)};
}
constexpr Int2 operator-(const Int2& b) { return {Int2::Wrap(-std::int64_t{b.x}), Int2::Wrap(-std::int64_t{b.y})}; }
// (n - b.x, n - b.y).
constexpr Int2 operator-(std::int32_t n, const Int2& b) {
    return {Int2::Wrap(std::int64_t{n} - b.x), Int2::Wrap(std::int64_t{n} - b.y)};
}
constexpr Int2 operator*(const Int2& a, const Int2& b) {
    return {Int2::Wrap(std::int64_t{a.x} * b.x), Int2::Wrap(std::int64_t{a.y} * b.y)};
}
constexpr Int2 operator*(const Int2& a, std::int32_t n) {
    return {Int2::Wrap(std::int64_t{a.x} * n), Int2::Wrap(std::int64_t{a.y} * n)};
}
// Component-wise, truncating towards zero; a component divided by zero gives 0.
constexpr Int2 operator/(const Int2& a, const Int2& b) { return {Int2::Divide(a.x, b.x), Int2::Divide(a.y, b.y)}; }
constexpr Int2 operator/(const Int2& a, std::int32_t n) { return {Int2::Divide(a.x, n), Int2::Divide(a.y, n)}; }

// The Log() text joined with the other text.
std::string operator+(const Int2& a, std::string_view text);
std::string operator+(std::string_view text, const Int2& a);

std::ostream& operator<<(std::ostream& out, const Int2& a);

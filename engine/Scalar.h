// Scalar: scalar helpers every part of the game leans on — clamping, interpolation, angles, float
// comparison — and smooth damping (the critically damped spring) for floats, 2- and 3-vectors.
// Stateless; vector geometry lives in engine/Vector.h, rotations in engine/Quat.h.
#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::Scalar {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = 0.017453292f;  // PI / 180 as a float
inline constexpr float Rad2Deg = 57.29578f;     // 180 / PI as a float
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// value below min gives min, above max gives max (min is tested first when min > max).
constexpr float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
constexpr float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// t is clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// Where value lies between a and b as a fraction in [0, 1]; 0 when a equals b.
constexpr float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

// +1 for zero and positive values (also +0 and -0), -1 for negative ones.
constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// Steps current towards target by at most maxDelta; never passes the target. A negative maxDelta moves away.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// t wrapped into [0, length): Repeat(370, 360) is 10, Repeat(-10, 360) is 350. 0 unless length > 0.
inline float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t; keep the half-open range.
    return r >= length ? 0.0f : Clamp(r, 0.0f, length);
}

// t bounced between 0 and length: rises to length, falls back to 0, rises again.
inline float PingPong(float t, float length) {
    const float r = Repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

// Shortest signed difference from current to target, in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Lerp for angles in degrees, along the shortest way round; t clamped to [0, 1].
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// MoveTowards for angles in degrees, along the shortest way round.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// Equal within a relative tolerance of one millionth, with a small absolute floor near zero.
inline bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(0.000001f * scale, FLT_EPSILON * 8.0f);
}

// Hermite ease between from and to: flat at both ends; t clamped to [0, 1].
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

inline int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
inline int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
// Nearest integer; exact halves go to the even neighbour (2.5 gives 2, 3.5 gives 4).
inline int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }

// Smooth damping: a critically damped spring that carries currentVelocity (units per second) from call
// to call and reaches the target in about smoothTime seconds, never overshooting it. smoothTime is
// raised to at least 0.0001; maxSpeed (units per second, Infinity for no limit) caps the distance the
// spring pulls across. deltaTime is the frame time in seconds; a frame of 0 or less (a paused game)
// leaves current and currentVelocity as they are.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// The same per vector: the change vector's length is capped at maxSpeed * smoothTime.
glm::vec2 SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& currentVelocity, float smoothTime,
                     float maxSpeed, float deltaTime);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity, float smoothTime,
                     float maxSpeed, float deltaTime);
// Angles in degrees, turning the shortest way round; the result is not wrapped into [0, 360).
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);

}  // namespace engine::Scalar

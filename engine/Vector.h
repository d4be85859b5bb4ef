// Vector: geometry on GLM's 2- and 3-vectors — lengths, interpolation (linear and spherical), stepping,
// angles, projection and reflection. Stateless; angles in degrees. Scalars are in engine/Scalar.h.
//
// Handedness: the world is left-handed (+x right, +y up, +z forward). Cross uses the ordinary formula,
// so Cross(right, up) = forward; read it with the left-hand rule.
#pragma once

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Scalar.h"

namespace engine::Vector {

// Below this length a vector has no usable direction.
inline constexpr float NormalizeEpsilon = 1e-5f;

inline float Dot(const glm::vec2& a, const glm::vec2& b) { return a.x * b.x + a.y * b.y; }
inline float Dot(const glm::vec3& a, const glm::vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline glm::vec3 Cross(const glm::vec3& a, const glm::vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float SqrMagnitude(const glm::vec2& v) { return Dot(v, v); }
inline float SqrMagnitude(const glm::vec3& v) { return Dot(v, v); }
inline float Magnitude(const glm::vec2& v) { return std::sqrt(Dot(v, v)); }
inline float Magnitude(const glm::vec3& v) { return std::sqrt(Dot(v, v)); }
inline float Distance(const glm::vec2& a, const glm::vec2& b) { return Magnitude(a - b); }
inline float Distance(const glm::vec3& a, const glm::vec3& b) { return Magnitude(a - b); }

// Unit vector along v; the zero vector when v is shorter than NormalizeEpsilon.
inline glm::vec2 Normalize(const glm::vec2& v) {
    const float m = Magnitude(v);
    return m > NormalizeEpsilon ? v / m : glm::vec2(0.0f);
}
inline glm::vec3 Normalize(const glm::vec3& v) {
    const float m = Magnitude(v);
    return m > NormalizeEpsilon ? v / m : glm::vec3(0.0f);
}

inline glm::vec2 LerpUnclamped(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * t; }
inline glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
// a + (b - a) * t with t clamped to [0, 1].
inline glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * Scalar::Clamp01(t); }
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Scalar::Clamp01(t); }

// Spherical interpolation: turns a's direction towards b's by the fraction t of the angle between them
// and takes the length linearly from |a| to |b|. With a zero vector at either end it is the linear
// interpolation a + (b - a) * t. Opposite directions turn through Cross(+y, a), a horizontal direction
// (through Cross(+x, a) when a is vertical), so a horizontal a turns positively about +y.
// Slerp clamps t to [0, 1] and returns a at 0 and b at 1 exactly.
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 SlerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);

// Steps current straight towards target by at most maxDistanceDelta; never passes it.
glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);

// v shortened, if longer, to maxLength; its direction is kept.
glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength);
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);

// Unsigned angle between the directions, in degrees in [0, 180]; 0 when either is (nearly) zero.
float Angle(const glm::vec2& from, const glm::vec2& to);
float Angle(const glm::vec3& from, const glm::vec3& to);
// Signed angle in degrees in [-180, 180]: positive when from turns counter-clockwise onto to.
float SignedAngle(const glm::vec2& from, const glm::vec2& to);
// Signed angle in degrees about axis: positive when turning from onto to is a positive turn about axis
// (the engine's convention: a positive turn about +y carries +z towards +x).
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

// The part of v along onNormal; zero when onNormal is (nearly) zero. onNormal need not be unit length.
glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal);
// v with its part along planeNormal removed (v itself when planeNormal is (nearly) zero).
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);

// direction mirrored off the surface with unit normal inNormal.
inline glm::vec2 Reflect(const glm::vec2& direction, const glm::vec2& inNormal) {
    return direction - 2.0f * Dot(inNormal, direction) * inNormal;
}
inline glm::vec3 Reflect(const glm::vec3& direction, const glm::vec3& inNormal) {
    return direction - 2.0f * Dot(inNormal, direction) * inNormal;
}

// Approximately for every component (the relative tolerance of Scalar::Approximately).
inline bool Approximately(const glm::vec2& a, const glm::vec2& b) {
    return Scalar::Approximately(a.x, b.x) && Scalar::Approximately(a.y, b.y);
}
inline bool Approximately(const glm::vec3& a, const glm::vec3& b) {
    return Scalar::Approximately(a.x, b.x) && Scalar::Approximately(a.y, b.y) && Scalar::Approximately(a.z, b.z);
}

}  // namespace engine::Vector

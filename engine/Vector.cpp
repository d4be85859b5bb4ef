// Vector: the geometry that needs more than one line — spherical interpolation, stepping and angles.
// Angles are measured with atan2 of the sine and cosine parts, which stays accurate for tiny angles
// where acos of a dot product loses most of its digits.
#include "engine/Vector.h"

namespace engine::Vector {
namespace {

// Below this sine two unit directions count as parallel or opposite.
constexpr float ParallelSine = 1e-6f;

// A unit direction perpendicular to the unit vector d: horizontal where possible.
glm::vec3 AnyPerpendicular(const glm::vec3& d) {
    glm::vec3 p = Cross(glm::vec3(0.0f, 1.0f, 0.0f), d);
    if (SqrMagnitude(p) < 1e-8f) p = Cross(glm::vec3(1.0f, 0.0f, 0.0f), d);
    return p / Magnitude(p);
}

}  // namespace

glm::vec3 SlerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    const float lengthA = Magnitude(a);
    const float lengthB = Magnitude(b);
    if (lengthA <= NormalizeEpsilon || lengthB <= NormalizeEpsilon) return a + (b - a) * t;

    const glm::vec3 dirA = a / lengthA;
    const glm::vec3 dirB = b / lengthB;
    const float cosine = Dot(dirA, dirB);
    glm::vec3 toward = dirB - dirA * cosine;  // the part of b's direction perpendicular to a's
    const float sine = Magnitude(toward);

    float angle;
    if (sine > ParallelSine) {
        toward /= sine;
        angle = std::atan2(sine, cosine);
    } else if (cosine > 0.0f) {
        toward = glm::vec3(0.0f);  // same direction: only the length changes
        angle = 0.0f;
    } else {
        toward = AnyPerpendicular(dirA);
        angle = Scalar::PI;
    }

    const float turned = angle * t;
    const glm::vec3 direction = dirA * std::cos(turned) + toward * std::sin(turned);
    return direction * (lengthA + (lengthB - lengthA) * t);
}

glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = Scalar::Clamp01(t);
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return SlerpUnclamped(a, b, t);
}

namespace {

template <class V>
V MoveTowardsImpl(const V& current, const V& target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float distance = Magnitude(toTarget);
    if (distance == 0.0f || (maxDistanceDelta >= 0.0f && distance <= maxDistanceDelta)) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

template <class V>
V ClampMagnitudeImpl(const V& v, float maxLength) {
    if (!(maxLength > 0.0f)) return V(0.0f);
    const float sqrLength = SqrMagnitude(v);
    if (sqrLength <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrLength) * maxLength;
}

// Either vector too short to have a direction.
template <class V>
bool Degenerate(const V& a, const V& b) {
    return std::sqrt(SqrMagnitude(a) * SqrMagnitude(b)) < 1e-15f;
}

}  // namespace

glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }

float Angle(const glm::vec2& from, const glm::vec2& to) { return std::fabs(SignedAngle(from, to)); }

float Angle(const glm::vec3& from, const glm::vec3& to) {
    if (Degenerate(from, to)) return 0.0f;
    return std::atan2(Magnitude(Cross(from, to)), Dot(from, to)) * Scalar::Rad2Deg;
}

float SignedAngle(const glm::vec2& from, const glm::vec2& to) {
    if (Degenerate(from, to)) return 0.0f;
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(cross, Dot(from, to)) * Scalar::Rad2Deg;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal) {
    const float sqrLength = SqrMagnitude(onNormal);
    if (sqrLength < NormalizeEpsilon * NormalizeEpsilon) return glm::vec3(0.0f);
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) { return v - Project(v, planeNormal); }

}  // namespace engine::Vector

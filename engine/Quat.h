// Quat: rotations as GLM unit quaternions — Euler angles, axis-angle, look and from-to rotations,
// interpolation and stepping. Stateless; angles in degrees at this interface.
//
// Conventions (left-handed world, +x right, +y up, +z forward): a positive turn about +y carries +z
// towards +x; a positive turn about +x pitches +z down towards -y. Euler angles (x, y, z) apply the
// turn about z first, then about x, then about y: Euler(v) = AngleAxis(y, +y) * AngleAxis(x, +x) *
// AngleAxis(z, +z). glm::quat is constructed as (w, x, y, z); q * v rotates v.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::Quat {

inline glm::quat Identity() { return {1.0f, 0.0f, 0.0f, 0.0f}; }

glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
// The Euler angles of q in degrees, each in [0, 360), such that Euler(EulerAngles(q)) is q (up to sign).
// At a pitch of ±90 degrees the turns about y and z coincide; the result then puts all of it in y, z = 0.
glm::vec3 EulerAngles(const glm::quat& q);

// A turn of degrees about axis (normalised here); the identity for a (nearly) zero axis.
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// The turn of q as degrees in [0, 360] about a unit axis; axis (1, 0, 0) for the identity.
void ToAngleAxis(const glm::quat& q, float& degrees, glm::vec3& axis);

// The rotation whose +z points along forward and whose +y is as close to up as the forward allows.
// Identity for a (nearly) zero forward. When forward is parallel to up (or up is zero) it is the
// shortest turn from +z onto forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));
// The shortest turn carrying from's direction onto to's. Identity if either is (nearly) zero; opposite
// directions turn 180 degrees about the axis nearest to +y that is perpendicular to from.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

// Spherical interpolation along the shorter arc; Slerp clamps t to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
// Normalised linear interpolation along the shorter arc (cheaper, not constant speed); t clamped.
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat LerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
// from turned towards to by at most maxDegreesDelta; never passes to. A negative delta turns away.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);

// The angle in degrees, in [0, 180], of the turn that carries a onto b.
float Angle(const glm::quat& a, const glm::quat& b);
inline float Dot(const glm::quat& a, const glm::quat& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

// The reverse turn (the conjugate, for unit quaternions); q * Inverse(q) is the identity.
glm::quat Inverse(const glm::quat& q);
// q scaled to unit length; the identity for a (nearly) zero q.
glm::quat Normalize(const glm::quat& q);

inline glm::vec3 Rotate(const glm::quat& q, const glm::vec3& v) { return q * v; }
inline glm::vec3 Forward(const glm::quat& q) { return q * glm::vec3(0.0f, 0.0f, 1.0f); }
inline glm::vec3 Up(const glm::quat& q) { return q * glm::vec3(0.0f, 1.0f, 0.0f); }
inline glm::vec3 Right(const glm::quat& q) { return q * glm::vec3(1.0f, 0.0f, 0.0f); }

}  // namespace engine::Quat

// Quat: rotation helpers. Euler angles are read back in double precision and with atan2 throughout,
// so angles near the ±90 degree pitch keep their digits.
#include "engine/Quat.h"

#include <cmath>

#include "engine/Scalar.h"
#include "engine/Vector.h"

namespace engine::Quat {
namespace {

// Below this cosine of the pitch, the turns about y and z can no longer be told apart from float noise.
constexpr double GimbalCosine = 1e-4;

// Degrees wrapped into [0, 360), never -0.
float WrapDegrees(double radians) {
    double degrees = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
    if (degrees < 0.0) degrees += 360.0;
    float result = static_cast<float>(degrees) + 0.0f;
    if (result >= 360.0f) result = 0.0f;
    return result;
}

}  // namespace

glm::quat Euler(const glm::vec3& degrees) {
    const glm::quat qx = glm::angleAxis(degrees.x * Scalar::Deg2Rad, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat qy = glm::angleAxis(degrees.y * Scalar::Deg2Rad, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat qz = glm::angleAxis(degrees.z * Scalar::Deg2Rad, glm::vec3(0.0f, 0.0f, 1.0f));
    return qy * qx * qz;
}

glm::vec3 EulerAngles(const glm::quat& q) {
    const glm::quat n = Normalize(q);
    const double x = n.x, y = n.y, z = n.z, w = n.w;
    // Entries of the rotation matrix M = Ry * Rx * Rz (row, column).
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);  // -sin(pitch)
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    const double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw, roll;
    if (cosPitch > GimbalCosine) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        yaw = std::atan2(-m20, m00);
        roll = 0.0;
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    const glm::vec3 unit = Vector::Normalize(axis);
    if (unit == glm::vec3(0.0f)) return Identity();
    return glm::angleAxis(degrees * Scalar::Deg2Rad, unit);
}

void ToAngleAxis(const glm::quat& q, float& degrees, glm::vec3& axis) {
    glm::quat n = Normalize(q);
    const float sine = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (sine < 1e-7f) {
        degrees = 0.0f;
        axis = glm::vec3(1.0f, 0.0f, 0.0f);
        return;
    }
    degrees = 2.0f * std::atan2(sine, n.w) * Scalar::Rad2Deg;
    axis = glm::vec3(n.x, n.y, n.z) / sine;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = Vector::Normalize(forward);
    if (f == glm::vec3(0.0f)) return Identity();
    glm::vec3 r = Vector::Cross(up, f);
    const float rLength = Vector::Magnitude(r);
    if (rLength < 1e-6f) return FromToRotation(glm::vec3(0.0f, 0.0f, 1.0f), f);
    r /= rLength;
    const glm::vec3 u = Vector::Cross(f, r);
    return Normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 a = Vector::Normalize(from);
    const glm::vec3 b = Vector::Normalize(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f)) return Identity();
    const float cosine = Vector::Dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Opposite: half a turn about the perpendicular axis nearest to +y (+x when a is vertical).
        glm::vec3 axis = glm::vec3(0.0f, 1.0f, 0.0f) - a * a.y;
        if (Vector::SqrMagnitude(axis) < 1e-8f) axis = glm::vec3(1.0f, 0.0f, 0.0f) - a * a.x;
        axis = Vector::Normalize(axis);
        return {0.0f, axis.x, axis.y, axis.z};
    }
    // The half-way quaternion: (1 + cos, a x b) normalised is the turn by the full angle.
    const glm::vec3 c = Vector::Cross(a, b);
    return Normalize(glm::quat(1.0f + cosine, c.x, c.y, c.z));
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat end = b;
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {  // the same rotation the shorter way round
        end = -b;
        cosine = -cosine;
    }
    if (cosine > 0.9995f) return Normalize(a + (end - a) * t);
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / sine;
    const float wb = std::sin(t * angle) / sine;
    return Normalize(a * wa + end * wb);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) { return SlerpUnclamped(a, b, Scalar::Clamp01(t)); }

glm::quat LerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    const glm::quat end = Dot(a, b) < 0.0f ? -b : b;
    return Normalize(a + (end - a) * t);
}

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) { return LerpUnclamped(a, b, Scalar::Clamp01(t)); }

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

float Angle(const glm::quat& a, const glm::quat& b) {
    const glm::quat r = glm::conjugate(a) * b;  // a's turn undone, then b's
    const float sine = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(sine, std::fabs(r.w)) * Scalar::Rad2Deg;
}

glm::quat Inverse(const glm::quat& q) {
    const float sqrLength = Dot(q, q);
    if (sqrLength < 1e-12f) return Identity();
    return glm::conjugate(q) / sqrLength;
}

glm::quat Normalize(const glm::quat& q) {
    const float length = std::sqrt(Dot(q, q));
    if (length < 1e-6f) return Identity();
    return q / length;
}

}  // namespace engine::Quat

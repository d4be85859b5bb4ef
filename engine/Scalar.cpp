// Scalar: smooth damping. The spring is integrated with the usual closed-form step of a critically
// damped oscillator, e^-x approximated by 1 / (1 + x + 0.48x² + 0.235x³), which is stable for any
// frame length.
#include "engine/Scalar.h"

#include <glm/geometric.hpp>

namespace engine::Scalar {
namespace {

constexpr float MinSmoothTime = 0.0001f;

// The spring's decay over one frame: approximately exp(-omega * deltaTime).
float Decay(float omega, float deltaTime) {
    const float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

// The change towards the target, no longer than maxChange: a clamp on a line, a length in space.
float LimitChange(float change, float maxChange) { return Clamp(change, -maxChange, maxChange); }
template <class V>
V LimitChange(const V& change, float maxChange) {
    const float sqrLength = glm::dot(change, change);
    return sqrLength > maxChange * maxChange ? change / std::sqrt(sqrLength) * maxChange : change;
}

// Whether the step ended past the target: `towards` is target - start, `beyond` is end - target (on
// a line, ending on the target from above counts too).
bool Overshoots(float towards, float beyond) { return (towards > 0.0f) == (beyond > 0.0f); }
template <class V>
bool Overshoots(const V& towards, const V& beyond) {
    return glm::dot(towards, beyond) > 0.0f;
}

// One body for numbers and vectors.
template <class V>
V SmoothDampAny(const V& current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::fmax(MinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = Decay(omega, deltaTime);

    const V originalTo = target;
    const V change = LimitChange(V(current - target), std::fmax(maxSpeed, 0.0f) * smoothTime);
    target = current - change;

    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;

    // Never pass the target: once the step would carry past it, stop on it.
    if (Overshoots(V(originalTo - current), V(output - originalTo))) {
        output = originalTo;
        currentVelocity = V(0.0f);
    }
    return output;
}

}  // namespace

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    return SmoothDampAny(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

glm::vec2 SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& currentVelocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
    return SmoothDampAny(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
    return SmoothDampAny(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine::Scalar

// Camera: projection and the world / viewport / screen conversions. The view looks along the node's
// +z with +y up (left-handed), so view-space z is the distance in front of the camera.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/Scalar.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace engine {

Camera::Camera() = default;

// Leaves the registry here as well as in OnDisable, because Main dereferences each registered
// pointer and must not meet a destroyed camera.
Camera::~Camera() { EnabledRegistry<Camera>::Remove(this, registrySlot_); }

// Picks, among enabled cameras flagged main in the current world, the one with the lowest serial_,
// so the answer doesn't depend on registry order. Returns null when none qualifies.
Camera* Camera::Main() {
    World* world = World::Current();
    Camera* best = nullptr;
    for (Camera* c : EnabledRegistry<Camera>::Items()) {
        // The node test comes before GetWorld, so a camera without a node is skipped before its
        // world is asked for.
        if (!c->main_ || !c->GetNode() || &c->GetWorld() != world) continue;
        if (!best || c->serial_ < best->serial_) best = c;
    }
    return best;
}

// The full vertical angle in degrees. Staying below 180 keeps the tangent of the half angle finite
// and positive: 200 is stored as 179.
void Camera::SetFieldOfView(float degrees) { fieldOfView_ = Scalar::Clamp(degrees, 0.01f, 179.0f); }

void Camera::SetLensShift(glm::vec2 shift) {
    // Within a few screens either way; anything else is a mistake that would lose the picture.
    auto keep = [](float v) { return std::isfinite(v) ? Scalar::Clamp(v, -4.0f, 4.0f) : 0.0f; };
    // Each axis is checked alone, so (NaN, 9) becomes (0, 4).
    lensShift_ = {keep(shift.x), keep(shift.y)};
}
void Camera::SetNearClipPlane(float distance) { near_ = std::max(distance, 1e-4f); }
// Keeps the depth range from being empty, measured against the near distance held at this call:
// with near 0.5, a request for 0.2 stores 0.5005.
void Camera::SetFarClipPlane(float distance) { far_ = std::max(distance, near_ * 1.001f); }

// At least one pixel each way, so Aspect and ScreenToViewportPoint never divide by zero, even when
// the screen reports no height.
glm::vec2 Camera::PixelSize() const {
    return {std::max(1.0f, viewport_.z * static_cast<float>(Screen::Width())),
            std::max(1.0f, viewport_.w * static_cast<float>(Screen::Height()))};
}

glm::vec2 Camera::PixelOrigin() const {
    return {viewport_.x * static_cast<float>(Screen::Width()), viewport_.y * static_cast<float>(Screen::Height())};
}

glm::ivec4 Camera::PixelRect() const {
    const glm::vec2 o = PixelOrigin(), s = PixelSize();
    return {static_cast<int>(std::lround(o.x)), static_cast<int>(std::lround(o.y)), static_cast<int>(std::lround(s.x)),
            static_cast<int>(std::lround(s.y))};
}

float Camera::Aspect() const {
    const glm::vec2 s = PixelSize();
    return s.x / s.y;
}

// Inverts the node's pose by undoing the translation, then the rotation. The conjugate is the
// inverse only for a unit quaternion, and the node's scale plays no part.
glm::mat4 Camera::ViewMatrix() const {
    const Node* node = GetNode();
    if (!node) return glm::mat4(1.0f);
    const glm::quat r = node->Rotation();
    return glm::mat4_cast(glm::conjugate(r)) * glm::translate(glm::mat4(1.0f), -node->Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    glm::mat4 p = glm::perspective(fieldOfView_ * Scalar::Deg2Rad, Aspect(), near_, far_);
    // Clip w is the distance along the view axis, so these move every point by the shift in NDC.
    p[2][0] = lensShift_.x;
    p[2][1] = lensShift_.y;
    return p;
}

// Does by hand what the view and projection matrices do, so a change to the lens shift or field of
// view must be made in both. With a 90 degree view, aspect 2 and no shift, view-space (1, 0, 2)
// gives ndcX 1 / (2 * 1 * 2) = 0.25 and returns (0.625, 0.5, 2).
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Node* node = GetNode();
    if (!node) return glm::vec3(0.0f);
    const glm::vec3 v = glm::conjugate(node->Rotation()) * (world - node->Position());
    const float t = std::tan(fieldOfView_ * Scalar::Deg2Rad * 0.5f);
    // A point in the camera's plane has no screen position; keep the division finite.
    const float z = std::fabs(v.z) < 1e-7f ? (v.z < 0.0f ? -1e-7f : 1e-7f) : v.z;
    const float ndcX = v.x / (z * t * Aspect()) + lensShift_.x;
    const float ndcY = v.y / (z * t) + lensShift_.y;
    // Returns the true v.z rather than the adjusted z. A negative value tells the caller that the
    // point is behind the camera, where x and y come out mirrored.
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 vp = WorldToViewportPoint(world);
    const glm::vec2 s = ViewportToScreenPoint({vp.x, vp.y});
    return {s.x, s.y, vp.z};
}

// Inverse of WorldToViewportPoint. viewport.z is the distance along the view axis, not along the
// ray, so a z of 0 gives the camera's position for any x and y.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Node* node = GetNode();
    if (!node) return glm::vec3(0.0f);
    const float t = std::tan(fieldOfView_ * Scalar::Deg2Rad * 0.5f);
    const float ndcX = viewport.x * 2.0f - 1.0f - lensShift_.x, ndcY = viewport.y * 2.0f - 1.0f - lensShift_.y;
    const glm::vec3 v(ndcX * t * Aspect() * viewport.z, ndcY * t * viewport.z, viewport.z);
    return node->Position() + node->Rotation() * v;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 vp = ScreenToViewportPoint({screen.x, screen.y});
    return ViewportToWorldPoint({vp.x, vp.y, screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const Node* node = GetNode();
    if (!node) return {};
    const float t = std::tan(fieldOfView_ * Scalar::Deg2Rad * 0.5f);
    const glm::vec3 v((viewport.x * 2.0f - 1.0f - lensShift_.x) * t * Aspect(),
                      (viewport.y * 2.0f - 1.0f - lensShift_.y) * t, 1.0f);
    const glm::quat r = node->Rotation();
    Ray ray;
    // v has z = 1, so scaling it by near_ starts the ray on the near plane. Normalizing v first
    // would pull off-centre origins in front of that plane.
    ray.origin = node->Position() + r * (v * near_);
    ray.direction = glm::normalize(r * v);
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// Not clamped: positions outside the camera's rectangle give values below 0 or above 1. With
// origin 960 and width 960, screen x 1440 gives 0.5.
glm::vec2 Camera::ScreenToViewportPoint(const glm::vec2& screen) const {
    return (screen - PixelOrigin()) / PixelSize();
}

glm::vec2 Camera::ViewportToScreenPoint(const glm::vec2& viewport) const {
    return PixelOrigin() + viewport * PixelSize();
}

void Camera::OnEnable() { EnabledRegistry<Camera>::Add(this, registrySlot_); }
void Camera::OnDisable() { EnabledRegistry<Camera>::Remove(this, registrySlot_); }

void Camera::Describe(nlohmann::json& out) const {
    out["fieldOfView"] = fieldOfView_;
    out["lensShift"] = {lensShift_.x, lensShift_.y};
    out["near"] = near_;
    out["far"] = far_;
    out["main"] = main_;
    out["depth"] = depth_;
}

}  // namespace engine

// Camera: a perspective view of the scene from its node (looking along the node's +z, +y up), and
// the conversions between world points, the viewport (0..1) and screen pixels (origin bottom-left).
// Owned by its node; the Renderer draws every enabled camera, lowest Depth() first.
#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/Ray.h"

namespace engine {

enum class CameraClear : std::uint8_t {
    Sky,         // the sky gradient, then the scene
    SolidColor,  // BackgroundColor()
    DepthOnly,   // keeps what earlier cameras drew
    Nothing,
};

// A vertical sky: ground colour below the horizon, fading through the horizon colour to the zenith.
struct SkyGradient {
    Color zenith = Color::Hex(0x3d8fd6);
    Color horizon = Color::Hex(0xcfe8f7);
    Color ground = Color::Hex(0x9bb7a4);
    float exponent = 0.6f;  // below 1 keeps the pale band near the horizon narrow
};

class Camera : public ComponentOf<Camera> {
public:
    Camera();
    ~Camera() override;

    // The first enabled camera marked main in the running world; nullptr when there is none.
    static Camera* Main();

    float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees);
    // The lens shifted off the view axis (an off-centre projection), in viewport halves: (0, 0.5)
    // draws what lies on the axis at three quarters of the height instead of the middle. Framing
    // only: the camera's node, and so what it looks at, stays where it is.
    glm::vec2 LensShift() const { return lensShift_; }
    void SetLensShift(glm::vec2 shift);
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance);
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float distance);

    CameraClear ClearMode() const { return clear_; }
    void SetClearMode(CameraClear mode) { clear_ = mode; }
    const Color& BackgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    const SkyGradient& Sky() const { return sky_; }
    void SetSky(const SkyGradient& sky) { sky_ = sky; }

    float Depth() const { return depth_; }  // drawing order among cameras
    void SetDepth(float depth) { depth_ = depth; }
    bool IsMain() const { return main_; }
    void SetMain(bool main) { main_ = main; }

    // The part of the screen drawn into, as fractions (x, y, width, height) from the bottom-left.
    const glm::vec4& ViewportRect() const { return viewport_; }
    void SetViewportRect(const glm::vec4& rect) { viewport_ = rect; }
    // The same in pixels of the current screen (Screen::Width() x Screen::Height()).
    glm::ivec4 PixelRect() const;
    float Aspect() const;

    glm::mat4 ViewMatrix() const;        // world to view (scale of the node ignored)
    glm::mat4 ProjectionMatrix() const;  // view to clip, depth -1..1
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // Screen pixels from the bottom-left of the screen; z = distance in front of the camera along its
    // view axis (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // (x, y) pixels or viewport fractions and z = distance along the view axis, back to the world.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // The ray from the near plane through a screen point (pixels) or viewport point (fractions).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    glm::vec2 ScreenToViewportPoint(const glm::vec2& screen) const;
    glm::vec2 ViewportToScreenPoint(const glm::vec2& viewport) const;

    std::uint64_t Serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;
    void Describe(nlohmann::json& out) const override;

private:
    friend class EnabledRegistry<Camera>;
    glm::vec2 PixelSize() const;
    glm::vec2 PixelOrigin() const;

    float fieldOfView_ = 60.0f;
    glm::vec2 lensShift_{0.0f};
    float near_ = 0.3f;
    float far_ = 1000.0f;
    CameraClear clear_ = CameraClear::Sky;
    Color background_ = Color::Hex(0x5a7fa3);
    SkyGradient sky_;
    float depth_ = 0.0f;
    bool main_ = true;
    glm::vec4 viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    CreationSerial<Camera> serial_;
    engine::Fresh<int> registrySlot_{-1};
};

}  // namespace engine

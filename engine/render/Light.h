// Light: the scene's sun and sky — a soft directional light shining along its node's +z, and the
// hemispheric ambient (sky colour from above, ground colour from below). Owned by its node; the
// Renderer lights every camera with the first enabled light of the world, or a default daylight.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/render/EnabledRegistry.h"

namespace engine {

// The values the shaders receive; the default is a soft morning sun.
struct LightingState {
    glm::vec3 direction{-0.35f, -0.8f, 0.5f};  // the way the light travels (normalised on use)
    Color color = Color(1.0f, 0.96f, 0.9f);
    float intensity = 0.62f;
    Color ambientSky = Color(0.47f, 0.52f, 0.6f);
    Color ambientGround = Color(0.36f, 0.33f, 0.3f);
};

class Light : public ComponentOf<Light> {
public:
    Light();
    ~Light() override;

    const Color& LightColor() const { return color_; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float v) { intensity_ = v < 0.0f ? 0.0f : v; }
    const Color& AmbientSky() const { return ambientSky_; }
    void SetAmbientSky(const Color& c) { ambientSky_ = c; }
    const Color& AmbientGround() const { return ambientGround_; }
    void SetAmbientGround(const Color& c) { ambientGround_ = c; }

    LightingState State() const;
    std::uint64_t Serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EnabledRegistry<Light>;
    LightingState defaults_;
    Color color_ = defaults_.color;
    float intensity_ = defaults_.intensity;
    Color ambientSky_ = defaults_.ambientSky;
    Color ambientGround_ = defaults_.ambientGround;
    CreationSerial<Light> serial_;
    engine::Fresh<int> registrySlot_{-1};
};

}  // namespace engine

// Light: registration and the state handed to the shaders.
#include "engine/render/Light.h"

#include "engine/Node.h"

namespace engine {

// Keeps the light in EnabledRegistry between OnEnable and OnDisable, or until it is destroyed, and
// copies its settings into a LightingState.
Light::Light() = default;

Light::~Light() { EnabledRegistry<Light>::Remove(this, registrySlot_); }

LightingState Light::State() const {
    LightingState s;
    // A light without a node keeps LightingState's default direction, (-0.35, -0.8, 0.5).
    if (const Node* n = GetNode()) s.direction = n->Forward();
    s.color = color_;
    s.intensity = intensity_;
    s.ambientSky = ambientSky_;
    s.ambientGround = ambientGround_;
    return s;
}

void Light::OnEnable() { EnabledRegistry<Light>::Add(this, registrySlot_); }
void Light::OnDisable() { EnabledRegistry<Light>::Remove(this, registrySlot_); }

}  // namespace engine

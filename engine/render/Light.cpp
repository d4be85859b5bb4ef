// Light: registration and the state handed to the shaders.
#include "engine/render/Light.h"

#include "engine/Node.h"

namespace engine {

// Holds a light in the EnabledRegistry from OnEnable until OnDisable or destruction, with
// registrySlot_ passed to both Add and Remove, and packs its settings into a LightingState on
// request.
Light::Light() : serial_(EnabledRegistry<Light>::NextSerial()) {}

// The copy takes the light's settings but draws its own serial and starts with registrySlot_ at
// -1, not the source's slot.
Light::Light(const Light& other)
    : ComponentOf<Light>(other),
      color_(other.color_),
      intensity_(other.intensity_),
      ambientSky_(other.ambientSky_),
      ambientGround_(other.ambientGround_),
      serial_(EnabledRegistry<Light>::NextSerial()) {}

Light::~Light() { EnabledRegistry<Light>::Remove(this, registrySlot_); }

LightingState Light::State() const {
    LightingState s;
    // Without a node, the default direction (-0.35, -0.8, 0.5) stays.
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

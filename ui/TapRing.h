// TapRing: the ring of a tap effect — grows from small to full size and fades out over its short
// life, restarting whenever its node is shown again (the tap effect pool reuses it). Scaled time,
// the same clock as the SwitchOff that frees the effect. On the ring inside the tap effect template.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class MeshRenderer;
}

class TapRing : public engine::ComponentOf<TapRing> {
public:
    engine::Ref<engine::MeshRenderer> ring;
    engine::Color color{1.0f, 1.0f, 1.0f, 0.9f};
    float duration = 0.4f;  // seconds of game time
    float startScale = 0.35f;
    float endScale = 1.0f;

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    float elapsed = 0.0f;
};

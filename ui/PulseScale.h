// PulseScale: a gentle breathing scale that draws the eye to a prompt (tap to start, level up).
// Real time, so it keeps breathing while the game is paused. On the prompt's node.
#pragma once

#include "engine/Component.h"

class PulseScale : public engine::ComponentOf<PulseScale> {
public:
    float amplitude = 0.05f;  // fraction of the size added at the peak
    float period = 1.1f;      // seconds per breath

    void OnEnable() override { phase = 0.0f; }
    void Update() override;

private:
    float phase = 0.0f;  // seconds since enabled
};

// PulseScale: 1 + amplitude x sin over the period, in unscaled time.
#include "ui/PulseScale.h"

#include <cmath>

#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Scalar.h"

void PulseScale::Update() {
    phase += engine::Time::UnscaledDeltaTime();
    if (period > 0.0f && phase > period) phase = std::fmod(phase, period);
    const float s = 1.0f + amplitude * std::sin(2.0f * engine::Scalar::PI * phase / (period > 0.0f ? period : 1.0f));
    GetNode()->SetLocalScale(glm::vec3(s, s, 1.0f));
}

// TapRing: an ease-out growth with a fading colour.
#include "ui/TapRing.h"

#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Scalar.h"
#include "engine/render/MeshRenderer.h"

void TapRing::OnEnable() {
    elapsed = 0.0f;
    // Applied at once, so a reused ring does not keep its last faded look until Update.
    Apply();
}

void TapRing::Update() {
    elapsed += engine::Time::DeltaTime();
    Apply();
}

void TapRing::Apply() {
    const float t = engine::Scalar::Clamp01(duration > 0.0f ? elapsed / duration : 1.0f);
    // Halfway through, grow is already 0.75, giving a scale of 0.8375 with the defaults.
    const float grow = 1.0f - (1.0f - t) * (1.0f - t);
    const float s = engine::Scalar::Lerp(startScale, endScale, grow);
    GetNode()->SetLocalScale(glm::vec3(s, s, s));
    if (engine::MeshRenderer* r = ring.Get())
        if (engine::Material* m = r->MaterialAt(0)) {
            // Fades a copy: multiplying the field itself would compound the fade every frame.
            engine::Color c = color;
            c.a *= (1.0f - t) * (1.0f - t * 0.3f);
            m->SetMainColor(c);
        }
}

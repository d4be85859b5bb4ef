// FadeOutEffect: the money label of a paid floor — "+16" on a small background that grows in while it
// drifts off in a random direction, then fades out and switches its node off so the effect pool can
// reuse it. Runs in real time, so it also finishes while the game is paused. On the money effect template.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "kit/InstantiatedCoroutine.h"

namespace engine {
class UiImage;
class Text;
}  // namespace engine

class FadeOutEffect : public engine::ComponentOf<FadeOutEffect> {
public:
    FadeOutEffect() = default;

    // Designer-set.
    float time = 0.8f;  // seconds of real time for each of the two phases
    engine::Curve anim_curve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Ref<engine::UiImage> image;  // background, faded out
    engine::Ref<engine::Text> text;      // the label, faded out

    // Shows "+" and the amount (up to seven significant digits: 16 shows as "+16") and plays.
    void Play(float a);
    // The text Play shows for an amount.
    static std::string Label(float a);

    bool IsPlaying() const { return (c && c->IsPlaying()) || (h && h->IsPlaying()); }
    glm::vec2 Drift() const { return r; }

    void Describe(nlohmann::json& out) const override;

private:
    void AnimationPlay(glm::vec3 from, glm::vec3 to);
    void DriftStep(float k);
    void FadePhase();

    engine::Fresh<InstantiatedCoroutine::Field> c;  // the grow phase
    engine::Fresh<InstantiatedCoroutine::Field> h;  // the fade phase
    engine::Fresh<glm::vec2> r{0.0f};               // this play's drift
};

// FadeOutEffect: grow phase, then fade phase, each `time` seconds of real time.
#include "ui/FadeOutEffect.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/RandomSource.h"
#include "engine/Scalar.h"
#include "engine/Vector.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace {
// Play writes the amount, resets scale and colours and starts the grow phase on c; the end of that
// phase starts the fade phase on h, and the end of the fade switches the node off. Both phases
// shape their progress with anim_curve and drift by the same r, so the label keeps its heading.
constexpr engine::Color opaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color clearWhite{1.0f, 1.0f, 1.0f, 0.0f};
}  // namespace

// The G format drops trailing zeros and turns to an exponent for large amounts: 2.5 gives "+2.5",
// 12345678 gives "+1.234568E+07".
std::string FadeOutEffect::Label(float a) { return fmt::format("+{:.7G}", a); }

// A finished fade leaves image and text transparent, so a reused node needs its colours back. The
// position is not reset here.
void FadeOutEffect::Play(float a) {
    if (engine::Text* t = text.Get()) t->SetText(Label(a));
    GetNode()->SetLocalScale(glm::vec3(0.0f));
    if (engine::UiImage* i = image.Get()) i->SetColor(opaqueWhite);
    if (engine::Text* t = text.Get()) t->SetColor(opaqueWhite);
    AnimationPlay(glm::vec3(0.0f), glm::vec3(1.0f));
}

// Each step begins at the current position, so the steps add up over the phase.
void FadeOutEffect::DriftStep(float k) {
    engine::Node* node = GetNode();
    const glm::vec3 p = node->LocalPosition();
    node->SetLocalPosition(engine::Vector::Slerp(p, p + glm::vec3(r.x, r.y, 0.0f), k));
}

void FadeOutEffect::AnimationPlay(glm::vec3 from, glm::vec3 to) {
    c.GetOrCreate(this);
    h.GetOrCreate(this);
    engine::RandomSource& random = engine::RandomSource::Shared();
    r.x = random.Range(-2.5f, 2.5f);
    r.y = random.Range(-2.5f, 2.5f);
    c->StartRealtime(
        time,
        [this, from, to](float t) {
            // Clamped, so a curve that overshoots cannot carry the scale past its end value.
            const float k = engine::Scalar::Clamp01(anim_curve.Evaluate(t));
            GetNode()->SetLocalScale(engine::Vector::Slerp(from, to, k));
            DriftStep(k);
        },
        [this] { FadePhase(); }, true);
}

void FadeOutEffect::FadePhase() {
    h->StartRealtime(
        time,
        [this](float t) {
            const float k = engine::Scalar::Clamp01(anim_curve.Evaluate(t));
            DriftStep(k);
            const engine::Color colour = engine::Color::Lerp(opaqueWhite, clearWhite, k);
            if (engine::UiImage* i = image.Get()) i->SetColor(colour);
            if (engine::Text* t = text.Get()) t->SetColor(colour);
        },
        [this] { GetNode()->SetActive(false); }, true);
}

void FadeOutEffect::Describe(nlohmann::json& out) const {
    out["time"] = time;
    out["playing"] = IsPlaying();
}

// PopIn: scales an element of the pause panel in from nothing (Open) or out to nothing (Close) along
// a designer curve, in real time so it plays while the game is paused. The HUD opens the panel's
// pop-ins one after another and waits on each one's run.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Fresh.h"
#include "kit/InstantiatedCoroutine.h"

class PopIn : public engine::ComponentOf<PopIn> {
public:
    PopIn() = default;

    // Designer-set.
    float time = 0.8f;  // seconds of real time per opening or closing
    engine::Curve anim_curve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    engine::Fresh<InstantiatedCoroutine::Field> c;  // runs the scale animation; made on first use

    void Open();   // from scale 0 to 1
    void Close();  // from scale 1 to 0; the node stays active
    bool IsPlaying() const { return c && c->IsPlaying(); }

    void Describe(nlohmann::json& out) const override;

private:
    void AnimationPlay(glm::vec3 from, glm::vec3 to);
};

// PopIn: each request starts from a fixed scale and stops the previous run without its callback.
#include "ui/PopIn.h"

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/Scalar.h"
#include "engine/Vector.h"

void PopIn::Open() {
    GetNode()->SetLocalScale(glm::vec3(0.0f));
    AnimationPlay(glm::vec3(0.0f), glm::vec3(1.0f));
}

void PopIn::Close() {
    GetNode()->SetLocalScale(glm::vec3(1.0f));
    AnimationPlay(glm::vec3(1.0f), glm::vec3(0.0f));
}

void PopIn::AnimationPlay(glm::vec3 from, glm::vec3 to) {
    InstantiatedCoroutine& run = c.GetOrCreate(this);
    if (!GetNode()->ActiveInHierarchy()) {
        // A hidden element cannot animate (its routines do not run): it takes its end scale at once.
        run.Stop(true);
        GetNode()->SetLocalScale(to);
        return;
    }
    run.StartRealtime(
        time,
        [this, from, to](float t) {
            const float k = engine::Scalar::Clamp01(anim_curve.Evaluate(t));
            GetNode()->SetLocalScale(engine::Vector::Slerp(from, to, k));
        },
        nullptr, false);
}

void PopIn::Describe(nlohmann::json& out) const {
    out["time"] = time;
    out["playing"] = IsPlaying();
    out["scale"] = GetNode() ? GetNode()->LocalScale().x : 0.0f;
}

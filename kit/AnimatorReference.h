// AnimatorReference: a scene-side handle on a state-machine animator — fires its triggers, pauses and
// resumes it by easing its playback speed to 0 or 1, and finds its controller's clips by name.
// Lives on any node; `animator` is set by the scene designer.
#pragma once

#include <memory>
#include <string_view>

#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "kit/EasedPause.h"

class AnimatorReference : public EasedPause<AnimatorReference> {
public:
    AnimatorReference() = default;
    // A copy wraps its own tree's animator and starts unpaused, with no speed change running.

    engine::Ref<engine::Animator> animator;  // designer-set

    void SetTrigger(std::string_view id);
    // Ease the animator's speed to 0 / back to 1 over about 0.1 s of scaled time.
    using EasedPause::Pause;
    using EasedPause::Resume;
    // The first clip of the animator's controller with exactly that name, or null.
    std::shared_ptr<const engine::AnimationClip> GetAnimationClip(std::string_view name) const;

private:
    friend class EasedPause<AnimatorReference>;
    engine::Routine SpeedChange(float target);
};

// AnimatorReference: triggers, the eased pause and resume, clip lookup.
#include "kit/AnimatorReference.h"

#include "engine/Scalar.h"
#include "engine/World.h"
#include "engine/anim/AnimatorController.h"

// Forwards to the animator when there is one; without it triggers are dropped, lookups give null
// and easing ends. SpeedChange works on the animator's own speed, one step per frame.
void AnimatorReference::SetTrigger(std::string_view id) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(id);
}

engine::Routine AnimatorReference::SpeedChange(float target) {
    for (;;) {
        engine::Animator* a = animator.Get();
        if (!a) break;
        // Damping only creeps towards the target, so a near match is snapped to the exact value,
        // leaving a paused animator at precisely 0.
        if (engine::Scalar::Approximately(a->Speed(), target)) {
            a->SetSpeed(target);
            break;
        }
        a->SetSpeed(engine::Scalar::SmoothDamp(a->Speed(), target, speedVelocity, easeTime, engine::Scalar::Infinity,
                                               GetWorld().Clock().DeltaTime()));
        co_await engine::NextFrame();
    }
    // Reached on both exits, so a finished change leaves no stale handle.
    speedChange = engine::RoutineHandle{};
}

std::shared_ptr<const engine::AnimationClip> AnimatorReference::GetAnimationClip(std::string_view name) const {
    const engine::Animator* a = animator.Get();
    if (!a || !a->Controller()) return nullptr;
    for (const auto& clip : a->Controller()->AnimationClips())
        if (clip && clip->Name() == name) return clip;
    return nullptr;
}

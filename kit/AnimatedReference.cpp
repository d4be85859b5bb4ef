// AnimatedReference: playing with a completion callback, the eased pause and resume.
#include "kit/AnimatedReference.h"

#include "engine/Scalar.h"
#include "engine/World.h"

// Play clears whatever the previous play left running, starts the clip, then starts
// InvokeCallback, which polls the animation once per frame until it stops. SpeedChange is the
// separate routine that eases the states' speeds. Both routines reset their own handle when they
// finish.
void AnimatedReference::Play(std::shared_ptr<const engine::AnimationClip> clip, engine::Action newCallback) {
    engine::Animation* a = animation.Get();
    if (a && a->IsPlaying()) a->Stop();
    // The previous play's wait ends here too, so its callback is never called.
    if (invokeCallback) StopRoutine(invokeCallback);
    invokeCallback = engine::RoutineHandle{};
    // A pause still easing would take the new play's speed down again.
    StopSpeedChange();

    animationClip = std::move(clip);
    callback = std::move(newCallback);
    if (a) {
        a->SetClip(animationClip);
        a->Play();
    }
    invokeCallback = StartRoutine(InvokeCallback());

    // A new play starts unpaused at full speed, even when the previous one was paused at 0.
    paused_ = false;
    if (a)
        for (engine::AnimationState& state : *a) state.SetSpeed(1.0f);
}

engine::Routine AnimatedReference::InvokeCallback() {
    co_await engine::NextFrame();
    engine::Action done = callback;
    if (!done) {
        invokeCallback = engine::RoutineHandle{};
        co_return;
    }
    for (;;) {
        engine::Animation* a = animation.Get();
        if (!a || !a->IsPlaying()) break;
        co_await engine::NextFrame();
    }
    // Handle and callback are cleared before the call so that the callback may itself call Play:
    // clearing them afterwards would wipe the new play's wait and callback.
    invokeCallback = engine::RoutineHandle{};
    callback = engine::Action{};
    done();
}

engine::Routine AnimatedReference::SpeedChange(float target) {
    if (engine::Animation* a = animation.Get()) {
        bool any = false;
        for (const engine::AnimationState& state : *a) {
            // With several states the last one's speed is kept, and it decides below when the
            // easing is over.
            animSpeed = state.Speed();
            any = true;
        }
        // With no states the speed counts as already at the target, so the loop ends on its first
        // pass instead of waiting forever.
        if (!any) animSpeed = target;  // nothing to ease
    }
    for (;;) {
        engine::Animation* a = animation.Get();
        if (!a) break;
        if (engine::Scalar::Approximately(animSpeed, target)) {
            for (engine::AnimationState& state : *a) state.SetSpeed(target);
            animSpeed = target;
            break;
        }
        const float dt = GetWorld().Clock().DeltaTime();
        for (engine::AnimationState& state : *a) {
            animSpeed = engine::Scalar::SmoothDamp(state.Speed(), target, speedVelocity, easeTime,
                                                   engine::Scalar::Infinity, dt);
            state.SetSpeed(animSpeed);
        }
        co_await engine::NextFrame();
    }
    speedChange = engine::RoutineHandle{};
}

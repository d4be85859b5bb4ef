// AnimatedReference: a scene-side handle on a clip-based Animation — plays a clip with a completion
// callback, and pauses and resumes by easing the speed of every animation state to 0 or 1.
// Lives on any node; `animation` is set by the scene designer.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "kit/EasedPause.h"

class AnimatedReference : public EasedPause<AnimatedReference> {
public:
    AnimatedReference() = default;
    // A copy wraps its own tree's animation and starts idle: no play, callback or speed change.

    engine::Ref<engine::Animation> animation;  // designer-set

    // Plays the clip from its start; the callback (if any) is called once, on the first frame on which
    // the animation no longer plays. A play in progress is stopped and its callback dropped.
    void Play(std::shared_ptr<const engine::AnimationClip> clip, engine::Action callback = nullptr);
    // Ease every state's speed to 0 / back to 1 over about 0.1 s of scaled time. A paused play has
    // not ended: its callback keeps waiting.
    using EasedPause::Pause;
    using EasedPause::Resume;

private:
    friend class EasedPause<AnimatedReference>;
    engine::Routine InvokeCallback();
    engine::Routine SpeedChange(float target);

    engine::Fresh<std::shared_ptr<const engine::AnimationClip>> animationClip;
    engine::Fresh<engine::Action> callback;
    engine::Fresh<float> animSpeed{1.0f};
    engine::Fresh<engine::RoutineHandle> invokeCallback;
};

// AnimationState: the playback of one clip inside an Animation component — its time, per-state speed,
// wrap mode and whether it is playing. Owned by its Animation; reached by name or by iterating it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    const std::string& Name() const { return name_; }
    const std::shared_ptr<const AnimationClip>& Clip() const { return clip_; }
    float Length() const { return clip_ ? clip_->Length() : 0.0f; }

    // Multiplies the scaled frame time while this state plays (1 = the clip's own pace, 0 = frozen).
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // Seconds since the play began, not wrapped (a looping play keeps counting).
    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float NormalizedTime() const;  // Time / Length; 0 for an empty clip

    engine::WrapMode EffectiveWrapMode() const;  // the clip's own; Once without a clip

    bool Enabled() const { return playing_; }  // true while the state plays

private:
    friend class Animation;

    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    float speed_ = 1.0f;
    float time_ = 0.0f;
    bool playing_ = false;
    std::uint64_t startFrame_ = 0;  // the frame the play began in: it does not advance in that frame
};

}  // namespace engine

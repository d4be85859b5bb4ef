// AnimationState: derived time values.
#include "engine/anim/AnimationState.h"

namespace engine {

// Holds one clip's playback and derives values on demand. Normalized time is not wrapped: 3
// seconds into a 2-second clip reads 1.5.
AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)) {}

float AnimationState::NormalizedTime() const {
    float length = Length();
    return length > 0.0f ? time_ / length : 0.0f;
}

engine::WrapMode AnimationState::EffectiveWrapMode() const {
    return clip_ ? clip_->WrapMode() : engine::WrapMode::Once;
}

}  // namespace engine

// AnimationClip: construction, sampling and time wrapping.
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/Scalar.h"

namespace engine {

// Builds clips with a usable length and wrap mode, poses a node through the optional function, and
// maps running time to a place in the clip. Sample only clamps, so a caller that wants looping or
// ping-pong passes its time through WrapTime first.
AnimationClip::AnimationClip(std::string name, float length, engine::WrapMode wrapMode, SampleFunction sample)
    : name_(std::move(name)),
      length_(length > 0.0f ? length : 0.0f),
      wrapMode_(wrapMode == engine::WrapMode::Default ? engine::WrapMode::Once : wrapMode),
      sample_(std::move(sample)) {}

std::shared_ptr<const AnimationClip> AnimationClip::Make(std::string name, float length, engine::WrapMode wrapMode,
                                                         SampleFunction sample) {
    return std::make_shared<const AnimationClip>(std::move(name), length, wrapMode, std::move(sample));
}

void AnimationClip::Sample(Node& node, float time) const {
    if (sample_) sample_(node, std::clamp(time, 0.0f, length_));
}

float AnimationClip::WrapTime(float time, float length, engine::WrapMode mode) {
    // The negated test catches a NaN length as well as zero, before either can reach the wrapping
    // arithmetic.
    if (!(length > 0.0f)) return 0.0f;
    switch (mode) {
        case engine::WrapMode::Loop:
            return Scalar::Repeat(time, length);
        case engine::WrapMode::PingPong:
            return Scalar::PingPong(time, length);
        // Default, Once and ClampForever hold the ends: in a 2-second clip, 2.5 gives 2 and -1
        // gives 0.
        case engine::WrapMode::Default:
        case engine::WrapMode::Once:
        case engine::WrapMode::ClampForever:
            break;
    }
    return std::clamp(time, 0.0f, length);
}

}  // namespace engine

// AnimationClip: one named piece of motion — its length, how it wraps past its end, and the function
// that poses a node at a time within it. Clips are immutable assets shared by every component that
// plays them (std::shared_ptr<const AnimationClip>): Animation components and animator controllers.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Node;

// What a play does when it runs past the clip's end. Default means "ask the clip" on a state.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

class AnimationClip {
public:
    // Poses the node at a time in seconds, within [0, length]. It moves the node's parts (children).
    using SampleFunction = std::function<void(Node& node, float time)>;

    AnimationClip(std::string name, float length, engine::WrapMode wrapMode = engine::WrapMode::Once,
                  SampleFunction sample = {});

    static std::shared_ptr<const AnimationClip> Make(std::string name, float length,
                                                     engine::WrapMode wrapMode = engine::WrapMode::Once,
                                                     SampleFunction sample = {});

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }                 // seconds, never negative
    engine::WrapMode WrapMode() const { return wrapMode_; }  // never Default (Default reads as Once)
    bool HasSample() const { return static_cast<bool>(sample_); }

    // Calls the sample function (if any) with time clamped to [0, length].
    void Sample(Node& node, float time) const;

    // Where a play that has run for `time` seconds stands inside a clip of `length` seconds.
    static float WrapTime(float time, float length, engine::WrapMode mode);

private:
    std::string name_;
    float length_;
    engine::WrapMode wrapMode_;
    SampleFunction sample_;
};

}  // namespace engine

// Animation: the clip-based animation component — named clips, one state per clip with its own
// speed, time and wrap mode, and Play / Stop / IsPlaying. Lives on the node whose parts its clips
// move; playing states advance with the scaled frame time and sample their clip in AfterStep.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"

namespace engine {

class Animation : public ComponentOf<Animation> {
public:
    using StateList = std::list<AnimationState>;  // stable addresses: states may be held while clips are added

    // Adds a clip and a state to play it, under the clip's name or the given one. A state of the same
    // name is replaced. A null clip is ignored.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }

    // The state of that name, or null.
    AnimationState* State(std::string_view name);
    const AnimationState* State(std::string_view name) const;

    // The default clip, played by Play(). Setting it adds a state for it when it has none.
    const std::shared_ptr<const AnimationClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AnimationClip> clip);
    // Plays the default clip whenever the component is enabled.
    bool PlayAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

    // Plays one state from its start (a state already playing goes on) and stops every other one.
    // The pose is sampled at once. False when there is nothing of that name to play.
    bool Play();
    bool Play(std::string_view name);
    bool Play(const std::shared_ptr<const AnimationClip>& clip);  // adds the clip when it is missing
    // Stops and rewinds every state, or one.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Poses the node from every playing state at its current time, without advancing.
    void Sample();

    // Every state, in the order the clips were added. Sample functions must not remove clips.
    StateList::iterator begin() { return states_.begin(); }
    StateList::iterator end() { return states_.end(); }
    StateList::const_iterator begin() const { return states_.begin(); }
    StateList::const_iterator end() const { return states_.end(); }

    void OnEnable() override;
    void AfterStep() override;
    void Describe(nlohmann::json& out) const override;

private:
    AnimationState* StateOfClip(const AnimationClip* clip);
    void Begin(AnimationState& state);
    void SampleAt(AnimationState& state, float time);

    StateList states_;
    std::shared_ptr<const AnimationClip> clip_;
    bool playAutomatically_ = false;
};

}  // namespace engine
